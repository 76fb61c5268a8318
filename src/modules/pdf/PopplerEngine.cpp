// The module that brings Poppler: the engine behind qln::PdfFile.
#include "DrawingRecorder.h"
#include "PopplerText.h"
#include "codecs/PdfEngine.h"
#include "drawing/GlyphMarks.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>

#include <poppler-qt6.h>

#include <algorithm>
#include <climits>

namespace {

// Poppler reports through one process-wide function, on the thread that does the work. Its messages
// never reach standard error: while a call runs on this thread they are kept, so a refusal can say
// what Poppler found, and otherwise dropped.
class MessageCapture;
thread_local MessageCapture *g_capture = nullptr;

void popplerMessage(const QString &message, const QVariant &);

class MessageCapture
{
public:
    MessageCapture()
        : previous_(g_capture)
    {
        static const bool installed = [] {
            Poppler::setDebugErrorFunction(popplerMessage, QVariant());
            return true;
        }();
        (void)installed;
        g_capture = this;
    }
    ~MessageCapture() { g_capture = previous_; }
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    void add(const QString &message)
    {
        // Every message is looked at, however many there are; the first few are kept.
        fonts_ = fonts_ || message.contains(QLatin1String("font"), Qt::CaseInsensitive);
        errors_ = errors_ || message.contains(QLatin1String("Error"));
        if (messages_.size() < 50)
            messages_.append(message.trimmed());
    }

    // The most telling of Poppler's messages, the last error, without its category and file offset.
    QString reason() const
    {
        static const QRegularExpression prefix(QStringLiteral("^[A-Za-z ]*Error( \\(-?\\d+\\))?: *"));
        for (auto it = messages_.crbegin(); it != messages_.crend(); ++it) {
            if (!it->contains(QLatin1String("Error")))
                continue;
            QString text = QString(*it).remove(prefix).trimmed();
            while (text.endsWith(QLatin1Char('.')))
                text.chop(1);
            if (!text.isEmpty())
                return text;
        }
        return QString();
    }

    // Whether Poppler complained of a font: a font it reads only in part.
    bool aboutFonts() const { return fonts_; }
    // Whether Poppler reported an error of any kind.
    bool complained() const { return errors_; }

private:
    QStringList messages_;
    bool fonts_ = false;
    bool errors_ = false;
    MessageCapture *previous_;
};

void popplerMessage(const QString &message, const QVariant &)
{
    if (g_capture)
        g_capture->add(message);
}

// A paint device that only notes what a page draws: pictures, or anything else.
class DrawingCensus : public QPaintDevice
{
public:
    explicit DrawingCensus(QSize size)
        : size_(size)
    {
    }
    QPaintEngine *paintEngine() const override { return &engine_; }
    int images() const { return engine_.images; }
    bool other() const { return engine_.other; }

protected:
    int metric(PaintDeviceMetric m) const override { return qln::pdf::pagePointsMetric(m, size_); }

private:
    class Engine : public QPaintEngine
    {
    public:
        Engine()
            : QPaintEngine(AllFeatures)
        {
        }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override { }
        Type type() const override { return User; }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { ++images; }
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { ++images; }
        void drawPath(const QPainterPath &) override { other = true; }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { other = true; }
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override { other = true; }
        void drawLines(const QLineF *, int) override { other = true; }
        void drawLines(const QLine *, int) override { other = true; }
        void drawRects(const QRectF *, int) override { other = true; }
        void drawRects(const QRect *, int) override { other = true; }
        void drawPoints(const QPointF *, int) override { other = true; }
        void drawPoints(const QPoint *, int) override { other = true; }
        void drawEllipse(const QRectF &) override { other = true; }
        void drawEllipse(const QRect &) override { other = true; }
        void drawTextItem(const QPointF &, const QTextItem &) override { other = true; }
        void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override { other = true; }

        int images = 0;
        bool other = false;
    };

    mutable Engine engine_;
    QSize size_;
};

class PopplerDocument : public qln::PdfEngineDocument
{
public:
    explicit PopplerDocument(std::unique_ptr<Poppler::Document> doc)
        : doc_(std::move(doc))
    {
        setUp();
    }

    bool isLocked() const override { return doc_->isLocked(); }

    void unlock(const QByteArray &password) override
    {
        MessageCapture capture;
        doc_->unlock(password, password);
    }

    void setUp() override
    {
        doc_->setRenderBackend(Poppler::Document::SplashBackend);
        doc_->setRenderHint(Poppler::Document::Antialiasing, true);
        doc_->setRenderHint(Poppler::Document::TextAntialiasing, true);
        doc_->setPaperColor(Qt::white);
    }

    int pageCount() const override { return doc_->numPages(); }

    QSizeF pageSize(int index) const override
    {
        MessageCapture capture;
        const std::unique_ptr<Poppler::Page> p = doc_->page(index);
        return p ? p->pageSizeF() : QSizeF();
    }

    QImage render(int index, double dpi, const QRect &slice, QString *reason) const override
    {
        MessageCapture capture;
        const std::unique_ptr<Poppler::Page> p = doc_->page(index);
        QImage image;
        if (p) {
            image = slice.isEmpty() ? p->renderToImage(dpi, dpi)
                                    : p->renderToImage(dpi, dpi, slice.x(), slice.y(), slice.width(), slice.height());
        }
        if (image.isNull() && reason)
            *reason = capture.reason();
        return image;
    }

    bool drawsOnlyImages(int index) const override
    {
        MessageCapture capture;
        const std::unique_ptr<Poppler::Page> p = doc_->page(index);
        if (!p)
            return false;
        // Qt's painter, at one dot per point: what is drawn matters here, not how finely.
        doc_->setRenderBackend(Poppler::Document::QPainterBackend);
        const QSizeF pts = p->pageSizeF();
        DrawingCensus census(QSize(std::max(1, int(pts.width())), std::max(1, int(pts.height()))));
        QPainter painter(&census);
        const bool drawn = p->renderToPainter(&painter, 72, 72);
        painter.end();
        doc_->setRenderBackend(Poppler::Document::SplashBackend);
        return drawn && census.images() > 0 && !census.other();
    }

    bool paintPage(int index, double dpi, QImage &picture) const override
    {
        MessageCapture capture;
        const std::unique_ptr<Poppler::Page> p = doc_->page(index);
        if (!p)
            return false;
        doc_->setRenderBackend(Poppler::Document::QPainterBackend);
        QPainter painter(&picture);
        const bool drawn = p->renderToPainter(&painter, dpi, dpi, 0, 0, picture.width(), picture.height());
        painter.end();
        doc_->setRenderBackend(Poppler::Document::SplashBackend);
        return drawn;
    }

    // Every font the page uses can be loaded: one on this system, or embedded data that can be read, and
    // Poppler found nothing wrong in any (a Type 3 font without its glyph procedures, say). type3 says
    // whether the page uses a Type 3 font.
    bool fontsUsable(int index, bool *type3) const
    {
        *type3 = false;
        MessageCapture scan;
        const std::unique_ptr<Poppler::FontIterator> it = doc_->newFontIterator(index);
        if (!it || !it->hasNext())
            return !scan.aboutFonts();
        const QList<Poppler::FontInfo> fonts = it->next();
        if (scan.aboutFonts())
            return false;
        for (const Poppler::FontInfo &f : fonts) {
            if (f.type() == Poppler::FontInfo::Type3) {
                *type3 = true;
                continue; // drawn from the page's own glyph procedures, no font file
            }
            if (f.isEmbedded() ? doc_->fontData(f).isEmpty() : f.file().isEmpty())
                return false;
        }
        return true;
    }

    qln::PageDrawing drawing(int index, double dpi, const qln::DrawingLimits &limits) const override
    {
        MessageCapture capture;
        const std::unique_ptr<Poppler::Page> p = doc_->page(index);
        if (!p) {
            qln::PageDrawing none;
            none.reason = capture.reason();
            return none;
        }
        bool type3 = false;
        if (!fontsUsable(index, &type3) || (type3 && !drawsCleanly(*p))) {
            // Poppler's painter back-end draws text with a font it could not load through a null pointer (a
            // crash found by fuzzing a damaged font entry), so such a page's drawing is not read; its picture
            // still is, by the other back-end, which copes.
            qln::PageDrawing none;
            none.page = index + 1;
            none.dpi = dpi;
            return none;
        }
        doc_->setRenderBackend(Poppler::Document::QPainterBackend);
        qln::PageDrawing d = qln::pdf::recordDrawing(*p, dpi, limits);
        doc_->setRenderBackend(Poppler::Document::SplashBackend);
        d.page = index + 1;
        if (!d.read)
            d.reason = capture.reason();
        else if (d.hasPaths() && type3)
            markType3Glyphs(*p, dpi, limits, d);
        return d;
    }

    // Poppler's painter back-end draws a damaged Type 3 font (a glyph procedure cut short, say) through a
    // null pointer, where the other back-end copes and says what it found: a page with Type 3 fonts is
    // drawn by that one first, at a few dots per inch, and read only when Poppler found nothing wrong.
    bool drawsCleanly(const Poppler::Page &page) const
    {
        MessageCapture check;
        const QImage probe = page.renderToImage(4, 4);
        return !probe.isNull() && !check.complained();
    }

    // A Type 3 font's glyphs reach the recorder as paths like any other: the page's text says where its
    // characters are, and the paths there are glyphs.
    static void markType3Glyphs(
        const Poppler::Page &page, double dpi, const qln::DrawingLimits &limits, qln::PageDrawing &d)
    {
        const double k = dpi / 72.0;
        std::vector<QRectF> boxes;
        for (const qln::PdfTextChar &c : popplerPageCharacters(page)) {
            if (qint64(boxes.size() + d.textBoxes.size()) >= limits.maxTextBoxes)
                break;
            boxes.emplace_back(c.box.x() * k - 0.5, c.box.y() * k - 0.5, c.box.width() * k, c.box.height() * k);
        }
        qln::drawing::markGlyphs(d, boxes);
    }

    std::vector<qln::PdfTextChar> characters(int index) const override
    {
        MessageCapture capture;
        const std::unique_ptr<Poppler::Page> p = doc_->page(index);
        return p ? popplerPageCharacters(*p) : std::vector<qln::PdfTextChar>();
    }

private:
    std::unique_ptr<Poppler::Document> doc_;
};

class PopplerEngine : public qln::PdfEngine
{
public:
    std::unique_ptr<qln::PdfEngineDocument> load(const QString &path, QString *reason) const override
    {
        MessageCapture capture;
        return wrap(Poppler::Document::load(path), capture, reason);
    }

    std::unique_ptr<qln::PdfEngineDocument> loadFromData(const QByteArray &bytes, QString *reason) const override
    {
        MessageCapture capture;
        return wrap(Poppler::Document::loadFromData(bytes), capture, reason);
    }

private:
    static std::unique_ptr<qln::PdfEngineDocument> wrap(
        std::unique_ptr<Poppler::Document> doc, const MessageCapture &capture, QString *reason)
    {
        if (!doc) {
            if (reason)
                *reason = capture.reason();
            return nullptr;
        }
        return std::make_unique<PopplerDocument>(std::move(doc));
    }
};

} // namespace

extern "C" Q_DECL_EXPORT const qln::PdfEngine *qln_pdf_engine()
{
    static const PopplerEngine engine;
    return &engine;
}
