#include "project/Project.h"

#include "Common.h"
#include "RegularFile.h"
#include "calibration/CalibrationJson.h"
#include "codecs/PngEncoder.h"
#include "io/SafeSaveFile.h"
#include "writers/ChartValueWriter.h"
#include "writers/CoordinateWriter.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QScopeGuard>

#include <zip.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

#include <unistd.h>

namespace qln {

namespace {

const char *const kJsonName = "project.json";
const char *const kPictureName = "picture.png";
const QString kFormat = QStringLiteral("quillon-project");

QString projectText(const char *text)
{
    return QCoreApplication::translate("qln::Project", text);
}

QString kindName(PictureSource::Kind kind)
{
    switch (kind) {
    case PictureSource::Kind::Blank:
        return QStringLiteral("blank");
    case PictureSource::Kind::Clipboard:
        return QStringLiteral("pasted");
    case PictureSource::Kind::File:
        return QStringLiteral("file");
    case PictureSource::Kind::PdfPage:
        return QStringLiteral("pdf-page");
    }
    return {};
}

std::optional<PictureSource::Kind> kindOf(const QString &name)
{
    for (PictureSource::Kind k : { PictureSource::Kind::Blank, PictureSource::Kind::Clipboard,
             PictureSource::Kind::File, PictureSource::Kind::PdfPage })
        if (kindName(k) == name)
            return k;
    return std::nullopt;
}

// A long double to the last bit whatever its width, as text: "-" for a negative number, the 64-bit
// mantissa in hexadecimal, "p" and the binary exponent (the number is mantissa / 2^64 * 2^exponent).
QString exactText(long double v)
{
    int exponent = 0;
    const long double m = std::frexp(std::fabs(v), &exponent);
    const quint64 mantissa = quint64(std::ldexp(m, 64));
    return QStringLiteral("%1%2p%3")
        .arg(std::signbit(v) ? QStringLiteral("-") : QString())
        .arg(mantissa, 16, 16, QLatin1Char('0'))
        .arg(exponent);
}

std::optional<long double> exactValue(QString text)
{
    bool negative = false;
    if (text.startsWith(QLatin1Char('-'))) {
        negative = true;
        text.remove(0, 1);
    }
    const qsizetype p = text.indexOf(QLatin1Char('p'));
    if (p != 16)
        return std::nullopt;
    bool ok1 = false, ok2 = false;
    const quint64 mantissa = text.left(16).toULongLong(&ok1, 16);
    const int exponent = text.mid(17).toInt(&ok2);
    if (!ok1 || !ok2 || (mantissa >> 63) == 0 || exponent < LDBL_MIN_EXP || exponent > LDBL_MAX_EXP)
        return std::nullopt;
    const long double v = std::ldexp(static_cast<long double>(mantissa), exponent - 64);
    return negative ? -v : v;
}

QByteArray sha256OfFile(const QString &path, qint64 *size, QString *error)
{
    QFile file;
    if (!openRegularFile(path, file, error))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 total = 0;
    QByteArray chunk;
    while (!(chunk = file.read(1 << 20)).isEmpty()) {
        hash.addData(chunk);
        total += chunk.size();
    }
    if (file.error() != QFile::NoError) {
        if (error)
            *error = file.errorString();
        return {};
    }
    if (size)
        *size = total;
    return hash.result();
}

QJsonArray pointPair(const QPointF &p)
{
    return QJsonArray { p.x(), p.y() };
}

} // namespace

ProjectCapture beginProjectCapture(
    const Document &doc, const ProjectNotes &notes, const QString &projectPath, bool embed)
{
    ProjectCapture c;
    ProjectData &d = c.data;
    const PictureSource &source = doc.source();
    d.kind = source.kind;
    d.width = doc.width();
    d.height = doc.height();
    d.page = source.page;
    d.dpi = source.dpi;
    const bool isFile = source.kind == PictureSource::Kind::File || source.kind == PictureSource::Kind::PdfPage;
    if (isFile) {
        d.absolutePath = QFileInfo(source.path).absoluteFilePath();
        d.relativePath = QFileInfo(projectPath).absoluteDir().relativeFilePath(d.absolutePath);
    }
    c.embed = embed || !isFile;
    // Shared: the copy the markers come off is made by finish. The saved pixels are kept for a file
    // too, as a file gone by then is embedded instead.
    c.marked = doc.picture();
    c.markers.reserve(size_t(doc.pointCount()));
    for (int i = 0; i < doc.pointCount(); ++i)
        c.markers.push_back(doc.point(i));
    d.series = doc.series();
    d.currentSeries = doc.currentSeries().id;
    d.points.reserve(size_t(doc.pointCount()));
    for (int i = 0; i < doc.pointCount(); ++i) {
        const TPointData &p = doc.point(i);
        d.points.push_back({ p.X, p.Y, p.offsetX, p.offsetY, p.precision, p.series, p.style, resolveColorValue(p.color),
            p.sigmaX, p.sigmaY });
    }
    d.scale = doc.scale();
    d.scaleSet = doc.scaleSet();
    if (const ChartAxes *axes = doc.chartAxes())
        d.axes = axes->reference();
    if (const Calibration *calibration = doc.calibration(); calibration && !calibration->isFourPointAxes())
        d.calibration = *calibration;
    // A note is read back up to its cap (the citation box takes any length): cut there, the project
    // still opens.
    d.notes = notes;
    for (QString *note : { &d.notes.source, &d.notes.citation, &d.notes.figure, &d.notes.page })
        note->truncate(kMaxProjectNoteText);
    d.program = QStringLiteral("Quillon %1").arg(QCoreApplication::applicationVersion());
    return c;
}

ProjectData finishProjectCapture(ProjectCapture c)
{
    ProjectData d = std::move(c.data);
    const bool isFile = d.kind == PictureSource::Kind::File || d.kind == PictureSource::Kind::PdfPage;
    if (isFile) {
        QString why;
        d.sha256 = sha256OfFile(d.absolutePath, &d.fileSize, &why);
        // The file went away: its pixels go into the project, so nothing is lost.
        if (d.sha256.isEmpty())
            c.embed = true;
    }
    d.embedded = c.embed;
    if (d.embedded) {
        // The picture as it was opened: every marker's saved pixels, last point first, so that where
        // markers overlap the first point's (the picture's own) come last and win.
        auto unmarking = std::make_shared<RowPatches>();
        unmarking->rows.resize(size_t(std::max(0, c.marked.height())));
        const int w = c.marked.width(), h = c.marked.height();
        for (auto p = c.markers.rbegin(); p != c.markers.rend(); ++p)
            for (int i = 1; i <= 5; ++i)
                for (int j = 1; j <= 5; ++j) {
                    const int px = p->X + i - 3, py = p->Y + j - 3;
                    if (p->hasSaved(i, j) && px >= 0 && py >= 0 && px < w && py < h)
                        unmarking->rows[size_t(py)].emplace_back(px, quint32(p->saved(i, j)));
                }
        d.embeddedPicture = std::move(c.marked);
        d.embeddedUnmarking = std::move(unmarking);
    }
    return d;
}

ProjectData captureProject(
    const Document &doc, const ProjectNotes &notes, const QString &projectPath, bool embed, QString *error)
{
    if (error)
        error->clear();
    ProjectData d = finishProjectCapture(beginProjectCapture(doc, notes, projectPath, embed));
    if (d.embeddedUnmarking) {
        // Whole: the picture without its markers, as a reader of the data expects it.
        QImage base = d.embeddedPicture.copy();
        for (size_t y = 0; y < d.embeddedUnmarking->rows.size(); ++y)
            for (const auto &[x, c] : d.embeddedUnmarking->rows[y])
                setColorAt(base, x, int(y), ColorValue(c));
        d.embeddedPicture = std::move(base);
        d.embeddedUnmarking.reset();
    }
    return d;
}

QByteArray projectJson(const ProjectData &d)
{
    QJsonObject root;
    root[QStringLiteral("format")] = kFormat;
    root[QStringLiteral("version")] = d.calibration ? kProjectVersion : 1;
    root[QStringLiteral("program")] = d.program;

    QJsonObject pic;
    pic[QStringLiteral("kind")] = kindName(d.kind);
    pic[QStringLiteral("width")] = d.width;
    pic[QStringLiteral("height")] = d.height;
    if (d.embedded)
        pic[QStringLiteral("embedded")] = QString::fromLatin1(kPictureName);
    if (d.kind == PictureSource::Kind::File || d.kind == PictureSource::Kind::PdfPage) {
        pic[QStringLiteral("path")] = d.relativePath;
        pic[QStringLiteral("absolutePath")] = d.absolutePath;
        pic[QStringLiteral("bytes")] = double(d.fileSize);
        pic[QStringLiteral("sha256")] = QString::fromLatin1(d.sha256.toHex());
    }
    if (d.kind == PictureSource::Kind::PdfPage) {
        pic[QStringLiteral("page")] = d.page;
        pic[QStringLiteral("dpi")] = d.dpi;
    }
    root[QStringLiteral("picture")] = pic;

    QJsonArray series;
    for (const Series &s : d.series)
        series.append(QJsonObject { { QStringLiteral("id"), double(s.id) }, { QStringLiteral("name"), s.name },
            { QStringLiteral("style"), s.style }, { QStringLiteral("color"), double(resolveColorValue(s.color)) } });
    root[QStringLiteral("series")] = series;
    root[QStringLiteral("currentSeries")] = double(d.currentSeries);

    // Columns of numbers: a third of the size and time of one object per point.
    QJsonArray xs, ys, dxs, dys, precisions, ids, styles, colors;
    for (const ProjectPoint &p : d.points) {
        xs.append(p.x);
        ys.append(p.y);
        dxs.append(p.dx);
        dys.append(p.dy);
        precisions.append(p.precision);
        ids.append(double(p.series));
        styles.append(p.style);
        colors.append(double(p.color));
    }
    QJsonObject points { { QStringLiteral("count"), int(d.points.size()) }, { QStringLiteral("x"), xs },
        { QStringLiteral("y"), ys }, { QStringLiteral("dx"), dxs }, { QStringLiteral("dy"), dys },
        { QStringLiteral("precision"), precisions }, { QStringLiteral("series"), ids },
        { QStringLiteral("style"), styles }, { QStringLiteral("color"), colors } };
    // Each point's measured placement uncertainty, in two more columns, only where some point has one
    // (-1: none, half its precision).
    if (std::any_of(
            d.points.begin(), d.points.end(), [](const ProjectPoint &p) { return p.sigmaX >= 0 || p.sigmaY >= 0; })) {
        QJsonArray sxs, sys;
        for (const ProjectPoint &p : d.points) {
            sxs.append(p.sigmaX >= 0 ? double(p.sigmaX) : -1.0);
            sys.append(p.sigmaY >= 0 ? double(p.sigmaY) : -1.0);
        }
        points[QStringLiteral("sigmaX")] = sxs;
        points[QStringLiteral("sigmaY")] = sys;
    }
    root[QStringLiteral("points")] = points;

    root[QStringLiteral("scale")] = QJsonObject { { QStringLiteral("factor"), double(d.scale.factor) },
        { QStringLiteral("factorExact"), exactText(d.scale.factor) }, { QStringLiteral("unit"), d.scale.unit },
        { QStringLiteral("set"), d.scaleSet } };
    if (d.axes) {
        const ChartAxesReference &a = *d.axes;
        root[QStringLiteral("axes")]
            = QJsonObject { { QStringLiteral("x1"), pointPair(a.pixels[ChartAxesReference::X1]) },
                  { QStringLiteral("x2"), pointPair(a.pixels[ChartAxesReference::X2]) },
                  { QStringLiteral("y1"), pointPair(a.pixels[ChartAxesReference::Y1]) },
                  { QStringLiteral("y2"), pointPair(a.pixels[ChartAxesReference::Y2]) },
                  { QStringLiteral("values"), QJsonArray { a.values[0], a.values[1], a.values[2], a.values[3] } },
                  { QStringLiteral("logX"), a.logX }, { QStringLiteral("logY"), a.logY } };
    }
    if (d.calibration)
        root[QStringLiteral("calibration")] = calibrationJson(*d.calibration);
    root[QStringLiteral("notes")]
        = QJsonObject { { QStringLiteral("source"), d.notes.source }, { QStringLiteral("citation"), d.notes.citation },
              { QStringLiteral("figure"), d.notes.figure }, { QStringLiteral("page"), d.notes.page } };
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

QByteArray encodeProject(const ProjectData &d, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    const QByteArray json = projectJson(d);
    QByteArray png;
    if (d.embedded) {
        const PngResult encoded = encodePngFast(d.embeddedPicture, {}, 0, d.embeddedUnmarking.get());
        if (!encoded.ok())
            return fail(encoded.error);
        png = encoded.bytes;
    }
    zip_error_t ze;
    zip_error_init(&ze);
    auto zeEnd = qScopeGuard([&ze] { zip_error_fini(&ze); });
    zip_source_t *out = zip_source_buffer_create(nullptr, 0, 0, &ze);
    if (!out)
        return fail(QString::fromUtf8(zip_error_strerror(&ze)));
    auto outFree = qScopeGuard([out] { zip_source_free(out); });
    // The archive writes into out, which must outlive it.
    zip_source_keep(out);
    zip_t *za = zip_open_from_source(out, ZIP_TRUNCATE, &ze);
    if (!za) {
        zip_source_free(out);
        return fail(QString::fromUtf8(zip_error_strerror(&ze)));
    }
    const auto addEntry = [za](const char *name, const QByteArray &bytes, zip_int32_t method) {
        zip_source_t *s = zip_source_buffer(za, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!s)
            return false;
        const zip_int64_t index = zip_file_add(za, name, s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(s);
            return false;
        }
        // A fixed time, so the same session gives the same bytes.
        zip_file_set_mtime(za, zip_uint64_t(index), 315532800 + 86400, 0);
        return zip_set_file_compression(za, zip_uint64_t(index), method, method == ZIP_CM_DEFLATE ? 1 : 0) == 0;
    };
    // The PNG is deflated already.
    if (!addEntry(kJsonName, json, ZIP_CM_DEFLATE) || (d.embedded && !addEntry(kPictureName, png, ZIP_CM_STORE))) {
        const QString why = QString::fromUtf8(zip_strerror(za));
        zip_discard(za);
        return fail(why);
    }
    if (zip_close(za) != 0) {
        const QString why = QString::fromUtf8(zip_strerror(za));
        zip_discard(za);
        return fail(why);
    }
    if (zip_source_open(out) != 0)
        return fail(QString::fromUtf8(zip_error_strerror(zip_source_error(out))));
    auto closer = qScopeGuard([out] { zip_source_close(out); });
    zip_source_seek(out, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(out);
    zip_source_seek(out, 0, SEEK_SET);
    QByteArray bytes;
    bytes.resize(qsizetype(std::max<zip_int64_t>(size, 0)));
    if (size <= 0 || zip_source_read(out, bytes.data(), zip_uint64_t(size)) != size)
        return fail(QString::fromUtf8(zip_error_strerror(zip_source_error(out))));
    if (error)
        error->clear();
    return bytes;
}

QString saveProject(const ProjectData &data, const QString &path)
{
    QString why;
    const QByteArray bytes = encodeProject(data, &why);
    if (bytes.isEmpty())
        return why;
    return saveFileSafely(path, bytes);
}

namespace {

// Reads one entry whole, refusing it when it unpacks to more than cap (whatever its header claims) or
// when its checksum is wrong.
std::optional<QByteArray> readEntry(zip_t *za, const char *name, qint64 cap, bool *present)
{
    *present = false;
    const zip_int64_t index = zip_name_locate(za, name, 0);
    if (index < 0)
        return QByteArray();
    *present = true;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
        || st.size > zip_uint64_t(cap))
        return std::nullopt;
    zip_file_t *f = zip_fopen_index(za, zip_uint64_t(index), 0);
    if (!f)
        return std::nullopt;
    auto closer = qScopeGuard([f] { zip_fclose(f); });
    QByteArray bytes;
    bytes.resize(qsizetype(st.size));
    qint64 got = 0;
    while (got < qint64(st.size)) {
        const zip_int64_t n = zip_fread(f, bytes.data() + got, zip_uint64_t(qint64(st.size) - got));
        if (n <= 0)
            return std::nullopt;
        got += n;
    }
    // Nothing beyond the size it claims, and the end checked (the checksum is tested there).
    char extra = 0;
    if (zip_fread(f, &extra, 1) != 0)
        return std::nullopt;
    return bytes;
}

struct Refusal
{
    QString why;
};

// The reader of project.json's values: every one checked for its kind and range before it is used.
class JsonReader
{
public:
    QString fault;

    bool ok() const { return fault.isEmpty(); }
    void refuse(const char *why)
    {
        if (fault.isEmpty())
            fault = projectText(why);
    }
    QJsonObject object(const QJsonObject &o, const char *key, bool required = true)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isObject())
            return v.toObject();
        if (required || !v.isUndefined())
            refuse(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (a part is missing)."));
        return {};
    }
    QString text(const QJsonObject &o, const char *key, int maxChars = kMaxProjectText, bool required = false)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() && !required)
            return {};
        if (!v.isString() || v.toString().size() > maxChars) {
            refuse(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (a text out of range)."));
            return {};
        }
        return v.toString();
    }
    double number(const QJsonValue &v, double lo, double hi)
    {
        const double x = v.toDouble(std::nan(""));
        if (!v.isDouble() || !std::isfinite(x) || x < lo || x > hi) {
            refuse(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (a number out of range)."));
            return lo;
        }
        return x;
    }
    qint64 whole(const QJsonValue &v, double lo, double hi)
    {
        const double x = number(v, lo, hi);
        if (x != std::floor(x)) {
            refuse(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (a number out of range)."));
            return qint64(lo);
        }
        return qint64(x);
    }
    bool flag(const QJsonObject &o, const char *key)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return false;
        if (!v.isBool())
            refuse(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (a number out of range)."));
        return v.toBool();
    }
    QJsonArray column(const QJsonObject &o, const char *key, qsizetype count)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isArray() || v.toArray().size() != count) {
            refuse(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (the point columns differ)."));
            return {};
        }
        return v.toArray();
    }
    QPointF pair(const QJsonObject &o, const char *key)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        const QJsonArray a = v.toArray();
        if (!v.isArray() || a.size() != 2) {
            refuse(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (a number out of range)."));
            return {};
        }
        return QPointF(number(a[0], -DBL_MAX, DBL_MAX), number(a[1], -DBL_MAX, DBL_MAX));
    }
};

std::optional<ProjectData> parseJson(const QByteArray &json, QString *why)
{
    const auto refuse = [why](const QString &reason) -> std::optional<ProjectData> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    QJsonParseError err {};
    // Qt's parser refuses nesting deeper than it can take (a DeepNestingError), so depth costs nothing.
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return refuse(projectText(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (no valid JSON).")));
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != kFormat)
        return refuse(projectText(QT_TRANSLATE_NOOP("qln::Project", "This is not a Quillon project.")));
    const QJsonValue version = root.value(QStringLiteral("version"));
    const double v = version.toDouble(0);
    if (!version.isDouble() || !std::isfinite(v) || v < 1 || v != std::floor(v) || v > 1e9)
        return refuse(projectText(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (no version).")));
    if (v > kProjectVersion)
        return refuse(
            projectText(QT_TRANSLATE_NOOP("qln::Project", "This project was written by a newer Quillon (version %1)."))
                .arg(qint64(v)));

    JsonReader r;
    ProjectData d;
    d.program = r.text(root, "program");
    const QJsonObject pic = r.object(root, "picture");
    const std::optional<PictureSource::Kind> kind = kindOf(pic.value(QStringLiteral("kind")).toString());
    if (!kind)
        return refuse(
            projectText(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (an unknown picture source).")));
    d.kind = *kind;
    d.width = int(r.whole(pic.value(QStringLiteral("width")), 1, kMaxPictureSide));
    d.height = int(r.whole(pic.value(QStringLiteral("height")), 1, kMaxPictureSide));
    const QString embedded = r.text(pic, "embedded");
    d.embedded = !embedded.isEmpty();
    if (d.embedded && embedded != QLatin1String(kPictureName))
        r.refuse(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (a part is missing)."));
    const bool isFile = d.kind == PictureSource::Kind::File || d.kind == PictureSource::Kind::PdfPage;
    if (!isFile && !d.embedded)
        r.refuse(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (a part is missing)."));
    if (isFile) {
        d.relativePath = r.text(pic, "path", kMaxProjectText, true);
        d.absolutePath = r.text(pic, "absolutePath", kMaxProjectText, true);
        d.fileSize = r.whole(pic.value(QStringLiteral("bytes")), 0, 9.0e15);
        const QString sha256 = r.text(pic, "sha256", 64, true);
        d.sha256 = QByteArray::fromHex(sha256.toLatin1());
        // Empty only for a file that was gone at the save, whose pixels are embedded instead.
        if (d.sha256.size() != 32 && !(d.embedded && sha256.isEmpty()))
            r.refuse(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (a text out of range)."));
    }
    if (d.kind == PictureSource::Kind::PdfPage) {
        d.page = int(r.whole(pic.value(QStringLiteral("page")), 1, 1e6));
        d.dpi = int(r.whole(pic.value(QStringLiteral("dpi")), 1, 1e5));
    }

    const QJsonValue seriesValue = root.value(QStringLiteral("series"));
    const QJsonArray seriesArray = seriesValue.toArray();
    if (!seriesValue.isArray() || seriesArray.isEmpty() || seriesArray.size() > kMaxProjectSeries)
        return refuse(projectText(
            QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (the series are out of range).")));
    std::set<SeriesId> ids;
    for (const QJsonValue &sv : seriesArray) {
        const QJsonObject so = sv.toObject();
        Series s;
        s.id = SeriesId(r.whole(so.value(QStringLiteral("id")), 0, double(kNoSeries) - 1));
        s.name = r.text(so, "name", kMaxProjectText, true);
        s.style = int(r.whole(so.value(QStringLiteral("style")), 0, kMarkerStyleCount - 1));
        s.color = ColorValue(r.whole(so.value(QStringLiteral("color")), 0, 0xFFFFFF));
        if (!r.ok())
            return refuse(r.fault);
        if (!sv.isObject() || !ids.insert(s.id).second || acceptableSeriesName(d.series, s.name).isEmpty())
            return refuse(projectText(
                QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (the series are out of range).")));
        d.series.push_back(std::move(s));
    }
    d.currentSeries = SeriesId(r.whole(root.value(QStringLiteral("currentSeries")), 0, double(kNoSeries) - 1));
    if (!ids.count(d.currentSeries))
        d.currentSeries = d.series.front().id;

    const QJsonObject pts = r.object(root, "points");
    const qint64 count = r.whole(pts.value(QStringLiteral("count")), 0, kMaxProjectPoints);
    if (!r.ok())
        return refuse(r.fault);
    const QJsonArray xs = r.column(pts, "x", count), ys = r.column(pts, "y", count), dxs = r.column(pts, "dx", count),
                     dys = r.column(pts, "dy", count), precisions = r.column(pts, "precision", count),
                     sids = r.column(pts, "series", count), styles = r.column(pts, "style", count),
                     colors = r.column(pts, "color", count);
    const bool sigmas = pts.contains(QStringLiteral("sigmaX")) || pts.contains(QStringLiteral("sigmaY"));
    const QJsonArray sigmaXs = sigmas ? r.column(pts, "sigmaX", count) : QJsonArray(),
                     sigmaYs = sigmas ? r.column(pts, "sigmaY", count) : QJsonArray();
    if (!r.ok())
        return refuse(r.fault);
    d.points.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        ProjectPoint p;
        p.x = int32_t(r.whole(xs[i], 0, d.width - 1));
        p.y = int32_t(r.whole(ys[i], 0, d.height - 1));
        p.dx = r.number(dxs[i], -0.5, 0.5);
        p.dy = r.number(dys[i], -0.5, 0.5);
        p.precision = r.number(precisions[i], DBL_MIN, 1.0);
        p.series = SeriesId(r.whole(sids[i], 0, double(kNoSeries) - 1));
        p.style = int32_t(r.whole(styles[i], 0, kMarkerStyleCount - 1));
        p.color = ColorValue(r.whole(colors[i], 0, 0xFFFFFF));
        if (sigmas) {
            // -1 for none, else a measured uncertainty.
            const auto sigma = [&r](const QJsonValue &v) {
                const double x = r.number(v, -1.0, kMaxPointSigma);
                if (x < 0 && x != -1.0)
                    r.refuse(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (a number out of range)."));
                return float(x);
            };
            p.sigmaX = sigma(sigmaXs[i]);
            p.sigmaY = sigma(sigmaYs[i]);
        }
        if (!r.ok())
            return refuse(r.fault);
        if (!ids.count(p.series))
            return refuse(
                projectText(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (a point of no series).")));
        d.points.push_back(p);
    }

    const QJsonObject scale = r.object(root, "scale");
    const std::optional<long double> factor = exactValue(r.text(scale, "factorExact", 64, true));
    if (!factor || !std::isfinite(double(*factor)) || *factor <= 0)
        r.refuse(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (a number out of range)."));
    else
        d.scale.factor = *factor;
    d.scale.unit = r.text(scale, "unit", kMaxProjectText, true);
    d.scaleSet = r.flag(scale, "set");

    const QJsonObject axes = r.object(root, "axes", false);
    if (root.contains(QStringLiteral("axes")) && r.ok()) {
        ChartAxesReference a;
        a.pixels[ChartAxesReference::X1] = r.pair(axes, "x1");
        a.pixels[ChartAxesReference::X2] = r.pair(axes, "x2");
        a.pixels[ChartAxesReference::Y1] = r.pair(axes, "y1");
        a.pixels[ChartAxesReference::Y2] = r.pair(axes, "y2");
        const QJsonArray values = axes.value(QStringLiteral("values")).toArray();
        if (values.size() != 4)
            r.refuse(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (a number out of range)."));
        for (qsizetype i = 0; i < 4 && i < values.size(); ++i)
            a.values[size_t(i)] = r.number(values[i], -DBL_MAX, DBL_MAX);
        a.logX = r.flag(axes, "logX");
        a.logY = r.flag(axes, "logY");
        if (r.ok() && !ChartAxes::make(a))
            r.refuse(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (the chart axes cannot be used)."));
        d.axes = a;
    }
    const QJsonValue calibration = root.value(QStringLiteral("calibration"));
    if (!calibration.isUndefined() && r.ok()) {
        d.calibration = calibration.isObject() ? calibrationFromJson(calibration.toObject()) : std::nullopt;
        if (!d.calibration)
            r.refuse(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (the chart axes cannot be used)."));
    }
    const QJsonObject notes = r.object(root, "notes", false);
    d.notes.source = r.text(notes, "source", kMaxProjectNoteText);
    d.notes.citation = r.text(notes, "citation", kMaxProjectNoteText);
    d.notes.figure = r.text(notes, "figure", kMaxProjectNoteText);
    d.notes.page = r.text(notes, "page", kMaxProjectNoteText);
    if (!r.ok())
        return refuse(r.fault);
    return d;
}

std::optional<ProjectData> readArchive(zip_t *za, QString *why, const PictureLimits &limits, bool withPicture)
{
    const auto refuse = [why](const char *reason) -> std::optional<ProjectData> {
        if (why)
            *why = projectText(reason);
        return std::nullopt;
    };
    bool present = false;
    const std::optional<QByteArray> json = readEntry(za, kJsonName, kMaxProjectJsonBytes, &present);
    if (!present)
        return refuse(QT_TRANSLATE_NOOP("qln::Project", "This is not a Quillon project."));
    if (!json)
        return refuse(
            QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (project.json cannot be unpacked)."));
    std::optional<ProjectData> d = parseJson(*json, why);
    if (!d || !d->embedded || !withPicture)
        return d;
    // A PNG never needs more bytes than its pixels would take unpacked, and a little for its chunks.
    const qint64 pngCap = qint64(d->width) * d->height * 4 + (qint64(1) << 20);
    const std::optional<QByteArray> png = readEntry(za, kPictureName, pngCap, &present);
    if (!present || !png)
        return refuse(
            QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (the picture cannot be unpacked)."));
    LoadResult loaded = decodeQtPictureBytes(*png, QtPictureKind::Png, {}, limits);
    if (!loaded.ok()) {
        if (why)
            *why = loaded.error;
        return std::nullopt;
    }
    if (loaded.image.width() != d->width || loaded.image.height() != d->height)
        return refuse(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (the picture's size differs)."));
    d->embeddedPicture = std::move(loaded.image);
    return d;
}

} // namespace

std::optional<ProjectData> decodeProject(const QByteArray &archive, QString *why, const PictureLimits &limits)
{
    zip_error_t ze;
    zip_error_init(&ze);
    auto zeEnd = qScopeGuard([&ze] { zip_error_fini(&ze); });
    zip_source_t *src = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &ze);
    if (!src)
        return std::nullopt;
    zip_t *za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    if (!za) {
        zip_source_free(src);
        if (why)
            *why = projectText(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (no ZIP archive)."));
        return std::nullopt;
    }
    auto discard = qScopeGuard([za] { zip_discard(za); });
    return readArchive(za, why, limits, true);
}

std::optional<ProjectData> readProjectFile(
    const QString &path, QString *why, const PictureLimits &limits, bool withPicture)
{
    QString error;
    const int fd = openRegularFileDescriptor(path, &error);
    if (fd < 0) {
        if (why)
            *why = error;
        return std::nullopt;
    }
    int ze = 0;
    zip_t *za = zip_fdopen(fd, ZIP_CHECKCONS, &ze);
    if (!za) {
        ::close(fd);
        if (why)
            *why = projectText(QT_TRANSLATE_NOOP("qln::Project", "The project file is damaged (no ZIP archive)."));
        return std::nullopt;
    }
    auto discard = qScopeGuard([za] { zip_discard(za); });
    return readArchive(za, why, limits, withPicture);
}

ProjectPicture loadProjectPictureFrom(
    const ProjectData &d, const QString &path, bool acceptChanged, const PictureLimits &limits)
{
    ProjectPicture r;
    r.path = path;
    if (pathKind(path) == PathKind::Missing)
        return r;
    qint64 size = 0;
    QString error;
    const QByteArray hash = sha256OfFile(path, &size, &error);
    if (hash.isEmpty()) {
        r.status = ProjectPicture::Status::Unreadable;
        r.why = error;
        return r;
    }
    const bool same = hash == d.sha256 && size == d.fileSize;
    if (!same && !acceptChanged) {
        r.status = ProjectPicture::Status::Changed;
        return r;
    }
    if (d.kind == PictureSource::Kind::PdfPage) {
        // The page is rendered by the caller, which knows the PDF engine.
        r.status = same ? ProjectPicture::Status::Ok : ProjectPicture::Status::Changed;
        return r;
    }
    if (!checkPictureSize(d.width, d.height, 3, 0, limits).isEmpty()) {
        r.status = ProjectPicture::Status::Unreadable;
        r.why = checkPictureSize(d.width, d.height, 3, 0, limits);
        return r;
    }
    LoadResult loaded = loadPictureFile(path);
    if (!loaded.ok()) {
        r.status = ProjectPicture::Status::Unreadable;
        r.why = loaded.error;
        return r;
    }
    if (loaded.image.width() != d.width || loaded.image.height() != d.height) {
        r.status = ProjectPicture::Status::Changed;
        return r;
    }
    r.status = ProjectPicture::Status::Ok;
    r.image = std::move(loaded.image);
    return r;
}

ProjectPicture findProjectPicture(
    const ProjectData &d, const QString &projectPath, bool acceptChanged, const PictureLimits &limits)
{
    if (d.embedded && !d.embeddedPicture.isNull()) {
        ProjectPicture r;
        r.status = ProjectPicture::Status::Ok;
        r.image = d.embeddedPicture;
        r.path = d.absolutePath;
        return r;
    }
    // Beside the project first: a project and its picture moved together still find each other.
    const QString beside = QFileInfo(projectPath).absoluteDir().absoluteFilePath(d.relativePath);
    ProjectPicture first = loadProjectPictureFrom(d, QDir::cleanPath(beside), acceptChanged, limits);
    if (first.status == ProjectPicture::Status::Ok || d.absolutePath.isEmpty()
        || QDir::cleanPath(beside) == QDir::cleanPath(d.absolutePath))
        return first;
    ProjectPicture second = loadProjectPictureFrom(d, d.absolutePath, acceptChanged, limits);
    if (second.status == ProjectPicture::Status::Ok || first.status == ProjectPicture::Status::Missing)
        return second;
    return first;
}

void restoreProject(
    Document &doc, QImage picture, const ProjectData &d, const QString &picturePath, const QString &projectPath)
{
    PictureSource source;
    source.kind = d.kind;
    source.path = picturePath;
    source.page = d.page;
    source.dpi = d.dpi;
    doc.start(std::move(picture), source, projectPath);
    doc.setSeriesList(d.series, d.currentSeries);
    std::vector<TPointData> points;
    points.reserve(d.points.size());
    for (const ProjectPoint &p : d.points) {
        TPointData t;
        t.X = p.x;
        t.Y = p.y;
        t.offsetX = p.dx;
        t.offsetY = p.dy;
        t.precision = p.precision;
        // The list's texts as recording makes them: lower-left based, counted from one.
        t.xText = p.x + 1;
        t.yText = d.height - p.y;
        t.style = p.style;
        t.color = p.color;
        t.series = p.series;
        t.sigmaX = p.sigmaX;
        t.sigmaY = p.sigmaY;
        points.push_back(std::move(t));
    }
    doc.replayPoints(std::move(points));
    doc.setScale(d.scale);
    doc.setScaleSet(d.scaleSet);
    if (d.calibration) {
        doc.setCalibration(*d.calibration);
    } else if (d.axes) {
        if (const std::optional<ChartAxes> axes = ChartAxes::make(*d.axes))
            doc.setChartAxes(*axes);
    }
    doc.setNotes(d.notes);
    doc.markSaved();
}

void fillPointList(PointListModel &list, const ProjectData &d)
{
    list.clear();
    list.setSeries(d.series);
    list.reserve(d.points.size());
    for (const ProjectPoint &p : d.points) {
        TPointData t;
        t.X = p.x;
        t.Y = p.y;
        t.offsetX = p.dx;
        t.offsetY = p.dy;
        t.precision = p.precision;
        t.xText = p.x + 1;
        t.yText = d.height - p.y;
        t.style = p.style;
        t.color = p.color;
        t.series = p.series;
        t.sigmaX = p.sigmaX;
        t.sigmaY = p.sigmaY;
        list.append(t);
    }
}

std::optional<QByteArray> projectValuesCsv(const ProjectData &d, QString *why)
{
    std::optional<Calibration> calibration = d.calibration;
    if (!calibration && d.axes)
        if (const std::optional<ChartAxes> axes = ChartAxes::make(*d.axes))
            calibration = Calibration::fromChartAxes(*axes);
    if (!calibration) {
        if (why)
            *why = projectText(
                QT_TRANSLATE_NOOP("qln::Project", "The project has no chart axes, so it has no chart values."));
        return std::nullopt;
    }
    PointListModel list;
    fillPointList(list, d);
    list.setCalibration(&*calibration);
    return chartValueFileBytes(*calibration, list, ChartValueFormat::Csv, QLocale::c());
}

QByteArray projectPointsText(const ProjectData &d)
{
    PointListModel list;
    fillPointList(list, d);
    return coordinateFileBytes(list, CoordinateFormat::SpaceDelimited);
}

} // namespace qln
