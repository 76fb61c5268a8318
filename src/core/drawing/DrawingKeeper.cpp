#include "DrawingKeeper.h"

#include "codecs/PdfPages.h"
#include "codecs/PdfWorker.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace qln {

DrawingKeeper::DrawingKeeper(Document *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
    connect(m_document, &Document::started, this, &DrawingKeeper::documentStarted);
}

void DrawingKeeper::collect(const PdfFile &file, const PictureSource &source)
{
    for (const auto &[key, entry] : m_cache)
        if (key == source)
            return track(source, QtFuture::makeReadyFuture(entry));
    const std::shared_ptr<PdfWorker> worker = PdfWorker::start(file);
    if (!worker)
        return track(source, QtFuture::makeReadyFuture(CollectedDrawingPtr()));
    const DrawingLimits caps = limits;
    track(source, worker->run([source, caps](const PdfFile &f) {
        return std::make_shared<const CollectedDrawing>(f.drawing(source.page, source.dpi, caps));
    }));
}

void DrawingKeeper::documentStarted()
{
    const PictureSource &source = m_document->source();
    if (source.kind != PictureSource::Kind::PdfPage) {
        ++m_generation;
        m_source = PictureSource();
        m_future = QFuture<CollectedDrawingPtr>();
        m_ready.reset();
        return;
    }
    if (m_future.isValid() && m_source == source)
        return;
    for (const auto &[key, entry] : m_cache)
        if (key == source)
            return track(source, QtFuture::makeReadyFuture(entry));
    // A page shown another way (a recovered document): the file is opened again by its name.
    const DrawingLimits caps = limits;
    track(source, QtConcurrent::run(PdfWorker::pdfThreads(), [source, caps]() -> CollectedDrawingPtr {
        QString error;
        const std::unique_ptr<PdfFile> f = PdfFile::open(source.path, &error);
        if (!f || f->isLocked())
            return nullptr;
        return std::make_shared<const CollectedDrawing>(f->drawing(source.page, source.dpi, caps));
    }));
}

void DrawingKeeper::track(const PictureSource &source, QFuture<CollectedDrawingPtr> future)
{
    const int generation = ++m_generation;
    m_source = source;
    m_future = future;
    m_ready.reset();
    auto *watcher = new QFutureWatcher<CollectedDrawingPtr>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, source] {
        watcher->deleteLater();
        const CollectedDrawingPtr entry = watcher->future().result();
        if (entry && entry->drawing.read && !entry->drawing.capped) {
            m_cache.erase(
                std::remove_if(m_cache.begin(), m_cache.end(), [&source](const auto &e) { return e.first == source; }),
                m_cache.end());
            m_cache.emplace_front(source, entry);
            if (m_cache.size() > kCached)
                m_cache.pop_back();
        }
        if (generation != m_generation)
            return;
        m_ready = entry;
        emit collected();
    });
    watcher->setFuture(future);
}

} // namespace qln
