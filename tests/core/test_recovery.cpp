// The recovery file: a document rebuilt from it is the same pixel for pixel, with every point's style
// and colour, the scale and the axes; damaged files are refused; a running copy's file is never offered.
#include "Common.h"
#include "CoreFixtures.h"
#include "Document.h"
#include "recovery/Recovery.h"
#include "recovery/RecoveryKeeper.h"
#include "recovery/RecoveryStore.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace qln;

namespace {

QImage numbered(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            setColorAt(img, x, y, ColorValue(x * 7 + 1000 * y));
    return img;
}

// Overlapping markers in several styles and colours, a scale and axes.
void work(Document &doc)
{
    const struct
    {
        int x, y, style;
        ColorValue color;
    } points[] = { { 5, 5, 1, 0x0000FF }, { 6, 6, 3, 0x00FF00 }, { 0, 0, 7, 0x123456 }, { 39, 29, 5, 0xFFFFFF },
        { 7, 5, 0, 0x000000 }, { 20, 10, 2, 0xABCDEF } };
    for (const auto &p : points) {
        // The last one a snapped centre, with its standard error.
        if (&p == &points[5])
            doc.recordPoint(PointPosition { QPointF(p.x + 0.25, p.y), 0.01, QPointF(0.05, 0.0625) }, p.style, p.color);
        else
            doc.recordPoint(QPoint(p.x, p.y), p.style, p.color);
    }
    doc.setScale({ 1.0L / 3.0L, QStringLiteral("Millimeters") });
    doc.setScaleSet(true);
    ChartAxesReference ref;
    ref.pixels = { QPointF(2, 28), QPointF(38, 28), QPointF(2, 28), QPointF(2, 1) };
    ref.values = { 1, 1000, 0.5, 2.5 };
    ref.logX = true;
    doc.setChartAxes(*ChartAxes::make(ref));
    doc.setPictureFileName(QStringLiteral("/pictures/chart.bmp"));
    doc.setCoordinateFileName(QStringLiteral("/pictures/chart.txt"));
    doc.setNotes({ QStringLiteral("J. Hydrol. 12"), QStringLiteral("Smith, A.\nLine two"), QStringLiteral("3b"),
        QStringLiteral("17") });
    doc.setProjectFileName(QStringLiteral("/pictures/chart.qlnproj"));
}

void expectSame(const Document &a, const Document &b)
{
    EXPECT_EQ(a.picture(), b.picture()) << "the picture must be rebuilt pixel for pixel";
    ASSERT_EQ(a.pointCount(), b.pointCount());
    for (int i = 0; i < a.pointCount(); ++i) {
        const TPointData &p = a.point(i), &q = b.point(i);
        EXPECT_EQ(std::tie(p.X, p.Y, p.xText, p.yText, p.style, p.color, p.savedMask, p.sigmaX, p.sigmaY),
            std::tie(q.X, q.Y, q.xText, q.yText, q.style, q.color, q.savedMask, q.sigmaX, q.sigmaY))
            << "point " << i;
        EXPECT_EQ(p.SavedPixels, q.SavedPixels) << "undo after the restore must give back the same pixels";
    }
    EXPECT_EQ(std::memcmp(&a.scale().factor, &b.scale().factor, 10), 0) << "the scale to the last bit";
    EXPECT_EQ(a.scale().unit, b.scale().unit);
    EXPECT_EQ(a.scaleSet(), b.scaleSet());
    ASSERT_EQ(bool(a.chartAxes()), bool(b.chartAxes()));
    if (a.chartAxes()) {
        EXPECT_EQ(a.chartAxes()->reference(), b.chartAxes()->reference());
    }
    EXPECT_EQ(a.source(), b.source());
    EXPECT_EQ(a.pictureFileName(), b.pictureFileName());
    EXPECT_EQ(a.coordinateFileName(), b.coordinateFileName());
    EXPECT_EQ(a.notes(), b.notes());
    EXPECT_EQ(a.projectFileName(), b.projectFileName());
    EXPECT_TRUE(b.isModified()) << "what comes back is still unsaved";
}

// The picture the points go back on: the kept pixels, or the picture file again.
RecoveredPicture pictureOf(const RecoveryData &d, const QByteArray &pixels)
{
    if (d.source.kind == PictureSource::Kind::File)
        return recoverPicture(d, QString());
    QBuffer buffer;
    buffer.setData(pixels);
    buffer.open(QIODevice::ReadOnly);
    return readRecoveryPixels(buffer, d);
}

std::unique_ptr<Document> rebuilt(const QByteArray &bytes, const QByteArray &pixels, QString *whyNot = nullptr)
{
    auto made = std::make_unique<Document>();
    Document &doc = *made;
    QString why;
    const std::optional<RecoveryData> d = decodeRecovery(bytes, &why);
    EXPECT_TRUE(d.has_value()) << why.toStdString();
    if (!d)
        return made;
    EXPECT_FALSE(d->damaged);
    RecoveredPicture picture = pictureOf(*d, pixels);
    if (whyNot)
        *whyNot = picture.whyNot;
    if (!picture.image.isNull())
        restoreDocument(doc, std::move(picture.image), *d);
    return made;
}

bool samePoint(const RecoveredPoint &a, const RecoveredPoint &b)
{
    return std::tie(a.x, a.y, a.xText, a.yText, a.style, a.color, a.offsetX, a.offsetY, a.precision, a.series, a.sigmaX,
               a.sigmaY)
        == std::tie(b.x, b.y, b.xText, b.yText, b.style, b.color, b.offsetX, b.offsetY, b.precision, b.series, b.sigmaX,
            b.sigmaY);
}

// A pasted picture with points in several styles, encoded.
struct Encoded
{
    RecoveryData captured;
    QByteArray bytes;
    QByteArray pixels;
};

Encoded pastedWithPoints()
{
    Document doc;
    PictureSource source;
    source.kind = PictureSource::Kind::Clipboard;
    doc.start(numbered(40, 30), source);
    work(doc);
    RecoveryPixels cache;
    Encoded e;
    e.captured = captureRecovery(doc, cache);
    e.bytes = encodeRecovery(e.captured);
    e.pixels = encodeRecoveryPixels(e.captured);
    return e;
}

// The project's name and the notes as the fourth layout writes them after the calibration, as
// QDataStream writes them: taken out again, they give a file of the layouts before.
QByteArray notesBlock(const RecoveryData &d)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << d.projectFileName << d.notes.source << d.notes.citation << d.notes.figure << d.notes.page;
    return bytes;
}

// The file in the fourth layout: each point without its placement uncertainty, its last 16 bytes.
QByteArray fourthLayout(const Encoded &e)
{
    const size_t count = e.captured.points.size();
    RecoveryData fewer = e.captured;
    fewer.points.pop_back();
    const qsizetype pointBytes = e.bytes.size() - encodeRecovery(fewer).size();
    const qsizetype pointsAt = e.bytes.size() - 7 - qsizetype(count) * pointBytes; // before "END" with its length
    QByteArray fourth = e.bytes.left(pointsAt);
    for (size_t i = 0; i < count; ++i)
        fourth += e.bytes.mid(pointsAt + qsizetype(i) * pointBytes, pointBytes - 16);
    fourth += e.bytes.right(7);
    fourth.replace(0, 13, QByteArrayLiteral("QLNRECOVERY4\n"));
    return fourth;
}

// The points as a layout without their placement uncertainty gives them back.
bool samePointsWithoutSigma(const std::vector<RecoveredPoint> &read, const std::vector<RecoveredPoint> &written)
{
    if (read.size() != written.size())
        return false;
    for (size_t i = 0; i < read.size(); ++i) {
        RecoveredPoint p = written[i];
        p.sigmaX = p.sigmaY = -1.0f;
        if (!samePoint(read[i], p))
            return false;
    }
    return true;
}

qsizetype firstDifference(const QByteArray &a, const QByteArray &b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

// Runs the event loop until pred holds or ms have passed.
template <typename Pred> bool waitFor(Pred pred, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace

TEST(Recovery, PastedPictureAndBlankPageComeBackPixelForPixel)
{
    for (const PictureSource::Kind kind : { PictureSource::Kind::Clipboard, PictureSource::Kind::Blank }) {
        Document doc;
        PictureSource source;
        source.kind = kind;
        doc.start(kind == PictureSource::Kind::Blank ? QImage() : numbered(40, 30), source);
        if (kind == PictureSource::Kind::Blank) {
            doc.setBlankPageSize(QSize(40, 30));
            doc.startBlank();
        }
        work(doc);
        RecoveryPixels cache;
        const RecoveryData captured = captureRecovery(doc, cache);
        const QByteArray bytes = encodeRecovery(captured);
        EXPECT_LT(bytes.size(), 1000) << "the pixels go to a file of their own, written once";
        expectSame(doc, *rebuilt(bytes, encodeRecoveryPixels(captured)));
        EXPECT_EQ(decodeRecovery(bytes)->pictureName(),
            kind == PictureSource::Kind::Blank ? QStringLiteral("the blank page")
                                               : QStringLiteral("the pasted picture"));
    }
}

// The calibration comes back whole, whatever its kind: references with their own placement, time axes,
// perspective and polar; a damaged one refuses the file. A file of the layout before still reads, with its
// four-point axes.
TEST(Recovery, EveryCalibrationComesBackWhole)
{
    for (const fixtures::NamedCalibration &named : fixtures::calibrationsOfEveryKind()) {
        SCOPED_TRACE(named.name);
        Document doc;
        doc.start(numbered(80, 60), PictureSource { PictureSource::Kind::Clipboard, {}, 0, 0 });
        doc.recordPoint(PointPosition { QPointF(30.25, 20.5), 0.25 }, 1, 255);
        doc.applyCalibration(named.calibration);
        RecoveryPixels cache;
        const RecoveryData captured = captureRecovery(doc, cache);
        const QByteArray bytes = encodeRecovery(captured);
        const std::unique_ptr<Document> back = rebuilt(bytes, encodeRecoveryPixels(captured));
        ASSERT_TRUE(back->calibration());
        EXPECT_EQ(fixtures::calibrationText(back->calibration()), fixtures::calibrationText(doc.calibration()));
        EXPECT_EQ(back->points()->cellText(0, 2), doc.points()->cellText(0, 2));
        EXPECT_EQ(back->points()->cellText(0, 3), doc.points()->cellText(0, 3));

        // A calibration of the right length that is damaged, or longer than any, refuses the file. Its
        // length stands where the file without it first differs.
        RecoveryData without = captured;
        without.calibration.reset();
        const qsizetype lengthAt = firstDifference(bytes, encodeRecovery(without));
        const qsizetype kind = bytes.indexOf("\"kind\":\"", lengthAt);
        ASSERT_GT(kind, lengthAt);
        QByteArray damaged = bytes;
        damaged[kind + 9] = 'z';
        QString why;
        EXPECT_FALSE(decodeRecovery(damaged, &why));
        EXPECT_EQ(why, QStringLiteral("a calibration out of range"));
        QByteArray longer = bytes;
        longer.replace(lengthAt, 4, QByteArray::fromHex("00010001"));
        EXPECT_FALSE(decodeRecovery(longer, &why));
        EXPECT_EQ(why, QStringLiteral("a calibration out of range"));
    }
    // Four-point axes need no calibration of their own: the file before this layout, without its length.
    const Encoded e = pastedWithPoints();
    ASSERT_FALSE(e.captured.calibration);
    RecoveryData with = e.captured;
    with.calibration = fixtures::calibrationsOfEveryKind().back().calibration;
    const QByteArray withBytes = encodeRecovery(with);
    const qsizetype lengthAt = firstDifference(e.bytes, withBytes);
    ASSERT_EQ(e.bytes.mid(lengthAt, 4), QByteArray(4, char(0xFF)));
    QByteArray second = fourthLayout(e);
    second = second.left(lengthAt) + second.mid(lengthAt + 4);
    const QByteArray notes = notesBlock(e.captured);
    ASSERT_EQ(second.mid(lengthAt, notes.size()), notes);
    second.remove(lengthAt, notes.size());
    second.replace(0, 13, QByteArrayLiteral("QLNRECOVERY2\n"));
    const std::optional<RecoveryData> old = decodeRecovery(second);
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->damaged);
    EXPECT_FALSE(old->calibration);
    ASSERT_TRUE(old->axes);
    EXPECT_EQ(*old->axes, *e.captured.axes);
    EXPECT_TRUE(samePointsWithoutSigma(old->points, e.captured.points));
}

// Files written before each point's placement uncertainty, and before the notes and the project, were
// kept still bring their points back.
TEST(Recovery, TheLayoutBeforeNotesIsStillRead)
{
    const Encoded e = pastedWithPoints();
    EXPECT_EQ(e.captured.points.back().sigmaX, 0.05f) << "the snapped point's own, in this layout";
    const std::optional<RecoveryData> fourth = decodeRecovery(fourthLayout(e));
    ASSERT_TRUE(fourth);
    EXPECT_FALSE(fourth->damaged);
    EXPECT_TRUE(samePointsWithoutSigma(fourth->points, e.captured.points));
    const QByteArray added = notesBlock(e.captured);
    QByteArray older = fourthLayout(e);
    const qsizetype at = older.indexOf(added);
    ASSERT_GT(at, 0);
    older.remove(at, added.size());
    ASSERT_TRUE(older.startsWith("QLNRECOVERY4\n"));
    older[11] = '3';
    QString why;
    const std::optional<RecoveryData> d = decodeRecovery(older, &why);
    ASSERT_TRUE(d.has_value()) << qPrintable(why);
    EXPECT_FALSE(d->damaged);
    ASSERT_EQ(d->points.size(), e.captured.points.size());
    EXPECT_TRUE(samePointsWithoutSigma(d->points, e.captured.points));
    EXPECT_EQ(d->series.size(), e.captured.series.size());
    EXPECT_TRUE(d->notes.isEmpty());
    EXPECT_TRUE(d->projectFileName.isEmpty());
}

TEST(Recovery, PictureFileIsUsedOnlyWhileItIsTheSameFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.bmp"));
    ASSERT_TRUE(numbered(40, 30).save(path, "BMP"));
    Document doc;
    PictureSource source;
    source.kind = PictureSource::Kind::File;
    source.path = path;
    doc.start(QImage(path).convertToFormat(QImage::Format_RGB888), source);
    work(doc);
    RecoveryPixels cache;
    const QByteArray bytes = encodeRecovery(captureRecovery(doc, cache));
    EXPECT_TRUE(cache.compressed.isEmpty()) << "a picture file is named, not copied";
    EXPECT_EQ(decodeRecovery(bytes)->pictureName(), QStringLiteral("chart.bmp"));
    expectSame(doc, *rebuilt(bytes, QByteArray()));

    // Changed (a later modification time), then gone: the reason names the file.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    f.close();
    QString why;
    EXPECT_EQ(rebuilt(bytes, QByteArray(), &why)->pointCount(), 0);
    EXPECT_EQ(why, path + QStringLiteral(" has changed since"));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(rebuilt(bytes, QByteArray(), &why)->pointCount(), 0);
    EXPECT_EQ(why, path + QStringLiteral(" is gone"));
}

TEST(Recovery, CutFilesGiveTheWholePointsBeforeTheCut)
{
    const Encoded e = pastedWithPoints();
    // Cut anywhere: a cut header gives nothing; a cut after it gives exactly the points before the cut,
    // never a point made up of two.
    size_t lastCount = 0;
    bool someNone = false, somePart = false;
    for (qsizetype n = 0; n < e.bytes.size(); ++n) {
        SCOPED_TRACE(n);
        const std::optional<RecoveryData> d = decodeRecovery(e.bytes.left(n));
        if (!d) {
            EXPECT_EQ(lastCount, 0u) << "a longer cut never gives less";
            someNone = true;
            continue;
        }
        EXPECT_TRUE(d->damaged);
        EXPECT_EQ(d->recordedPoints, 6u);
        ASSERT_LE(d->points.size(), e.captured.points.size());
        EXPECT_GE(d->points.size(), lastCount);
        for (size_t i = 0; i < d->points.size(); ++i)
            EXPECT_TRUE(samePoint(d->points[i], e.captured.points[i])) << "point " << i;
        somePart = somePart || (d->points.size() > 0 && d->points.size() < 6);
        lastCount = d->points.size();
    }
    EXPECT_TRUE(someNone && somePart);
    EXPECT_EQ(lastCount, 6u) << "cut inside the end mark: every point is whole";
    EXPECT_TRUE(decodeRecovery(e.bytes + "x")->damaged);
    EXPECT_FALSE(decodeRecovery(e.bytes)->damaged);
    QByteArray wrongMagic = e.bytes;
    wrongMagic[0] = 'X';
    EXPECT_FALSE(decodeRecovery(wrongMagic).has_value());
    EXPECT_FALSE(decodeRecovery(QByteArray()).has_value());
}

// Every field is checked before it is used: fields of the header refuse the file, a point out of range
// ends the points there.
TEST(Recovery, FieldsOutOfRangeAreRefusedBeforeUse)
{
    const Encoded e = pastedWithPoints();
    // The scale's exponent, found as the bytes that differ between two scales of the same mantissa.
    RecoveryData quarter = e.captured, four = e.captured;
    quarter.scale.factor = 0.25L;
    four.scale.factor = 4.0L;
    const QByteArray a = encodeRecovery(quarter), b = encodeRecovery(four);
    ASSERT_EQ(a.size(), b.size());
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            first = first < 0 ? i : first;
            last = i;
        }
    ASSERT_GE(first, 0);
    ASSERT_LE(last - first, 3);
    const qsizetype exponentAt = last - 3;
    const auto withExponent = [&](quint32 v) {
        QByteArray bytes = a;
        for (int k = 0; k < 4; ++k)
            bytes[exponentAt + k] = char(v >> (24 - 8 * k));
        return bytes;
    };
    EXPECT_DOUBLE_EQ(double(decodeRecovery(withExponent(quint32(-1)))->scale.factor), 0.25);

    const auto changed = [&](const std::function<void(RecoveryData &)> &change) {
        RecoveryData d = e.captured;
        change(d);
        return encodeRecovery(d);
    };
    const struct
    {
        const char *what;
        QByteArray bytes;
    } refused[] = {
        { "exponent INT_MIN", withExponent(0x80000000u) },
        { "exponent INT_MAX", withExponent(0x7FFFFFFFu) },
        { "exponent past long double", withExponent(quint32(LDBL_MAX_EXP + 1)) },
        { "source kind", changed([](RecoveryData &d) { d.source.kind = PictureSource::Kind(9); }) },
        { "width 0", changed([](RecoveryData &d) { d.width = 0; }) },
        { "height negative", changed([](RecoveryData &d) { d.height = INT32_MIN; }) },
        { "width past the side limit", changed([](RecoveryData &d) { d.width = kMaxPictureSide + 1; }) },
        { "page", changed([](RecoveryData &d) { d.source.page = -1; }) },
        { "file size", changed([](RecoveryData &d) { d.fileSize = -1; }) },
        { "digest", changed([](RecoveryData &d) { d.pixelsDigest = "short"; }) },
        { "scale zero", changed([](RecoveryData &d) { d.scale.factor = 0; }) },
        { "scale negative", changed([](RecoveryData &d) { d.scale.factor = -2; }) },
        { "scale infinite", changed([](RecoveryData &d) { d.scale.factor = HUGE_VALL; }) },
        { "axes pixel NaN", changed([](RecoveryData &d) { d.axes->pixels[1].setX(std::nan("")); }) },
        { "axes pixel infinite", changed([](RecoveryData &d) { d.axes->pixels[2].setY(HUGE_VAL); }) },
        { "unit too long", changed([](RecoveryData &d) { d.scale.unit = QString(kMaxRecoveryText + 1, u'u'); }) },
        { "series style", changed([](RecoveryData &d) { d.series[0].style = kMarkerStyleCount; }) },
        { "series twice", changed([](RecoveryData &d) { d.series.push_back(d.series[0]); }) },
        { "series without a name", changed([](RecoveryData &d) { d.series[0].name = QStringLiteral("  "); }) },
        { "project name too long",
            changed([](RecoveryData &d) { d.projectFileName = QString(kMaxRecoveryText + 1, u'p'); }) },
        { "a note longer than a project keeps",
            changed([](RecoveryData &d) { d.notes.figure = QString((1 << 20) + 1, u'n'); }) },
    };
    for (const auto &row : refused)
        EXPECT_FALSE(decodeRecovery(row.bytes).has_value()) << row.what;

    const struct
    {
        const char *what;
        std::function<void(RecoveredPoint &)> change;
    } badPoints[] = {
        { "style negative", [](RecoveredPoint &p) { p.style = -1; } },
        { "style past the last", [](RecoveredPoint &p) { p.style = kMarkerStyleCount; } },
        { "colour beyond 24 bits", [](RecoveredPoint &p) { p.color = ColorValue(0x01000000); } },
        { "a series the file does not have", [](RecoveredPoint &p) { p.series = 77; } },
        { "an offset beyond its pixel", [](RecoveredPoint &p) { p.offsetX = 0.75; } },
        { "precision no number", [](RecoveredPoint &p) { p.precision = std::nan(""); } },
        { "precision zero", [](RecoveredPoint &p) { p.precision = 0; } },
        { "a negative uncertainty", [](RecoveredPoint &p) { p.sigmaX = -0.5f; } },
        { "an uncertainty no number", [](RecoveredPoint &p) { p.sigmaY = std::nanf(""); } },
    };
    for (const auto &row : badPoints) {
        RecoveryData d = e.captured;
        row.change(d.points[3]);
        const std::optional<RecoveryData> back = decodeRecovery(encodeRecovery(d));
        ASSERT_TRUE(back.has_value()) << row.what;
        EXPECT_TRUE(back->damaged) << row.what;
        EXPECT_EQ(back->points.size(), 3u) << row.what << ": the points before it stay";
    }
    // More points claimed than any file holds is refused before anything is reserved for them.
    RecoveryData fewer = e.captured;
    fewer.points.pop_back();
    const qsizetype pointBytes = e.bytes.size() - encodeRecovery(fewer).size();
    QByteArray many = e.bytes;
    const qsizetype countAt = many.size() - 6 * pointBytes - 7 - 4; // the count, six points, "END" with its length
    for (int k = 0; k < 4; ++k)
        many[countAt + k] = char(0xFF);
    EXPECT_FALSE(decodeRecovery(many).has_value());
}

TEST(Recovery, KeptPixelsAreCheckedAsTheyAreRead)
{
    const Encoded e = pastedWithPoints();
    const auto read = [&](const QByteArray &pixels, const RecoveryData &d, const PictureLimits &limits) {
        QBuffer buffer;
        buffer.setData(pixels);
        buffer.open(QIODevice::ReadOnly);
        return readRecoveryPixels(buffer, d, limits);
    };
    const PictureLimits plenty = systemPictureLimits();
    EXPECT_EQ(read(e.pixels, e.captured, plenty).image, numbered(40, 30));
    RecoveryData wider = e.captured;
    wider.width = 41;
    QByteArray flipped = e.pixels;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 1);
    QByteArray wrongMagic = e.pixels;
    wrongMagic[2] = 'x';
    const struct
    {
        const char *what;
        QByteArray pixels;
        const RecoveryData &data;
    } damaged[] = { { "another size", e.pixels, wider }, { "cut", e.pixels.left(e.pixels.size() - 3), e.captured },
        { "one byte more", e.pixels + "x", e.captured }, { "a bit flipped", flipped, e.captured },
        { "no pixels", QByteArray(), e.captured }, { "not a pixels file", wrongMagic, e.captured } };
    for (const auto &row : damaged) {
        const RecoveredPicture r = read(row.pixels, row.data, plenty);
        EXPECT_TRUE(r.image.isNull()) << row.what;
        EXPECT_FALSE(r.tooLarge) << row.what;
        EXPECT_EQ(r.whyNot, QStringLiteral("The picture kept with the points is missing or damaged")) << row.what;
    }

    // The loader's budget is checked before anything is decompressed or allocated.
    PictureLimits tight;
    tight.maxBytes = 40 * 30 * 3 - 1;
    const RecoveredPicture refused = read(e.pixels, e.captured, tight);
    EXPECT_TRUE(refused.image.isNull());
    EXPECT_TRUE(refused.tooLarge);
    EXPECT_EQ(refused.whyNot,
        QStringLiteral("The picture kept with the points is 40 x 30 pixels and needs about 1 MB of memory, more than "
                       "the 1 MB this computer can spare now"));
    tight.maxBytes = 40 * 30 * 3;
    EXPECT_EQ(read(e.pixels, e.captured, tight).image, numbered(40, 30)) << "exactly the picture fits";
}

TEST(Recovery, APictureFileThatIsNoFileNowSaysWhatItIs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.bmp"));
    RecoveryData d;
    d.source.kind = PictureSource::Kind::File;
    d.source.path = path;
    d.width = 40;
    d.height = 30;
    const struct
    {
        std::function<bool()> make;
        QString why;
    } rows[] = {
        { [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
            path + QStringLiteral(" is a named pipe now, not the picture") },
        { [&] { return QDir().mkdir(path); }, path + QStringLiteral(" is a folder now, not the picture") },
        { [&] { return QFile::link(QStringLiteral("/dev/zero"), path); },
            path + QStringLiteral(" is a device now, not the picture") },
        { [] { return true; }, path + QStringLiteral(" is gone") },
    };
    for (const auto &row : rows) {
        ASSERT_TRUE(row.make());
        const RecoveredPicture r = recoverPicture(d, QString());
        EXPECT_TRUE(r.image.isNull());
        EXPECT_EQ(r.whyNot, row.why);
        QFile::remove(path);
        QDir().rmdir(path);
    }
}

TEST(RecoveryStore, OffersOnlyTheFilesOfCopiesThatAreGone)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("quillon"));
    auto running = std::make_unique<RecoveryStore>(folder);
    auto ended = std::make_unique<RecoveryStore>(folder);
    ASSERT_EQ(running->write("running", "its pixels"), QString());
    ASSERT_EQ(ended->write("ended", "pixels"), QString());
    EXPECT_EQ(QFile::permissions(folder) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0)
        << "points are the user's own: the folder is private";
    const QString endedPath = ended->path();
    const QString endedPixels = ended->pixelsPath();
    ended.reset(); // its lock goes with it, as with a copy that was killed
    RecoveryStore starting(folder);
    {
        RecoveryStore::Scan found = starting.scan();
        ASSERT_EQ(found.orphans.size(), 1u) << "a running copy's file is never offered";
        EXPECT_TRUE(found.setAside.empty());
        EXPECT_EQ(found.orphans[0].path, endedPath);
        EXPECT_EQ(found.orphans[0].bytes, QByteArray("ended"));
        EXPECT_EQ(found.orphans[0].pixelsPath, endedPixels);
        // While this start holds it, no other start is offered it.
        RecoveryStore other(folder);
        EXPECT_TRUE(other.scan().orphans.empty());
        found.orphans[0].discard();
    }
    EXPECT_FALSE(QFile::exists(endedPath));
    EXPECT_TRUE(QDir(folder).entryList({ QStringLiteral("*.qlnpixels") }, QDir::Files).size() == 1)
        << "only the running copy's pixels are left";
    EXPECT_TRUE(starting.scan().orphans.empty());
    running->remove();
    EXPECT_FALSE(QFile::exists(running->path()));
    EXPECT_FALSE(QFile::exists(running->pixelsPath()));
}

// Pipes, devices and folders under recovery files' names: nothing waits on them, nothing reads them,
// nothing removes them, and each is named once.
TEST(RecoveryStore, WhatIsNoOrdinaryFileIsLeftAloneAndReported)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const auto at = [&](const char *name) { return QDir(folder).filePath(QString::fromLatin1(name)); };
    const auto fifo = [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; };
    QString pipedPixels, zeroPixels;
    {
        RecoveryStore a(folder), b(folder);
        pipedPixels = QFileInfo(a.pixelsPath()).fileName();
        zeroPixels = QFileInfo(b.pixelsPath()).fileName();
        ASSERT_EQ(a.write("a", "pixels of a"), QString());
        ASSERT_EQ(b.write("b"), QString());
        ASSERT_TRUE(QFile::remove(a.pixelsPath()));
        ASSERT_TRUE(fifo(a.pixelsPath())) << "a pipe beside a good recovery file";
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), b.pixelsPath()));
    }
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), at("recovery-9-zero.qlnrecovery")));
    ASSERT_TRUE(fifo(at("recovery-9-pipe.qlnrecovery")));
    ASSERT_TRUE(QDir().mkdir(at("recovery-9-dir.qlnrecovery")));
    ASSERT_TRUE(QFile::link(at("nowhere"), at("recovery-9-gone.qlnrecovery")));
    // A recovery file whose lock is a pipe: QLockFile would wait on it.
    {
        QFile f(at("recovery-9-locked.qlnrecovery"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("locked");
    }
    ASSERT_TRUE(fifo(at("recovery-9-locked.lock")));

    // Were anything opened for reading, the pipes would hold this for good: the alarm ends the test.
    ::alarm(20);
    RecoveryStore starting(folder);
    RecoveryStore::Scan found = starting.scan();
    ::alarm(0);

    std::map<QString, PathKind> setAside;
    for (const RecoveryStore::SetAside &s : found.setAside)
        EXPECT_TRUE(setAside.emplace(QFileInfo(s.path).fileName(), s.kind).second) << "reported once";
    const std::map<QString, PathKind> expected = { { pipedPixels, PathKind::Pipe }, { zeroPixels, PathKind::Device },
        { QStringLiteral("recovery-9-zero.qlnrecovery"), PathKind::Device },
        { QStringLiteral("recovery-9-pipe.qlnrecovery"), PathKind::Pipe },
        { QStringLiteral("recovery-9-dir.qlnrecovery"), PathKind::Folder },
        { QStringLiteral("recovery-9-gone.qlnrecovery"), PathKind::Missing },
        { QStringLiteral("recovery-9-locked.lock"), PathKind::Pipe } };
    EXPECT_EQ(setAside, expected);

    // The two good files are still offered, without the pixels that are no file.
    ASSERT_EQ(found.orphans.size(), 2u);
    QSet<QByteArray> contents;
    for (RecoveryStore::Orphan &o : found.orphans) {
        contents.insert(o.bytes);
        EXPECT_TRUE(o.pixelsPath.isEmpty());
        o.discard();
    }
    EXPECT_EQ(contents, (QSet<QByteArray> { "a", "b" }));
    for (const auto &[name, kind] : expected)
        EXPECT_TRUE(
            QFileInfo(QDir(folder).filePath(name)).isSymLink() || QFileInfo::exists(QDir(folder).filePath(name)))
            << name.toStdString() << " must be left where it is";
    EXPECT_TRUE(QFile::exists(at("recovery-9-locked.qlnrecovery")));
}

TEST(RecoveryStore, DamagedFilesAreMovedAsideWhole)
{
    QTemporaryDir dir;
    {
        RecoveryStore gone(dir.path());
        ASSERT_EQ(gone.write("cut sho", "its pixels"), QString());
    }
    RecoveryStore starting(dir.path());
    RecoveryStore::Scan found = starting.scan();
    ASSERT_EQ(found.orphans.size(), 1u);
    RecoveryStore::Orphan &o = found.orphans[0];
    const QString name = QFileInfo(o.path).fileName();
    const QString moved = o.moveToDamaged();
    EXPECT_EQ(moved, dir.filePath(QStringLiteral("damaged/") + name));
    QFile f(moved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("cut sho"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("damaged/") + QFileInfo(o.pixelsPath).fileName())));
    EXPECT_EQ(QFile::permissions(dir.filePath(QStringLiteral("damaged"))) & QFileDevice::ReadOther, 0);
    EXPECT_TRUE(starting.scan().orphans.empty()) << "a file moved aside is not offered again";
    EXPECT_TRUE(QDir(dir.path()).entryList({ QStringLiteral("recovery-*") }, QDir::Files).isEmpty())
        << "nor is its lock left behind";
}

TEST(RecoveryStore, FolderFollowsXdgStateHome)
{
    const QByteArray old = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/somewhere/state");
    EXPECT_EQ(RecoveryStore::defaultFolder(), QStringLiteral("/somewhere/state/quillon"));
    qunsetenv("XDG_STATE_HOME");
    EXPECT_EQ(RecoveryStore::defaultFolder(), QDir::homePath() + QStringLiteral("/.local/state/quillon"));
    qputenv("XDG_STATE_HOME", "relative/is/ignored");
    EXPECT_EQ(RecoveryStore::defaultFolder(), QDir::homePath() + QStringLiteral("/.local/state/quillon"));
    if (old.isEmpty())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", old);
}

// The keeper writes within a second of a change while points are unsaved, and removes the file when
// they are saved, all undone, or the document starts again.
TEST(RecoveryKeeper, FollowsThePointsAndGoesWhenTheyAreSafe)
{
    int argc = 1;
    char name[] = "test";
    char *argv[] = { name };
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    RecoveryStore store(dir.path());
    Document doc;
    RecoveryKeeper keeper(doc, store);
    PictureSource source;
    source.kind = PictureSource::Kind::Clipboard;
    doc.start(numbered(40, 30), source);
    const auto pointsInFile = [&store]() -> int {
        QFile f(store.path());
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const std::optional<RecoveryData> d = decodeRecovery(f.readAll());
        return d ? int(d->points.size()) : -2;
    };
    doc.recordPoint(QPoint(3, 3), 1, 0xFF);
    EXPECT_EQ(pointsInFile(), -1) << "written after a moment, not at every click";
    EXPECT_TRUE(waitFor([&] { return pointsInFile() == 1; }, 1500));
    doc.recordPoint(QPoint(4, 4), 2, 0xFF00);
    doc.recordPoint(QPoint(9, 4), 2, 0xFF00);
    EXPECT_TRUE(waitFor([&] { return pointsInFile() == 3; }, 1500));
    doc.undo();
    keeper.writeNow();
    EXPECT_EQ(pointsInFile(), 2) << "writeNow, as a termination signal asks, is at once";
    doc.markSaved();
    EXPECT_FALSE(store.exists()) << "saved points need no recovery";
    doc.setScale({ 2.0L, QStringLiteral("Inches") });
    EXPECT_TRUE(waitFor([&] { return pointsInFile() == 2; }, 1500))
        << "a new scale is a change a later save would keep";
    doc.markSaved();
    EXPECT_FALSE(store.exists());
    doc.undo();
    EXPECT_TRUE(waitFor([&] { return pointsInFile() == 1; }, 1500)) << "an undo is a change";
    doc.undo();
    EXPECT_TRUE(waitFor([&] { return pointsInFile() == 0; }, 1500)) << "the scale alone is still unsaved work";
    doc.resetCalibrations();
    EXPECT_FALSE(store.exists()) << "nothing a fresh start lacks, nothing to recover";
    doc.recordPoint(QPoint(3, 3), 1, 0xFF);
    keeper.writeNow();
    EXPECT_TRUE(store.exists());
    doc.start(numbered(10, 10), source);
    EXPECT_FALSE(store.exists()) << "a new document: the old points were saved or let go";
}

// Holds every thread of Qt's pool until it goes, so that work sent there waits in its queue.
class PoolHeld
{
public:
    PoolHeld()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        for (int i = 0; i < pool->maxThreadCount(); ++i)
            pool->start([this] {
                m_started.release();
                m_go.acquire();
            });
        m_started.acquire(pool->maxThreadCount());
    }
    ~PoolHeld() { release(); }
    void release()
    {
        m_go.release(QThreadPool::globalInstance()->maxThreadCount() - m_released);
        m_released = QThreadPool::globalInstance()->maxThreadCount();
    }

private:
    QSemaphore m_started;
    QSemaphore m_go;
    int m_released = 0;
};

// The file is written on the pool, one write at a time: a change meanwhile is written after it, a
// discard meanwhile leaves no file behind, and writeNow is the state of the document when it returns.
TEST(RecoveryKeeper, WritesOnThePoolWithoutLosingOrKeepingTooMuch)
{
    int argc = 1;
    char name[] = "test";
    char *argv[] = { name };
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    RecoveryStore store(dir.path());
    Document doc;
    RecoveryKeeper keeper(doc, store);
    const auto pointsInFile = [&store]() -> int {
        QFile f(store.path());
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const std::optional<RecoveryData> d = decodeRecovery(f.readAll());
        return d ? int(d->points.size()) : -2;
    };
    const auto noFiles
        = [&store] { return !QFileInfo::exists(store.path()) && !QFileInfo::exists(store.pixelsPath()); };
    PictureSource file;
    file.kind = PictureSource::Kind::File;
    file.path = dir.filePath(QStringLiteral("scan.bmp"));
    doc.start(numbered(40, 30), file);

    {
        PoolHeld held;
        doc.recordPoint(QPoint(3, 3), 1, 0xFF);
        keeper.writeSoon();
        EXPECT_FALSE(store.exists()) << "the write waits for the pool, not the window for the write";
        doc.recordPoint(QPoint(5, 3), 1, 0xFF);
        keeper.writeSoon();
    }
    EXPECT_TRUE(waitFor([&] { return pointsInFile() == 2; }, 3000)) << "the change during the write followed it";

    {
        PoolHeld held;
        doc.recordPoint(QPoint(7, 3), 1, 0xFF);
        keeper.writeSoon();
        doc.recordPoint(QPoint(9, 3), 1, 0xFF);
        keeper.writeNow();
        EXPECT_EQ(pointsInFile(), 4) << "writeNow waits for the write under way and writes after it";
        doc.markSaved();
        EXPECT_TRUE(noFiles()) << "saved: gone on return";
        doc.recordPoint(QPoint(11, 3), 1, 0xFF);
        keeper.writeSoon();
        doc.markSaved();
        EXPECT_TRUE(noFiles()) << "a discard during a small write waits for it, then removes";
    }
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(noFiles()) << "nothing written after the discard";

    // A pasted picture's pixels go with the first write after each discard: that write may take a
    // second, so a discard meanwhile removes the files once it has made them.
    PictureSource pasted;
    pasted.kind = PictureSource::Kind::Clipboard;
    doc.start(numbered(40, 30), pasted);
    doc.recordPoint(QPoint(3, 3), 1, 0xFF);
    keeper.writeNow();
    ASSERT_TRUE(QFileInfo::exists(store.pixelsPath()));
    doc.undo();
    ASSERT_TRUE(noFiles());
    {
        PoolHeld held;
        doc.recordPoint(QPoint(4, 4), 1, 0xFF);
        keeper.writeSoon();
        doc.undo();
        held.release();
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_TRUE(QFileInfo::exists(store.pixelsPath())) << "the write under way made its files";
        EXPECT_TRUE(waitFor(noFiles, 3000)) << "and they went after it";
    }
    doc.recordPoint(QPoint(6, 6), 1, 0xFF);
    keeper.writeNow();
    EXPECT_EQ(pointsInFile(), 1);
    EXPECT_TRUE(QFileInfo::exists(store.pixelsPath())) << "the pixels were written again after the discard";
}

// A session whose only unsaved change is no point (a calibration, a series, the notes, the project it
// belongs to) leaves a file that brings that change back, and loses it once saved.
TEST(RecoveryKeeper, EveryChangeASaveKeepsIsKeptWithoutPoints)
{
    int argc = 1;
    char name[] = "test";
    char *argv[] = { name };
    QCoreApplication app(argc, argv);
    ChartAxesReference ref;
    ref.pixels = { QPointF(2, 28), QPointF(38, 28), QPointF(2, 28), QPointF(2, 1) };
    ref.values = { 0, 10, 0, 5 };
    const struct
    {
        const char *what;
        std::function<void(Document &)> change;
        std::function<bool(const Document &)> back;
    } changes[] = {
        { "scale",
            [](Document &d) {
                d.setScale({ 0.125L, QStringLiteral("mm") });
            },
            [](const Document &d) { return d.scale().factor == 0.125L && d.scale().unit == QStringLiteral("mm"); } },
        { "chart axes", [&ref](Document &d) { d.setChartAxes(*ChartAxes::make(ref)); },
            [&ref](const Document &d) { return d.chartAxes() && d.chartAxes()->reference() == ref; } },
        { "a new series", [](Document &d) { d.addSeries(QStringLiteral("Control")); },
            [](const Document &d) {
                return d.seriesCount() == 2 && d.currentSeries().name == QStringLiteral("Control");
            } },
        { "a renamed series", [](Document &d) { d.renameSeries(0, QStringLiteral("Treated")); },
            [](const Document &d) { return d.seriesCount() == 1 && d.series()[0].name == QStringLiteral("Treated"); } },
        { "notes",
            [](Document &d) {
                d.setNotes({ QStringLiteral("Nature 501"), QString(), QStringLiteral("2a"), QString() });
            },
            [](const Document &d) {
                return d.notes().source == QStringLiteral("Nature 501") && d.notes().figure == QStringLiteral("2a");
            } },
    };
    for (const auto &row : changes) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        RecoveryStore store(dir.path());
        Document doc;
        RecoveryKeeper keeper(doc, store);
        PictureSource source;
        source.kind = PictureSource::Kind::Clipboard;
        doc.start(numbered(40, 30), source);
        row.change(doc);
        ASSERT_TRUE(waitFor([&] { return store.exists(); }, 1500)) << "kept within a second";
        // Read back as a start after a kill reads it: the file, its pixels, the document rebuilt.
        QFile f(store.path());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const std::optional<RecoveryData> d = decodeRecovery(f.readAll());
        ASSERT_TRUE(d.has_value());
        EXPECT_TRUE(d->holdsWork());
        QFile pixels(store.pixelsPath());
        ASSERT_TRUE(pixels.open(QIODevice::ReadOnly));
        RecoveredPicture picture = readRecoveryPixels(pixels, *d);
        ASSERT_FALSE(picture.image.isNull()) << qPrintable(picture.whyNot);
        Document back;
        restoreDocument(back, std::move(picture.image), *d);
        EXPECT_TRUE(row.back(back));
        EXPECT_EQ(back.picture(), doc.picture());
        EXPECT_TRUE(back.isModified());
        doc.markSaved();
        EXPECT_FALSE(store.exists()) << "saved, nothing to recover";
    }
    // A file with nothing a fresh start lacks is nothing of the user's.
    Document fresh;
    fresh.start(numbered(4, 3), PictureSource {});
    RecoveryPixels cache;
    EXPECT_FALSE(captureRecovery(fresh, cache).holdsWork());
    EXPECT_FALSE(recoveryWorthKeeping(fresh));
}
