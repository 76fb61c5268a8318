#pragma once
// The one way work leaves the GUI thread: QtConcurrent::run on Qt's pool, and a QFutureWatcher that hands
// the result back on the GUI thread. The work must own what it reads (copies, shared pointers): nothing it
// touches may be changed by the GUI thread meanwhile.
#include "Progress.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace qln {

// Runs work() on pool; done(result) runs on owner's thread once it is finished, unless owner is gone
// (or the work was taken off the pool before it ran: QThreadPool::clear).
template <typename Work, typename Done> void runInBackground(QThreadPool *pool, QObject *owner, Work work, Done done)
{
    using Result = std::invoke_result_t<Work>;
    auto *watcher = new QFutureWatcher<Result>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, done = std::move(done)]() mutable {
        watcher->deleteLater();
        done(watcher->future().takeResult());
    });
    watcher->setFuture(QtConcurrent::run(pool, std::move(work)));
}

// The same on Qt's global pool.
template <typename Work, typename Done> void runInBackground(QObject *owner, Work work, Done done)
{
    runInBackground(QThreadPool::globalInstance(), owner, std::move(work), std::move(done));
}

// Gives a big value back to the system on the pool: unmapping a picture of hundreds of megabytes takes
// the GUI thread 100 ms and more. Whatever still shares it keeps it; value is empty afterwards.
template <typename T> void releaseInBackground(T &value)
{
    QThreadPool::globalInstance()->start([last = std::move(value)]() mutable { last = T(); });
    value = T();
}

// A progress callback for work on another thread: each notice is posted to receiver's thread and handed
// to onReceiverThread there, in order; notices after receiver is gone are dropped.
inline ProgressFn postedProgress(QObject *receiver, ProgressFn onReceiverThread)
{
    auto target = std::make_shared<ProgressFn>(std::move(onReceiverThread));
    QPointer<QObject> alive(receiver);
    return [alive, target](ProgressStage stage, int percent, const QString &message) {
        if (!alive)
            return;
        QMetaObject::invokeMethod(
            alive.data(), [target, stage, percent, message] { (*target)(stage, percent, message); },
            Qt::QueuedConnection);
    };
}

} // namespace qln
