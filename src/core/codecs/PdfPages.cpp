#include "PdfPages.h"
#include "CodecSupport.h"
#include "Logging.h"

#include "PdfEngine.h"
#include "RegularFile.h"
#include "modules/Modules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qln {

namespace {

constexpr qint64 kMB = qint64(1) << 20;
// Rows of the smallest band the limits leave room for; narrower bands cost more time than they save.
constexpr int kMinBandRows = 64;
// A band whose drawing took this many times longer than copying its pixels is dominated by the work
// Poppler repeats for every band.
constexpr qint64 kSlowBandFactor = 10;

QString damaged(const QString &reason)
{
    if (reason.isEmpty())
        return QCoreApplication::translate(
            "qln::Codecs", "The PDF file is damaged: Poppler, the PDF reader, cannot read it.");
    return QCoreApplication::translate("qln::Codecs", "The PDF file is damaged: Poppler, the PDF reader, says \"%1\".")
        .arg(reason);
}

QString sizeText(qint64 w, qint64 h)
{
    const QLocale loc;
    return QStringLiteral("%1 x %2").arg(loc.toString(w), loc.toString(h));
}

// The largest picture of the file in pixels, from the dictionaries of its image streams (a stream is
// never packed into an object stream, so its dictionary is plain text in the file); -1 when one cannot
// be read that way (an indirect size, a file too large to read here).
constexpr qint64 kMaxScannedFileBytes = qint64(128) << 20;

qint64 largestImagePixels(const QByteArray &pdf)
{
    static const QRegularExpression subtype(QStringLiteral("/Subtype\\s*/Image\\b"));
    static const QRegularExpression width(QStringLiteral("/Width\\s+(\\d+)(\\s+\\d+\\s+R)?"));
    static const QRegularExpression height(QStringLiteral("/Height\\s+(\\d+)(\\s+\\d+\\s+R)?"));
    qint64 largest = 0;
    // Only the short dictionaries are read as text, never the streams' bytes.
    for (qsizetype at = pdf.indexOf("/Image"); at >= 0; at = pdf.indexOf("/Image", at + 6)) {
        const qsizetype start = pdf.lastIndexOf(" obj", at);
        const qsizetype end = pdf.indexOf("stream", at);
        if (start < 0 || end < 0 || at - start > 4096 || end - at > 4096)
            continue;
        const QString dict = QString::fromLatin1(pdf.mid(start, end - start));
        if (!subtype.match(dict).hasMatch())
            continue;
        const QRegularExpressionMatch w = width.match(dict);
        const QRegularExpressionMatch h = height.match(dict);
        if (!w.hasMatch() || !h.hasMatch() || w.hasCaptured(2) || h.hasCaptured(2))
            return -1;
        largest = std::max(largest, w.captured(1).toLongLong() * h.captured(1).toLongLong());
    }
    return largest;
}

// Band rows: as many as the band's share of memory allows, never fewer than one.
int bandRows(int w, int h, qint64 bandBytes, const PictureLimits &limits)
{
    qint64 room = bandBytes;
    if (limits.maxBytes > 0)
        room = std::min(room, limits.maxBytes - qint64(w) * h * 3);
    const qint64 rows = room / (qint64(w) * kPdfBandBytesPerPixel);
    return int(std::clamp<qint64>(rows, 1, h));
}

// Poppler hands back 0xffRRGGBB words; the picture wants R, G, B bytes.
void copyBand(const QImage &band, QImage &picture, int top)
{
    const int w = picture.width();
    for (int y = 0; y < band.height(); ++y) {
        const auto *src = reinterpret_cast<const QRgb *>(band.constScanLine(y));
        uchar *dst = picture.scanLine(top + y);
        for (int x = 0; x < w; ++x) {
            const QRgb p = src[x];
            dst[0] = uchar(p >> 16);
            dst[1] = uchar(p >> 8);
            dst[2] = uchar(p);
            dst += 3;
        }
    }
}

} // namespace

QSize pdfPixelSize(const QSizeF &points, double dpi)
{
    // Poppler's own arithmetic for the page bitmap, so the bands add up to the page it would draw.
    const double k = dpi / 72.0;
    const auto side = [k](double pts) {
        const double px = k * pts + 0.5;
        if (!(px >= 1.0))
            return 1;
        return px >= 2e9 ? 2000000000 : int(px);
    };
    return QSize(side(points.width()), side(points.height()));
}

bool isPdfFileName(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
}

const PdfEngine *pdfEngine(QString *error)
{
    QString why;
    const auto entry = reinterpret_cast<QlnPdfEngineEntry>(moduleEntry("quillon_pdf", "qln_pdf_engine", &why));
    if (!entry) {
        *error = QCoreApplication::translate("qln::Codecs", "Quillon's PDF reader could not be loaded: %1").arg(why);
        return nullptr;
    }
    return entry();
}

PdfFile::PdfFile(std::unique_ptr<PdfEngineDocument> doc)
    : doc_(std::move(doc))
{
}

PdfFile::~PdfFile() = default;

std::unique_ptr<PdfFile> PdfFile::checked(std::unique_ptr<PdfEngineDocument> doc, QString *error)
{
    std::unique_ptr<PdfFile> f(new PdfFile(std::move(doc)));
    if (!f->isLocked()) {
        const QString why = f->checkPages();
        if (!why.isEmpty()) {
            *error = why;
            return nullptr;
        }
    }
    return f;
}

std::unique_ptr<PdfFile> PdfFile::open(const QString &path, QString *error)
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<PdfFile> f = openUnlogged(path, error);
    if (f)
        qCInfo(lcPdf).noquote() << "opened" << path << "pages" << f->pageCount() << (f->isLocked() ? "locked" : "")
                                << "in" << clock.elapsed() << "ms";
    else
        qCInfo(lcPdf).noquote() << "refused" << path << "after" << clock.elapsed() << "ms:" << *error;
    return f;
}

std::unique_ptr<PdfFile> PdfFile::openUnlogged(const QString &path, QString *error)
{
    error->clear();
    // Poppler would wait for ever on a pipe or read a device without end.
    QFile file;
    if (!openRegularFile(path, file, error))
        return nullptr;
    const QByteArray head = file.read(1024);
    file.close();
    if (!head.contains("%PDF-")) {
        *error = head.isEmpty()
            ? QCoreApplication::translate("qln::Codecs", "The file is empty.")
            : QCoreApplication::translate("qln::Codecs", "The file is named as a PDF document but is not one.");
        return nullptr;
    }
    const PdfEngine *engine = pdfEngine(error);
    if (!engine)
        return nullptr;
    QString reason;
    std::unique_ptr<PdfEngineDocument> doc = engine->load(path, &reason);
    if (!doc) {
        *error = damaged(reason);
        return nullptr;
    }
    std::unique_ptr<PdfFile> f = checked(std::move(doc), error);
    if (f)
        f->path_ = path;
    return f;
}

std::unique_ptr<PdfFile> PdfFile::fromData(const QByteArray &bytes, QString *error)
{
    error->clear();
    const PdfEngine *engine = pdfEngine(error);
    if (!engine)
        return nullptr;
    QString reason;
    std::unique_ptr<PdfEngineDocument> doc = engine->loadFromData(bytes, &reason);
    if (!doc) {
        *error = damaged(reason);
        return nullptr;
    }
    std::unique_ptr<PdfFile> f = checked(std::move(doc), error);
    if (f)
        f->bytes_ = bytes;
    return f;
}

qint64 PdfFile::imagePixels() const
{
    if (imagePixels_ == -2) {
        if (!path_.isEmpty()) {
            QFile f(path_);
            imagePixels_ = f.size() <= kMaxScannedFileBytes && f.open(QIODevice::ReadOnly)
                ? largestImagePixels(f.readAll())
                : -1;
        } else {
            imagePixels_ = largestImagePixels(bytes_);
        }
    }
    return imagePixels_;
}

std::unique_ptr<PdfFile> PdfFile::reopen() const
{
    if (doc_->isLocked())
        return nullptr;
    QString error;
    const PdfEngine *engine = pdfEngine(&error);
    if (!engine)
        return nullptr;
    std::unique_ptr<PdfEngineDocument> doc
        = path_.isEmpty() ? engine->loadFromData(bytes_, nullptr) : engine->load(path_, nullptr);
    if (!doc)
        return nullptr;
    if (doc->isLocked()) {
        doc->unlock(password_);
        if (doc->isLocked())
            return nullptr;
        doc->setUp();
    }
    // The file may have changed on disk since: a different document is no copy.
    if (doc->pageCount() != doc_->pageCount())
        return nullptr;
    std::unique_ptr<PdfFile> copy(new PdfFile(std::move(doc)));
    copy->path_ = path_;
    copy->bytes_ = bytes_;
    copy->password_ = password_;
    return copy;
}

QString PdfFile::checkPages() const
{
    if (doc_->pageCount() <= 0)
        return QCoreApplication::translate("qln::Codecs", "The PDF file has no pages.");
    return QString();
}

bool PdfFile::isLocked() const
{
    return doc_->isLocked();
}

bool PdfFile::unlock(const QString &password, QString *error)
{
    // Older encryption takes the password's Latin-1 bytes, the 256-bit kind its UTF-8 ones; either of
    // the two passwords a file may have opens it.
    const QByteArray latin1 = password.toLatin1();
    doc_->unlock(latin1);
    password_ = latin1;
    const QByteArray utf8 = password.toUtf8();
    if (doc_->isLocked() && utf8 != latin1) {
        doc_->unlock(utf8);
        password_ = utf8;
    }
    // Its answer is not to be trusted: only the document's own state says whether it opened.
    if (doc_->isLocked()) {
        if (error)
            *error = QCoreApplication::translate("qln::Codecs", "The password is not right.");
        return false;
    }
    doc_->setUp();
    const QString why = checkPages();
    if (error)
        *error = why;
    return why.isEmpty();
}

int PdfFile::pageCount() const
{
    return doc_->isLocked() ? 0 : doc_->pageCount();
}

QSizeF PdfFile::pageSize(int page) const
{
    if (page < 1 || page > pageCount())
        return QSizeF();
    const QSizeF s = doc_->pageSize(page - 1);
    if (!(s.width() > 0) || !(s.height() > 0) || !std::isfinite(s.width()) || !std::isfinite(s.height()))
        return QSizeF();
    return s;
}

QSize PdfFile::pixelSize(int page, double dpi) const
{
    const QSizeF s = pageSize(page);
    return s.isEmpty() ? QSize() : pdfPixelSize(s, dpi);
}

qint64 PdfFile::memoryNeeded(int page, double dpi) const
{
    const QSize px = pixelSize(page, dpi);
    if (px.isEmpty())
        return 0;
    const qint64 w = px.width(), h = px.height();
    return w * h * 3 + std::min<qint64>(h, kMinBandRows) * w * kPdfBandBytesPerPixel;
}

QString PdfFile::checkPage(int page, double dpi, const PictureLimits &limits) const
{
    const QSizeF pts = pageSize(page);
    if (pts.isEmpty())
        return QCoreApplication::translate("qln::Codecs", "Page %1 of the PDF file cannot be read.").arg(page);
    const QLocale loc;
    const QSize px = pdfPixelSize(pts, dpi);
    const qint64 w = px.width(), h = px.height();
    QString why;
    if (w > limits.maxSide || h > limits.maxSide)
        why = QCoreApplication::translate("qln::Codecs",
            "Page %1 at %2 dpi would be %3 pixels. Quillon opens pictures of up to %4 pixels on "
            "each side.")
                  .arg(loc.toString(page), loc.toString(dpi), sizeText(w, h), loc.toString(limits.maxSide));
    else if (limits.maxBytes > 0 && memoryNeeded(page, dpi) > limits.maxBytes)
        why = QCoreApplication::translate("qln::Codecs",
            "Page %1 at %2 dpi would be %3 pixels and need about %4 MB of memory, more than the "
            "%5 MB this computer can spare now.")
                  .arg(loc.toString(page), loc.toString(dpi), sizeText(w, h),
                      loc.toString((memoryNeeded(page, dpi) + kMB - 1) / kMB), loc.toString(limits.maxBytes / kMB));
    if (why.isEmpty())
        return why;
    const int best = largestFittingDpi(page, limits);
    if (best > 0)
        why += QCoreApplication::translate("qln::Codecs", " The largest resolution that fits is %1 dpi.")
                   .arg(loc.toString(best));
    return why;
}

int PdfFile::largestFittingDpi(int page, const PictureLimits &limits) const
{
    const QSizeF pts = pageSize(page);
    if (pts.isEmpty())
        return 0;
    const auto fits = [&](int dpi) {
        const QSize px = pdfPixelSize(pts, dpi);
        if (px.width() > limits.maxSide || px.height() > limits.maxSide)
            return false;
        return limits.maxBytes <= 0 || memoryNeeded(page, dpi) <= limits.maxBytes;
    };
    // Start just above what the side limit and the memory budget allow, and step down to the first fit.
    const double longer = std::max(pts.width(), pts.height());
    double estimate = 72.0 * (limits.maxSide + 1) / longer;
    if (limits.maxBytes > 0)
        estimate = std::min(estimate, 72.0 * std::sqrt(double(limits.maxBytes) / (3.0 * pts.width() * pts.height())));
    int dpi = int(std::min(estimate, 1e6)) + 2;
    while (dpi > 0 && !fits(dpi))
        --dpi;
    return dpi;
}

std::vector<PdfTextChar> PdfFile::characters(int page, double dpi) const
{
    if (isLocked() || page < 1 || page > pageCount())
        return {};
    std::vector<PdfTextChar> chars = doc_->characters(page - 1);
    const double k = dpi / 72.0;
    for (PdfTextChar &c : chars)
        c.box = QRectF(c.box.x() * k - 0.5, c.box.y() * k - 0.5, c.box.width() * k, c.box.height() * k);
    return chars;
}

QImage PdfFile::thumbnail(int page, int maxSide) const
{
    const QSizeF pts = pageSize(page);
    if (pts.isEmpty() || maxSide <= 0)
        return QImage();
    const double dpi = 72.0 * maxSide / std::max(pts.width(), pts.height());
    return doc_->render(page - 1, dpi, QRect(), nullptr);
}

LoadResult PdfFile::render(
    int page, double dpi, const ProgressFn &progress, const PictureLimits &limits, qint64 bandBytes) const
{
    QElapsedTimer total;
    total.start();
    LoadResult r = renderUnlogged(page, dpi, progress, limits, bandBytes);
    if (r.ok())
        qCInfo(lcPdf).noquote() << "drew page" << page << "of" << path_ << "at" << dpi
                                << "dpi:" << QStringLiteral("%1 x %2").arg(r.image.width()).arg(r.image.height())
                                << "pixels in" << total.elapsed() << "ms";
    else
        qCInfo(lcPdf).noquote() << "page" << page << "of" << path_ << "at" << dpi << "dpi refused after"
                                << total.elapsed() << "ms:" << r.error;
    return r;
}

LoadResult PdfFile::renderUnlogged(
    int page, double dpi, const ProgressFn &progress, const PictureLimits &limits, qint64 bandBytes) const
{
    LoadResult r;
    r.error = checkPage(page, dpi, limits);
    if (!r.error.isEmpty())
        return r;
    const QSize px = pixelSize(page, dpi);
    const int w = px.width(), h = px.height();
    QImage picture = codec::allocatePicture(w, h, r.error);
    if (picture.isNull())
        return r;

    codec::ProgressReporter report(progress);
    report.start();
    // A scanned page, one picture or a few: Qt's painter scales them straight into the picture, where
    // Poppler's renderer would make a page-sized copy of each for every band. Only when the pictures are
    // small enough to be decoded whole beside the picture (a scan drawn at its own resolution or above).
    if (bandBytes <= 0) {
        const qint64 pixels = imagePixels();
        const qint64 decoded = pixels * 4;
        const bool fits = pixels > 0 && decoded <= qint64(w) * h + kPdfBandBytes
            && (limits.maxBytes <= 0 || decoded + qint64(w) * h * 3 <= limits.maxBytes);
        if (fits && doc_->drawsOnlyImages(page - 1)) {
            picture.fill(Qt::white);
            if (doc_->paintPage(page - 1, dpi, picture)) {
                report.update(h, h);
                report.finish();
                r.image = std::move(picture);
                return r;
            }
            picture.fill(Qt::white);
        }
    }
    bool adapt = bandBytes <= 0;
    int rows = bandRows(w, h, adapt ? kPdfBandBytes : bandBytes, limits);
    QElapsedTimer clock;
    for (int top = 0; top < h;) {
        const int n = std::min(rows, h - top);
        clock.start();
        // Every band, a single one too, is a slice: Poppler clips a slice to the page's crop box, while
        // its whole-page call lets drawing past that box into the last, partly covered column and row.
        QString why;
        const QImage band = doc_->render(page - 1, dpi, QRect(0, top, w, n), &why);
        if (band.isNull() || band.width() != w || band.height() != n
            || (band.format() != QImage::Format_RGB32 && band.format() != QImage::Format_ARGB32)) {
            r.error = why.isEmpty()
                ? QCoreApplication::translate("qln::Codecs", "Page %1 of the PDF file could not be drawn.").arg(page)
                : QCoreApplication::translate(
                    "qln::Codecs", "Page %1 of the PDF file could not be drawn: Poppler, the PDF reader, says \"%2\".")
                      .arg(page)
                      .arg(why);
            return r;
        }
        const qint64 drawn = clock.nsecsElapsed();
        copyBand(band, picture, top);
        const qint64 copied = clock.nsecsElapsed() - drawn;
        top += n;
        report.update(top, h);
        // Poppler does some work for every band over again, whatever its height: it reads the whole
        // page and scales each picture on it to its full size, so a scanned page drawn above its own
        // resolution costs a whole page for every band. A first band that took far longer than copying
        // its pixels shows it: the rest then goes in bands as tall as the memory budget allows beside
        // the picture and a page-sized copy of Poppler's.
        if (adapt && top < h && drawn > kSlowBandFactor * std::max<qint64>(copied, 1) && limits.maxBytes > 0) {
            const qint64 room = limits.maxBytes - qint64(w) * h * 6;
            rows = int(std::clamp<qint64>(room / (qint64(w) * kPdfBandBytesPerPixel), rows, h));
        }
        adapt = false;
    }
    report.finish();
    r.image = std::move(picture);
    return r;
}

PageDrawing PdfFile::drawing(int page, double dpi, const DrawingLimits &limits) const
{
    PageDrawing none;
    none.page = page;
    none.dpi = dpi;
    if (pageSize(page).isEmpty()) {
        none.reason = QCoreApplication::translate("qln::Codecs", "Page %1 of the PDF file cannot be read.").arg(page);
        return none;
    }
    // Qt's painter back-end decodes every picture of the page whole, which a large scan cannot afford;
    // a page holding one is a scan, whose drawing is its picture.
    const qint64 pixels = imagePixels();
    if (pixels * 4 > kPdfBandBytes * 4) {
        none.images = 1;
        none.read = true;
        return none;
    }
    QElapsedTimer clock;
    clock.start();
    PageDrawing d = doc_->drawing(page - 1, dpi, limits);
    d.page = page;
    qCInfo(lcPdf).noquote() << "collected the drawing of page" << page << "at" << dpi << "dpi:" << d.paths.size()
                            << "paths of" << d.seenPaths << (d.capped ? "(capped)" : "") << d.images << "pictures"
                            << d.texts << "texts in" << clock.elapsed() << "ms";
    return d;
}

} // namespace qln
