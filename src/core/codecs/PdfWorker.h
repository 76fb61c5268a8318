#pragma once
// Work on a PDF file off the GUI thread. Poppler cannot share a document between threads, so a worker
// opens the file once more for itself and runs its jobs one at a time on the PDF threads. Poppler
// cannot be interrupted inside one image, so nothing ever waits for a job: a job still running when its
// owner goes keeps the worker's document until it ends, and the program may end without it.
#include "PdfPages.h"

#include <QFuture>
#include <QMutex>
#include <QMutexLocker>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <type_traits>

class QThreadPool;

namespace qln {

class PdfWorker : public std::enable_shared_from_this<PdfWorker>
{
public:
    // Null when the file cannot be opened again (it changed or went meanwhile).
    static std::shared_ptr<PdfWorker> start(const PdfFile &file);

    // Runs job(const PdfFile &) with the worker's own document; the future gives its result.
    template <typename Job> auto run(Job job) -> QFuture<std::invoke_result_t<Job, const PdfFile &>>
    {
        std::shared_ptr<PdfWorker> self = shared_from_this();
        return QtConcurrent::run(pdfThreads(), [self, job = std::move(job)]() {
            const QMutexLocker lock(&self->mutex_);
            return job(*self->file_);
        });
    }

    // The threads every worker runs on; made once and never waited for.
    static QThreadPool *pdfThreads();
    // True while any job of any worker is still running or waiting.
    static bool busy();

private:
    explicit PdfWorker(std::unique_ptr<PdfFile> file)
        : file_(std::move(file))
    {
    }

    QMutex mutex_;
    std::unique_ptr<PdfFile> file_;
};

} // namespace qln
