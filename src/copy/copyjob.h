#pragma once

#include "copy/blockcopy.h"

#include <QObject>
#include <QString>

#include <atomic>

class QThread;

// Runs one block copy on a thread of its own, so that the window that asked
// for it keeps painting and answering however long the copy takes. The
// percentage after every block reaches `progress` in order (each value once;
// a block that leaves it unchanged adds nothing), and `finished` comes last.
class CopyJob : public QObject
{
    Q_OBJECT
public:
    explicit CopyJob(QObject *parent = nullptr);
    // Stops a copy that still runs and waits for it to end.
    ~CopyJob() override;

    // Starts copying; false when a copy runs already.
    bool start(const QString &source, const QString &destination);
    // Asks a running copy to stop after the block it is on.
    void cancel();
    bool isRunning() const { return m_thread != nullptr; }

signals:
    void progress(int percent);
    void finished(const copylogic::CopyOutcome &outcome);

private:
    void onThreadFinished();

    QThread *m_thread = nullptr;
    std::atomic_bool m_cancel = false;
    copylogic::CopyOutcome m_outcome;
};
