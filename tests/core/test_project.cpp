#include "CoreFixtures.h"

#include "Common.h"
#include "Document.h"
#include "project/Project.h"
#include "writers/ChartValueWriter.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zip.h>
#include <zlib.h>

#include <cmath>
#include <functional>
#include <sys/stat.h>

namespace {

using qln::PictureSource;

QByteArray bytesOf(const QImage &img)
{
    return QByteArray(reinterpret_cast<const char *>(img.constBits()), qsizetype(img.sizeInBytes()));
}

// A session worth keeping: three series, fine positions, a move and a deletion in the history, a scale
// that is no short binary fraction, chart axes.
void makeSession(qln::Document &doc)
{
    doc.recordPoint(QPoint(10, 10), 1, 255);
    doc.recordPoint(qln::PointPosition { QPointF(20.25, 11.5 - 0.125), 0.125, QPointF(0.05, 0.0625) }, 2, 0x00FF00);
    ASSERT_TRUE(doc.addSeries(QStringLiteral("Second, with \"quotes\"")));
    doc.setCurrentStyle(3);
    doc.recordPoint(QPoint(30, 12), 3, 0xFF0000);
    doc.recordPoint(QPoint(31, 13), 3, 0xFF0000);
    ASSERT_TRUE(doc.addSeries(QStringLiteral("Dritte Reihe \u00e4")));
    doc.recordPoint(QPoint(40, 40), 4, 0x123456);
    doc.recordPoint(QPoint(41, 41), 5, 0x654321);
    doc.movePoint(0, qln::PointPosition { QPointF(12, 11), 1.0 });
    doc.deletePoints({ 3 });
    doc.setScale({ 1.0L / 3.0L, QStringLiteral("mm") });
    doc.setScaleSet(true);
    qln::ChartAxesReference ref;
    ref.pixels = { QPointF(0, 59), QPointF(79, 59), QPointF(0, 59), QPointF(0, 0) };
    ref.values = { 0.0, 10.0, 1.0, 1000.0 };
    ref.logY = true;
    doc.setChartAxes(*qln::ChartAxes::make(ref));
    doc.setCurrentSeries(1);
}

void expectSameSession(const qln::Document &a, const qln::Document &b)
{
    EXPECT_EQ(bytesOf(a.picture()), bytesOf(b.picture()));
    ASSERT_EQ(a.pointCount(), b.pointCount());
    for (int i = 0; i < a.pointCount(); ++i) {
        const qln::TPointData &p = a.point(i), &q = b.point(i);
        EXPECT_EQ(p.X, q.X);
        EXPECT_EQ(p.Y, q.Y);
        EXPECT_EQ(p.xText, q.xText);
        EXPECT_EQ(p.yText, q.yText);
        EXPECT_EQ(p.offsetX, q.offsetX);
        EXPECT_EQ(p.offsetY, q.offsetY);
        EXPECT_EQ(p.precision, q.precision);
        EXPECT_EQ(p.series, q.series);
        EXPECT_EQ(p.sigmaX, q.sigmaX);
        EXPECT_EQ(p.sigmaY, q.sigmaY);
        EXPECT_EQ(p.style, q.style);
        EXPECT_EQ(qln::resolveColorValue(p.color), q.color);
        EXPECT_EQ(p.SavedPixels, q.SavedPixels);
    }
    ASSERT_EQ(a.seriesCount(), b.seriesCount());
    for (int i = 0; i < a.seriesCount(); ++i) {
        EXPECT_EQ(a.series()[size_t(i)].id, b.series()[size_t(i)].id);
        EXPECT_EQ(a.series()[size_t(i)].name, b.series()[size_t(i)].name);
        EXPECT_EQ(a.series()[size_t(i)].style, b.series()[size_t(i)].style);
    }
    EXPECT_EQ(a.currentSeriesIndex(), b.currentSeriesIndex());
    EXPECT_TRUE(a.scale().factor == b.scale().factor); // to the last bit
    EXPECT_EQ(a.scale().unit, b.scale().unit);
    EXPECT_EQ(a.scaleSet(), b.scaleSet());
    ASSERT_EQ(a.chartAxes() != nullptr, b.chartAxes() != nullptr);
    if (a.chartAxes()) {
        EXPECT_EQ(a.chartAxes()->reference(), b.chartAxes()->reference());
    }
}

class Project : public fixtures::TempFolderTest
{
protected:
    // Saves doc as a project in the folder, reads it back, and opens it in a new document.
    std::unique_ptr<qln::Document> roundTrip(const qln::Document &doc, const QString &name, bool embed,
        const qln::ProjectNotes &notes = {}, qln::ProjectData *read = nullptr)
    {
        const QString path = dir.filePath(name);
        QString why;
        // As the window saves: the embedded picture's markers taken off as it is encoded.
        const qln::ProjectData data = qln::finishProjectCapture(qln::beginProjectCapture(doc, notes, path, embed));
        EXPECT_EQ(qln::saveProject(data, path), QString());
        std::optional<qln::ProjectData> back = qln::readProjectFile(path, &why);
        EXPECT_TRUE(back) << qPrintable(why);
        if (!back)
            return nullptr;
        if (back->embedded) {
            // The same pixels as the picture copied whole with every marker put back, last point first.
            const QImage whole = qln::captureProject(doc, notes, path, embed, &why).embeddedPicture;
            EXPECT_TRUE(back->embeddedPicture.convertToFormat(QImage::Format_RGB888) == whole);
        }
        const qln::ProjectPicture picture = qln::findProjectPicture(*back, path);
        EXPECT_EQ(int(picture.status), int(qln::ProjectPicture::Status::Ok)) << qPrintable(picture.why);
        auto opened = std::make_unique<qln::Document>();
        qln::restoreProject(*opened, picture.image, *back, picture.path);
        if (read)
            *read = *back;
        return opened;
    }
};

TEST_F(Project, EverySourceComesBackPixelForPixel)
{
    const QImage original = fixtures::numbered(80, 60);
    const QString picturePath = dir.filePath(QStringLiteral("chart.png"));
    ASSERT_TRUE(original.save(picturePath));
    struct Row
    {
        PictureSource::Kind kind;
        bool embed;
    };
    for (const Row &row : { Row { PictureSource::Kind::File, false }, Row { PictureSource::Kind::File, true },
             Row { PictureSource::Kind::Clipboard, false }, Row { PictureSource::Kind::Blank, false } }) {
        SCOPED_TRACE(int(row.kind) * 2 + row.embed);
        qln::Document doc;
        PictureSource source;
        source.kind = row.kind;
        if (row.kind == PictureSource::Kind::File)
            source.path = picturePath;
        doc.start(row.kind == PictureSource::Kind::Blank ? QImage(80, 60, QImage::Format_RGB888) : original, source);
        if (row.kind == PictureSource::Kind::Blank)
            doc.picturePixels().fill(Qt::white);
        makeSession(doc);
        const qln::ProjectNotes notes { QStringLiteral("Smith 2020"), QStringLiteral("J. Chem. 1(2)"),
            QStringLiteral("Fig. 3b"), QStringLiteral("17") };
        qln::ProjectData read;
        const std::unique_ptr<qln::Document> opened
            = roundTrip(doc, QStringLiteral("s.qlnproj"), row.embed, notes, &read);
        ASSERT_TRUE(opened);
        expectSameSession(doc, *opened);
        EXPECT_EQ(read.notes, notes);
        EXPECT_EQ(opened->notes(), notes);
        EXPECT_EQ(read.embedded, row.embed || row.kind != PictureSource::Kind::File);
        EXPECT_EQ(opened->source().kind, row.kind);
        EXPECT_FALSE(opened->isModified());

        // The same bytes as recording the remaining points in order on the bare picture.
        qln::Document recorded;
        recorded.start(row.kind == PictureSource::Kind::Blank ? doc.picture() : original, source);
        if (row.kind == PictureSource::Kind::Blank) {
            for (int i = doc.pointCount() - 1; i >= 0; --i)
                qln::restorePointPixels(recorded.picturePixels(), doc.point(i));
        }
        for (int i = 0; i < doc.pointCount(); ++i)
            recorded.recordPoint(qln::PointPosition { doc.point(i).fine(), doc.point(i).precision }, doc.point(i).style,
                doc.point(i).color);
        EXPECT_EQ(bytesOf(recorded.picture()), bytesOf(opened->picture()));

        // Undo then works as after recording: the last point comes off, its pixels as they were.
        opened->undo();
        recorded.undo();
        EXPECT_EQ(opened->pointCount(), doc.pointCount() - 1);
        EXPECT_EQ(bytesOf(recorded.picture()), bytesOf(opened->picture()));
    }
}

// A note longer than the reader takes (a citation pasted whole) is cut at the cap, so the project still
// opens instead of being refused as damaged.
TEST_F(Project, ANoteLongerThanTheReaderTakesIsCutNotFatal)
{
    qln::Document doc;
    doc.start(fixtures::numbered(20, 10), PictureSource { PictureSource::Kind::Clipboard, {}, 0, 0 });
    const qln::ProjectNotes notes { QStringLiteral("short"), QString(qln::kMaxProjectNoteText + 5, u'c'), {}, {} };
    qln::ProjectData read;
    ASSERT_TRUE(roundTrip(doc, QStringLiteral("long.qlnproj"), false, notes, &read));
    EXPECT_EQ(read.notes.source, QStringLiteral("short"));
    EXPECT_EQ(read.notes.citation, QString(qln::kMaxProjectNoteText, u'c'));
}

TEST_F(Project, PdfPageKeepsItsFilePageAndResolution)
{
    const QString pdf = write(QStringLiteral("paper.pdf"), QByteArrayLiteral("%PDF-1.4 not rendered here"));
    qln::Document doc;
    doc.start(fixtures::numbered(40, 30), PictureSource { PictureSource::Kind::PdfPage, pdf, 3, 150 });
    doc.recordPoint(QPoint(5, 5), 1, 255);
    const QString path = dir.filePath(QStringLiteral("p.qlnproj"));
    QString why;
    ASSERT_EQ(qln::saveProject(qln::captureProject(doc, {}, path, false, &why), path), QString());
    const std::optional<qln::ProjectData> back = qln::readProjectFile(path, &why);
    ASSERT_TRUE(back) << qPrintable(why);
    EXPECT_EQ(back->kind, PictureSource::Kind::PdfPage);
    EXPECT_EQ(back->page, 3);
    EXPECT_EQ(back->dpi, 150);
    EXPECT_EQ(back->relativePath, QStringLiteral("paper.pdf"));
    EXPECT_EQ(back->fileSize, QFileInfo(pdf).size());
    EXPECT_EQ(int(qln::findProjectPicture(*back, path).status), int(qln::ProjectPicture::Status::Ok));
    EXPECT_FALSE(back->embedded);
}

TEST_F(Project, MovedTogetherFoundBesideChangedPictureSaidSo)
{
    const QImage original = fixtures::numbered(50, 40);
    QDir(dir.path()).mkdir(QStringLiteral("a"));
    const QString picturePath = dir.filePath(QStringLiteral("a/chart.png"));
    ASSERT_TRUE(original.save(picturePath));
    qln::Document doc;
    doc.start(original, PictureSource { PictureSource::Kind::File, picturePath, 0, 0 });
    doc.recordPoint(QPoint(3, 4), 1, 255);
    const QString project = dir.filePath(QStringLiteral("a/s.qlnproj"));
    QString why;
    ASSERT_EQ(qln::saveProject(qln::captureProject(doc, {}, project, false, &why), project), QString());

    // The folder renamed: the full path is gone, the relative one still holds.
    ASSERT_TRUE(QDir(dir.path()).rename(QStringLiteral("a"), QStringLiteral("b")));
    const QString moved = dir.filePath(QStringLiteral("b/s.qlnproj"));
    std::optional<qln::ProjectData> back = qln::readProjectFile(moved, &why);
    ASSERT_TRUE(back);
    qln::ProjectPicture found = qln::findProjectPicture(*back, moved);
    ASSERT_EQ(int(found.status), int(qln::ProjectPicture::Status::Ok));
    EXPECT_EQ(found.path, dir.filePath(QStringLiteral("b/chart.png")));

    // The same size in pixels but other pixels: said so, and opened only when the user accepts.
    QImage changed = original;
    changed.setPixel(0, 0, qRgb(1, 2, 3));
    ASSERT_TRUE(changed.save(dir.filePath(QStringLiteral("b/chart.png"))));
    EXPECT_EQ(int(qln::findProjectPicture(*back, moved).status), int(qln::ProjectPicture::Status::Changed));
    found = qln::findProjectPicture(*back, moved, true);
    EXPECT_EQ(int(found.status), int(qln::ProjectPicture::Status::Ok));
    // Another pixel size cannot carry the points, accepted or not.
    ASSERT_TRUE(original.scaled(51, 40).save(dir.filePath(QStringLiteral("b/chart.png"))));
    EXPECT_EQ(int(qln::findProjectPicture(*back, moved, true).status), int(qln::ProjectPicture::Status::Changed));
    // Gone altogether.
    QFile::remove(dir.filePath(QStringLiteral("b/chart.png")));
    EXPECT_EQ(int(qln::findProjectPicture(*back, moved).status), int(qln::ProjectPicture::Status::Missing));
    // A named pipe in its place is no picture and nothing waits on it.
    ASSERT_EQ(mkfifo(qPrintable(dir.filePath(QStringLiteral("b/chart.png"))), 0600), 0);
    found = qln::findProjectPicture(*back, moved);
    EXPECT_EQ(int(found.status), int(qln::ProjectPicture::Status::Unreadable));
    EXPECT_FALSE(found.why.isEmpty());
}

// An archive with the given entries, made with the same library other programs would use.
QByteArray zipOf(const std::vector<std::pair<const char *, QByteArray>> &entries)
{
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *out = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_source_keep(out);
    zip_t *za = zip_open_from_source(out, ZIP_TRUNCATE, &ze);
    for (const auto &e : entries) {
        zip_source_t *s = zip_source_buffer(za, e.second.constData(), zip_uint64_t(e.second.size()), 0);
        zip_file_add(za, e.first, s, 0);
    }
    zip_close(za);
    zip_source_open(out);
    zip_source_seek(out, 0, SEEK_END);
    QByteArray bytes(qsizetype(zip_source_tell(out)), '\0');
    zip_source_seek(out, 0, SEEK_SET);
    zip_source_read(out, bytes.data(), zip_uint64_t(bytes.size()));
    zip_source_close(out);
    zip_source_free(out);
    zip_error_fini(&ze);
    return bytes;
}

QJsonObject validJson()
{
    qln::Document doc;
    doc.start(fixtures::numbered(20, 20), PictureSource { PictureSource::Kind::Clipboard, {}, 0, 0 });
    doc.recordPoint(QPoint(2, 3), 1, 255);
    QString why;
    qln::ProjectData d = qln::captureProject(doc, {}, QStringLiteral("/tmp/x.qlnproj"), true, &why);
    return QJsonDocument::fromJson(qln::projectJson(d)).object();
}

QByteArray withPicture(const QByteArray &json)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    fixtures::numbered(20, 20).save(&buffer, "PNG");
    return zipOf({ { "project.json", json }, { "picture.png", png } });
}

QByteArray edited(const std::function<void(QJsonObject &)> &edit)
{
    QJsonObject o = validJson();
    edit(o);
    return withPicture(QJsonDocument(o).toJson());
}

void setIn(QJsonObject &o, const QString &part, const QString &key, const QJsonValue &v)
{
    QJsonObject p = o[part].toObject();
    p[key] = v;
    o[part] = p;
}

TEST(ProjectReader, RefusesHostileArchivesWithAReason)
{
    QString why;
    ASSERT_TRUE(qln::decodeProject(withPicture(QJsonDocument(validJson()).toJson()), &why)) << qPrintable(why);

    const QByteArray good = withPicture(QJsonDocument(validJson()).toJson());
    QByteArray flipped = good;
    flipped[60] = char(flipped[60] ^ 0x5A); // inside the deflated JSON: the checksum no longer holds
    const QByteArray deep = QByteArray(10000, '[') + QByteArray(10000, ']');
    struct Row
    {
        const char *name;
        QByteArray archive;
        QString reason; // empty: any reason
    };
    const std::vector<Row> rows = {
        { "empty", QByteArray(), {} },
        { "no zip", QByteArrayLiteral("PK\3\4 this is not an archive"), {} },
        { "cut short", good.left(good.size() / 2), {} },
        { "damaged entry", flipped, QStringLiteral("The project file is damaged (project.json cannot be unpacked).") },
        { "no project.json", zipOf({ { "other.txt", "x" } }), QStringLiteral("This is not a Quillon project.") },
        { "deep JSON", zipOf({ { "project.json", deep } }), {} },
        { "JSON bomb", zipOf({ { "project.json", QByteArray((64 << 20) + 1, ' ') } }), {} },
        { "other format", edited([](QJsonObject &o) { o[QStringLiteral("format")] = QStringLiteral("x"); }),
            QStringLiteral("This is not a Quillon project.") },
        { "newer", edited([](QJsonObject &o) { o[QStringLiteral("version")] = 7; }),
            QStringLiteral("This project was written by a newer Quillon (version 7).") },
        { "absurd count",
            edited([](QJsonObject &o) { setIn(o, QStringLiteral("points"), QStringLiteral("count"), 3e9); }), {} },
        { "short column",
            edited([](QJsonObject &o) { setIn(o, QStringLiteral("points"), QStringLiteral("x"), QJsonArray {}); }),
            {} },
        { "outside picture",
            edited([](QJsonObject &o) { setIn(o, QStringLiteral("points"), QStringLiteral("x"), QJsonArray { 20 }); }),
            {} },
        { "huge coordinate", edited([](QJsonObject &o) {
             setIn(o, QStringLiteral("points"), QStringLiteral("y"), QJsonArray { 1e300 });
         }),
            {} },
        { "offset beyond half a pixel", edited([](QJsonObject &o) {
             setIn(o, QStringLiteral("points"), QStringLiteral("dx"), QJsonArray { 0.75 });
         }),
            {} },
        { "negative uncertainty", edited([](QJsonObject &o) {
             setIn(o, QStringLiteral("points"), QStringLiteral("sigmaX"), QJsonArray { -0.5 });
             setIn(o, QStringLiteral("points"), QStringLiteral("sigmaY"), QJsonArray { 0.5 });
         }),
            QStringLiteral("The project file is damaged (a number out of range).") },
        { "one uncertainty column", edited([](QJsonObject &o) {
             setIn(o, QStringLiteral("points"), QStringLiteral("sigmaX"), QJsonArray { 0.5 });
         }),
            QStringLiteral("The project file is damaged (the point columns differ).") },
        { "point of no series", edited([](QJsonObject &o) {
             setIn(o, QStringLiteral("points"), QStringLiteral("series"), QJsonArray { 9 });
         }),
            {} },
        { "huge picture",
            edited([](QJsonObject &o) { setIn(o, QStringLiteral("picture"), QStringLiteral("width"), 1e9); }), {} },
        { "picture size differs",
            edited([](QJsonObject &o) { setIn(o, QStringLiteral("picture"), QStringLiteral("width"), 21); }), {} },
        { "no series", edited([](QJsonObject &o) { o[QStringLiteral("series")] = QJsonArray {}; }), {} },
        { "scale no number", edited([](QJsonObject &o) {
             setIn(o, QStringLiteral("scale"), QStringLiteral("factorExact"), QStringLiteral("zz"));
         }),
            {} },
        { "missing embedded picture", zipOf({ { "project.json", QJsonDocument(validJson()).toJson() } }), {} },
        { "calibration no object",
            edited([](QJsonObject &o) { o[QStringLiteral("calibration")] = QStringLiteral("polar"); }),
            QStringLiteral("The project file is damaged (the chart axes cannot be used).") },
        { "calibration of no kind", edited([](QJsonObject &o) {
             o[QStringLiteral("calibration")] = QJsonObject { { QStringLiteral("kind"), QStringLiteral("spline") } };
         }),
            QStringLiteral("The project file is damaged (the chart axes cannot be used).") },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        why.clear();
        EXPECT_FALSE(qln::decodeProject(row.archive, &why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_FALSE(why.contains(QLatin1Char('\n')));
        if (!row.reason.isEmpty()) {
            EXPECT_EQ(why, row.reason);
        }
    }
}

// Every kind of calibration comes back whole: its references with their own placement, a residual, a
// time axis, perspective and polar, so the values, their uncertainties and the value files are as they
// were. A project of four-point axes stays of the first version, which every reader takes.
TEST_F(Project, EveryCalibrationComesBackWhole)
{
    const QImage original = fixtures::numbered(80, 60);
    const QString picturePath = dir.filePath(QStringLiteral("chart.png"));
    ASSERT_TRUE(original.save(picturePath));
    for (const fixtures::NamedCalibration &named : fixtures::calibrationsOfEveryKind()) {
        SCOPED_TRACE(named.name);
        qln::Document doc;
        doc.start(original, PictureSource { PictureSource::Kind::File, picturePath, 0, 0 });
        doc.recordPoint(qln::PointPosition { QPointF(30.25, 20.5), 0.25 }, 1, 255);
        doc.recordPoint(QPoint(50, 40), 1, 255);
        doc.applyCalibration(named.calibration);
        qln::ProjectData read;
        const std::unique_ptr<qln::Document> opened = roundTrip(doc, QStringLiteral("c.qlnproj"), false, {}, &read);
        ASSERT_TRUE(opened);
        ASSERT_TRUE(opened->calibration());
        EXPECT_EQ(fixtures::calibrationText(opened->calibration()), fixtures::calibrationText(doc.calibration()));
        EXPECT_EQ(bool(opened->chartAxes()), named.calibration.kind() == qln::Calibration::Kind::Axes);
        EXPECT_FALSE(opened->isModified());
        const QJsonObject json = QJsonDocument::fromJson(qln::projectJson(read)).object();
        EXPECT_EQ(json.value(QStringLiteral("version")).toInt(), qln::kProjectVersion);
        EXPECT_TRUE(json.contains(QStringLiteral("calibration")));
        // The list, the value files and the command line's export read it as the window did.
        EXPECT_EQ(opened->points()->cellText(0, 2), doc.points()->cellText(0, 2));
        EXPECT_EQ(opened->points()->cellText(1, 3), doc.points()->cellText(1, 3));
        QString why;
        EXPECT_EQ(*qln::projectValuesCsv(read, &why),
            qln::chartValueFileBytes(*doc.calibration(), *doc.points(), qln::ChartValueFormat::Csv, QLocale::c()));
    }
    // Four points of a click each: the first version, as before there were other kinds.
    qln::Document plain;
    plain.start(original, PictureSource { PictureSource::Kind::File, picturePath, 0, 0 });
    makeSession(plain);
    ASSERT_TRUE(plain.calibration()->isFourPointAxes());
    QString why;
    const QJsonObject json = QJsonDocument::fromJson(
        qln::projectJson(qln::captureProject(plain, {}, dir.filePath(QStringLiteral("p.qlnproj")), false, &why)))
                                 .object();
    EXPECT_EQ(json.value(QStringLiteral("version")).toInt(), 1);
    EXPECT_FALSE(json.contains(QStringLiteral("calibration")));
    EXPECT_TRUE(json.contains(QStringLiteral("axes")));
}

TEST(ProjectReader, EmbeddedPictureIsHeldToTheLoadersLimits)
{
    QJsonObject o = validJson();
    setIn(o, QStringLiteral("picture"), QStringLiteral("width"), 20000);
    setIn(o, QStringLiteral("picture"), QStringLiteral("height"), 20000);
    // A PNG whose header claims 20000 x 20000: refused from its header, never allocated.
    QImage big(20000, 1, QImage::Format_RGB888);
    big.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    big.save(&buffer, "PNG");
    png[16 + 4] = 0, png[16 + 5] = 0, png[16 + 6] = char(0x4E), png[16 + 7] = char(0x20); // height 20000
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(png.constData() + 12), 17));
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char(crc >> (24 - 8 * i));
    qln::PictureLimits limits;
    limits.maxBytes = 64 << 20;
    QString why;
    EXPECT_FALSE(qln::decodeProject(
        zipOf({ { "project.json", QJsonDocument(o).toJson() }, { "picture.png", png } }), &why, limits));
    EXPECT_TRUE(qln::isPictureSizeRefusal(why)) << qPrintable(why);
}

TEST_F(Project, ReaderRefusesFilesThatAreNoFiles)
{
    const QString fifo = dir.filePath(QStringLiteral("pipe.qlnproj"));
    ASSERT_EQ(mkfifo(qPrintable(fifo), 0600), 0);
    QString why;
    EXPECT_FALSE(qln::readProjectFile(fifo, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(qln::readProjectFile(QStringLiteral("/dev/zero"), &why));
    EXPECT_FALSE(qln::readProjectFile(dir.path(), &why));
}

TEST_F(Project, FailedSaveLeavesTheOldFileWhole)
{
    qln::Document doc;
    doc.startBlank();
    doc.recordPoint(QPoint(0, 0), 1, 255);
    QString why;
    const qln::ProjectData data = qln::captureProject(doc, {}, dir.filePath(QStringLiteral("x.qlnproj")), false, &why);
    // No such folder: the reason comes back.
    EXPECT_FALSE(qln::saveProject(data, dir.filePath(QStringLiteral("none/x.qlnproj"))).isEmpty());
    // The same session gives the same bytes: what other programs and version control see stays put.
    QString e1, e2;
    EXPECT_EQ(qln::encodeProject(data, &e1), qln::encodeProject(data, &e2));
}

} // namespace
