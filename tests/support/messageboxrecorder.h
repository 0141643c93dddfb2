#pragma once

#include "platform/messagebox.h"

#include <QList>

#include <functional>
#include <initializer_list>

namespace testkit {

// Takes every message box the program shows while it lives: records its
// text, style and title, and answers it without a window. The hook goes
// when the recorder does.
class MessageBoxRecorder
{
public:
    explicit MessageBoxRecorder(rt::MsgBoxResult answer = rt::MsgBoxOk);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder &) = delete;
    MessageBoxRecorder &operator=(const MessageBoxRecorder &) = delete;

    // The next boxes get these answers in turn; the boxes after them, the default.
    void answerNext(std::initializer_list<rt::MsgBoxResult> answers);
    void setDefaultAnswer(rt::MsgBoxResult answer) { m_answer = answer; }
    // Runs `during` while each box is up, before it is answered: what the
    // program does meanwhile, or a look at the state under the box. Kept by clear().
    void setWhileShown(std::function<void(const rt::MessageBoxRequest &)> during) { m_whileShown = std::move(during); }

    // The boxes shown so far, oldest first.
    const QList<rt::MessageBoxRequest> &boxes() const { return m_boxes; }
    qsizetype size() const { return m_boxes.size(); }
    bool isEmpty() const { return m_boxes.isEmpty(); }
    const rt::MessageBoxRequest &operator[](qsizetype i) const { return m_boxes.at(i); }
    const rt::MessageBoxRequest &at(qsizetype i) const { return m_boxes.at(i); }
    const rt::MessageBoxRequest &last() const { return m_boxes.last(); }
    // Whether the program had already been told to end when box `i` came up.
    bool endingAt(qsizetype i) const { return m_ending.at(i); }
    // Forgets the boxes and any answers not given yet.
    void clear();

private:
    friend void installHookOf(MessageBoxRecorder *);
    int take(const rt::MessageBoxRequest &request);

    QList<rt::MessageBoxRequest> m_boxes;
    QList<bool> m_ending;
    QList<rt::MsgBoxResult> m_script;
    std::function<void(const rt::MessageBoxRequest &)> m_whileShown;
    rt::MsgBoxResult m_answer;
    MessageBoxRecorder *m_outer = nullptr;
};

namespace detail {
// Installs the hook the kit's state calls for now: the newest recorder's; a
// failing one while a sandbox lives; otherwise none (a real box).
void restoreMessageBoxHook();
bool sandboxAlive();
} // namespace detail

} // namespace testkit
