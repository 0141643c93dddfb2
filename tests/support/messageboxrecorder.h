#pragma once

#include "platform/messagebox.h"

#include <QList>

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

    // The boxes shown so far, oldest first.
    const QList<rt::MessageBoxRequest> &boxes() const { return m_boxes; }
    qsizetype size() const { return m_boxes.size(); }
    bool isEmpty() const { return m_boxes.isEmpty(); }
    const rt::MessageBoxRequest &operator[](qsizetype i) const { return m_boxes.at(i); }
    const rt::MessageBoxRequest &at(qsizetype i) const { return m_boxes.at(i); }
    const rt::MessageBoxRequest &last() const { return m_boxes.last(); }
    // Forgets the boxes and any answers not given yet.
    void clear();

private:
    friend void installHookOf(MessageBoxRecorder *);
    int take(const rt::MessageBoxRequest &request);

    QList<rt::MessageBoxRequest> m_boxes;
    QList<rt::MsgBoxResult> m_script;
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
