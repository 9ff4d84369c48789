#include "selvo/core/threads.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

namespace selvo {

namespace {

// The work still running is waited for, the threads kept (waitForDone ends them).
void waitForWorkers()
{
    const QThreadPool* pool = workerPool();
    while (pool->activeThreadCount() > 0)
        QThread::msleep(1);
}

}  // namespace

QThreadPool* workerPool()
{
    // Never deleted: Qt's global pool ends idle threads after 30 s and all of
    // them with the application.
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setExpiryTimeout(-1);
        qAddPostRoutine(waitForWorkers);
        return made;
    }();
    return pool;
}

}  // namespace selvo
