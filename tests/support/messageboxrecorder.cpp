/*
 * Keeps a stack of live recorders through g_recorder and each one's m_outer. The newest recorder's
 * take() answers every box, and when it is destroyed the outer one's hook comes back. With no
 * recorder, the hook fails the test while a sandbox lives, and otherwise none is set.
 */
#include "support/messageboxrecorder.h"

#include "platform/core/runtimeerror.h"

#include <QTest>

namespace testkit {

namespace {

MessageBoxRecorder *g_recorder = nullptr;

// A box shown with nobody to answer it would wait for a click forever.
int unexpectedBox(const rt::MessageBoxRequest &request)
{
    const QString message = QStringLiteral("a message box no recorder took: [%1] %2").arg(request.title, request.text);
    // Outside a test function there is nothing to fail, so the message is only logged; Ok is
    // returned so the program goes on.
    if (QTest::currentTestFunction())
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    else
        qCritical("%s", qPrintable(message));
    return rt::MsgBoxOk;
}

} // namespace

void installHookOf(MessageBoxRecorder *recorder)
{
    if (recorder)
        rt::setMessageBoxHook([recorder](const rt::MessageBoxRequest &request) { return recorder->take(request); });
    else if (detail::sandboxAlive())
        rt::setMessageBoxHook(unexpectedBox);
    else
        rt::setMessageBoxHook({});
}

void detail::restoreMessageBoxHook()
{
    installHookOf(g_recorder);
}

MessageBoxRecorder::MessageBoxRecorder(rt::MsgBoxResult answer)
    : m_answer(answer)
    , m_outer(g_recorder)
{
    g_recorder = this;
    installHookOf(this);
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    g_recorder = m_outer;
    installHookOf(g_recorder);
}

void MessageBoxRecorder::answerNext(std::initializer_list<rt::MsgBoxResult> answers)
{
    m_script.append(QList<rt::MsgBoxResult>(answers));
}

void MessageBoxRecorder::clear()
{
    m_boxes.clear();
    m_ending.clear();
    m_script.clear();
}

int MessageBoxRecorder::take(const rt::MessageBoxRequest &request)
{
    m_boxes.append(request);
    // The ending flag is stored at the same index as its box, for endingAt().
    m_ending.append(rt::ending());
    if (m_whileShown)
        m_whileShown(request);
    // Scripted answers go first, in the order given, and then the default answer.
    return m_script.isEmpty() ? m_answer : m_script.takeFirst();
}

} // namespace testkit
