#include "PdfWorker.h"

#include <QThreadPool>

namespace qln {

std::shared_ptr<PdfWorker> PdfWorker::start(const PdfFile &file)
{
    std::unique_ptr<PdfFile> own = file.reopen();
    if (!own)
        return nullptr;
    return std::shared_ptr<PdfWorker>(new PdfWorker(std::move(own)));
}

QThreadPool *PdfWorker::pdfThreads()
{
    // Deliberately never deleted: a pool's destructor waits for its jobs, and a page drawing one huge
    // image may take many seconds that nobody should wait for at exit.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(4);
        return p;
    }();
    return pool;
}

bool PdfWorker::busy()
{
    QThreadPool *pool = pdfThreads();
    return pool->activeThreadCount() > 0;
}

} // namespace qln
