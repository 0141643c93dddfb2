/*
 * Runs one copy on a QThread built from a lambda. The worker passes every block's percentage
 * through a callback that also reads the cancel flag. The thread's finished signal, delivered on
 * the job's own thread, reaches onThreadFinished, which reaps the thread and emits the outcome.
 */
#include "copy/copyjob.h"

#include <QThread>

CopyJob::CopyJob(QObject *parent)
    : QObject(parent)
{
}

CopyJob::~CopyJob()
{
    // The worker lambda captures this, so the destructor must cancel and wait before the job's
    // members disappear.
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

bool CopyJob::start(const QString &source, const QString &destination)
{
    if (m_thread)
        return false;
    m_cancel = false;
    m_thread = QThread::create([this, source, destination] {
        int shown = -1;
        m_outcome = copylogic::copyInBlocks(source, destination, [this, &shown](const copylogic::BlockDone &done) {
            if (done.percent != shown) {
                shown = done.percent;
                emit progress(shown);
            }
            // Returning false ends the copy after the current block.
            return !m_cancel.load();
        });
    });
    connect(m_thread, &QThread::finished, this, &CopyJob::onThreadFinished);
    m_thread->start();
    return true;
}

void CopyJob::cancel()
{
    m_cancel = true;
}

void CopyJob::onThreadFinished()
{
    // finished can be emitted just before the thread fully stops, so wait() comes before deleting
    // it and before m_outcome is read.
    m_thread->wait();
    delete std::exchange(m_thread, nullptr);
    emit finished(m_outcome);
}
