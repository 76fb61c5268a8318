// The module that brings Poppler: the engine behind qln::PdfFile.
#include "codecs/PdfEngine.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVariant>

#include <poppler-qt6.h>

namespace {

// Poppler reports through one process-wide function, on the thread that does the work. Its messages
// never reach standard error: while a call runs on this thread they are kept, so a refusal can say
// what Poppler found, and otherwise dropped.
thread_local QStringList *g_capture = nullptr;

void popplerMessage(const QString &message, const QVariant &)
{
    if (g_capture && g_capture->size() < 50)
        g_capture->append(message.trimmed());
}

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
        g_capture = &messages_;
    }
    ~MessageCapture() { g_capture = previous_; }
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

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

private:
    QStringList messages_;
    QStringList *previous_;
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
