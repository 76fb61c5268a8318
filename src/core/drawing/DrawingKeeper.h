#pragma once
// The vector drawing of the PDF page the document shows, collected off the GUI thread with a Poppler
// document of its own, alongside the page's rendering, and kept per page and resolution. Nothing here
// is ever waited for on the GUI thread: until the drawing is there, snapping uses the picture, and
// extraction waits for it on its own thread.
#include "Document.h"
#include "DrawingExtract.h"
#include "PageDrawing.h"

#include <QFuture>
#include <QObject>

#include <deque>
#include <memory>

namespace qln {

class PdfFile;

struct CollectedDrawing
{
    PageDrawing drawing;
    drawing::SnapIndex snap;
    explicit CollectedDrawing(PageDrawing d)
        : drawing(std::move(d))
        , snap(drawing)
    {
    }
};
using CollectedDrawingPtr = std::shared_ptr<const CollectedDrawing>;

class DrawingKeeper : public QObject
{
    Q_OBJECT
public:
    explicit DrawingKeeper(Document *document, QObject *parent = nullptr);

    // Starts collecting the page source names from file, before the document shows it (the file may
    // be locked with a password: a worker reopens it unlocked). A document started on another page
    // later drops it.
    void collect(const PdfFile &file, const PictureSource &source);

    // True while the document shows a PDF page (its drawing collected, being collected, or unreadable).
    bool isPdfPage() const { return m_future.isValid() && m_document->source() == m_source; }
    // The drawing once collected; null while it is being collected or the document is no PDF page.
    CollectedDrawingPtr drawing() const { return isPdfPage() ? m_ready : nullptr; }
    // For work on another thread that may wait: the drawing when it comes (null when it cannot be had).
    QFuture<CollectedDrawingPtr> future() const { return m_future; }

    DrawingLimits limits;

signals:
    void collected();

private:
    void documentStarted();
    void track(const PictureSource &source, QFuture<CollectedDrawingPtr> future);

    Document *m_document;
    PictureSource m_source; // what m_future collects
    QFuture<CollectedDrawingPtr> m_future;
    CollectedDrawingPtr m_ready;
    int m_generation = 0;
    // The last pages collected: switching back and forth costs nothing.
    std::deque<std::pair<PictureSource, CollectedDrawingPtr>> m_cache;
    static constexpr size_t kCached = 4;
};

} // namespace qln
