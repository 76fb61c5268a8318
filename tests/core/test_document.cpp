#include "CoreFixtures.h"
#include "Document.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace qln;
using fixtures::numbered;

namespace {

PictureSource fileSource(const char *path)
{
    PictureSource s;
    s.kind = PictureSource::Kind::File;
    s.path = QString::fromLatin1(path);
    return s;
}

// Counts each signal the document gives.
struct Signals
{
    explicit Signals(Document &doc)
    {
        QObject::connect(&doc, &Document::pointsChanged, &context, [this] { ++points; });
        QObject::connect(&doc, &Document::pictureChanged, &context, [this](const QRect &r) { rects.push_back(r); });
        QObject::connect(&doc, &Document::calibrationChanged, &context, [this] { ++calibration; });
        QObject::connect(&doc, &Document::started, &context, [this] { ++started; });
        QObject::connect(&doc, &Document::modifiedChanged, &context, [this](bool m) { modified.push_back(m); });
    }
    // Ends the connections with the counts they write to.
    QObject context;
    std::vector<bool> modified;
    int points = 0;
    int calibration = 0;
    int started = 0;
    std::vector<QRect> rects;
};

class DocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        doc.start(numbered(40, 30), fileSource("/pictures/chart.bmp"));
    }
    Document doc;
};

} // namespace

TEST_F(DocumentTest, RecordSavesThePixelsDrawsTheMarkerAndReportsWhatChanged)
{
    const QImage before = doc.picture();
    Signals seen(doc);
    const QRect changed = doc.recordPoint(QPoint(10, 7), 7, 0x0000FF);
    EXPECT_EQ(changed, QRect(8, 5, 5, 5)) << "the diamond reaches two pixels each way";
    ASSERT_EQ(doc.pointCount(), 1);
    const TPointData &p = doc.point(0);
    EXPECT_EQ(QPoint(p.X, p.Y), QPoint(10, 7));
    EXPECT_EQ(p.xText, 11);
    EXPECT_EQ(p.yText, 30 - 7) << "Y counts from the lower-left";
    EXPECT_EQ(p.style, 7);
    EXPECT_EQ(p.color, 0x0000FF);
    EXPECT_EQ(p.savedMask, (1u << 25) - 1);
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            ASSERT_EQ(p.saved(i, j), colorAt(before, 10 + i - 3, 7 + j - 3)) << i << ", " << j;
    int changedPixels = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (colorAt(doc.picture(), x, y) != colorAt(before, x, y)) {
                ++changedPixels;
                EXPECT_TRUE(changed.contains(x, y));
                EXPECT_EQ(colorAt(doc.picture(), x, y), 0x0000FF);
            }
    EXPECT_EQ(changedPixels, 13);
    EXPECT_EQ(seen.points, 1);
    ASSERT_EQ(seen.rects.size(), 1u);
    EXPECT_EQ(seen.rects[0], changed);
    EXPECT_EQ(doc.points()->cellText(0, 0), QStringLiteral("11"));
    EXPECT_EQ(doc.points()->cellText(0, 1), QStringLiteral("23"));
}

TEST_F(DocumentTest, RecordRefusesPixelsOutsideThePictureAndClipsAtTheEdges)
{
    Signals seen(doc);
    for (const QPoint outside : { QPoint(-1, 0), QPoint(0, -1), QPoint(40, 5), QPoint(5, 30) })
        EXPECT_TRUE(doc.recordPoint(outside, 1, 255).isNull()) << outside.x() << ", " << outside.y();
    EXPECT_EQ(doc.pointCount(), 0);
    EXPECT_EQ(seen.points, 0);

    const QImage before = doc.picture();
    EXPECT_EQ(doc.recordPoint(QPoint(0, 0), 6, 255), QRect(0, 0, 3, 3));
    EXPECT_EQ(doc.recordPoint(QPoint(39, 29), 6, 255), QRect(37, 27, 3, 3));
    EXPECT_EQ(doc.point(0).yText, 30) << "the top row reads the picture's height";
    EXPECT_EQ(doc.point(1).xText, 40);
    EXPECT_EQ(doc.point(1).yText, 1);
    doc.undo();
    doc.undo();
    EXPECT_EQ(doc.picture(), before);
}

TEST_F(DocumentTest, UndoInReverseOrderRestoresEveryPixelOfOverlappingMarkers)
{
    const QImage before = doc.picture();
    std::vector<QImage> states { before };
    // Markers on top of each other, of every style and two colours, some at the edges.
    const QPoint at[] = { { 5, 5 }, { 6, 5 }, { 5, 6 }, { 7, 7 }, { 5, 5 }, { 0, 1 }, { 1, 0 }, { 39, 29 } };
    int k = 0;
    for (const QPoint p : at) {
        doc.recordPoint(p, k % 8, k % 2 ? 0x00FF00 : 0x0000FF);
        states.push_back(doc.picture());
        ++k;
    }
    Signals seen(doc);
    while (doc.canUndo()) {
        const TPointData last = doc.point(doc.pointCount() - 1);
        const QRect r = doc.undo();
        EXPECT_EQ(r, QRect(last.X - 2, last.Y - 2, 5, 5).intersected(doc.picture().rect()));
        states.pop_back();
        ASSERT_EQ(doc.picture(), states.back()) << "after undoing down to " << doc.pointCount();
    }
    EXPECT_EQ(doc.picture(), before);
    EXPECT_EQ(seen.points, 8);
    EXPECT_TRUE(doc.undo().isNull()) << "nothing left to undo";
    EXPECT_EQ(doc.points()->rowCount(), 1) << "the list keeps its one empty row";
}

struct MeasureRow
{
    const char *name;
    std::vector<QPoint> points;
    long double factor;
    const char *unit;
    const char *distance;
    const char *radius;
};
void PrintTo(const MeasureRow &r, std::ostream *os)
{
    *os << r.name;
}

class DocumentMeasureTest : public ::testing::TestWithParam<MeasureRow>
{
};

TEST_P(DocumentMeasureTest, TextsOfTheStatusLine)
{
    QLocale::setDefault(QLocale::c());
    const MeasureRow &r = GetParam();
    Document doc;
    doc.setBlankPageSize(QSize(300, 300));
    doc.startBlank();
    for (const QPoint p : r.points)
        doc.recordPoint(p, 1, 255);
    doc.setScale({ r.factor, QString::fromLatin1(r.unit) });
    EXPECT_EQ(doc.pointsText(), QStringLiteral("Points: %1").arg(r.points.size()));
    EXPECT_EQ(doc.distanceText().toStdString(), r.distance);
    EXPECT_EQ(doc.radiusText().toStdString(), r.radius);
}

INSTANTIATE_TEST_SUITE_P(Rows, DocumentMeasureTest,
    ::testing::Values(MeasureRow { "none", {}, 1.0L, "Pixels", "Distance: ", "Radius: " },
        MeasureRow { "one", { { 4, 4 } }, 1.0L, "Pixels", "Distance: ", "Radius: " },
        MeasureRow { "two", { { 10, 10 }, { 110, 110 } }, 1.0L, "Pixels", "Distance: 141.42 Pixels", "Radius: " },
        MeasureRow { "same spot", { { 10, 10 }, { 10, 10 } }, 1.0L, "Pixels", "Distance: 0 Pixels", "Radius: " },
        MeasureRow { "right angle", { { 0, 0 }, { 10, 0 }, { 10, 10 } }, 1.0L, "Pixels", "Distance: 10.000 Pixels",
            "Radius: 7.0711 Pixels" },
        MeasureRow { "last three", { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 20, 20 } }, 1.0L, "Pixels",
            "Distance: 14.142 Pixels", "Radius: 15.811 Pixels" },
        MeasureRow {
            "collinear", { { 0, 0 }, { 5, 5 }, { 10, 10 } }, 1.0L, "Pixels", "Distance: 7.0711 Pixels", "Radius: " },
        MeasureRow {
            "vertical", { { 5, 0 }, { 5, 3 }, { 5, 9 } }, 1.0L, "Pixels", "Distance: 6.0000 Pixels", "Radius: " },
        MeasureRow {
            "coincident", { { 5, 0 }, { 9, 3 }, { 5, 0 } }, 1.0L, "Pixels", "Distance: 5.0000 Pixels", "Radius: " },
        MeasureRow { "inches", { { 0, 0 }, { 100, 0 } }, 0.008L, "Inches", "Distance: 0.80000 Inches", "Radius: " },
        MeasureRow {
            "large", { { 0, 0 }, { 250, 0 } }, 10000.0L, "Parsecs", "Distance: 2.5000E+6 Parsecs", "Radius: " }));

TEST_F(DocumentTest, UndoMeasuresTheRemainingPointsAndLastDistanceOutlivesTheDocument)
{
    EXPECT_EQ(doc.lastDistance(), 1.0L) << "before any two points";
    doc.recordPoint(QPoint(0, 0), 1, 255);
    doc.recordPoint(QPoint(0, 5), 1, 255);
    EXPECT_EQ(doc.lastDistance(), 5.0L);
    doc.recordPoint(QPoint(12, 5), 1, 255);
    EXPECT_EQ(doc.lastDistance(), 12.0L);
    EXPECT_EQ(doc.radiusText(), QStringLiteral("Radius: 6.5000 Pixels"));
    doc.undo();
    EXPECT_EQ(doc.radiusText(), QStringLiteral("Radius: "));
    EXPECT_EQ(doc.distanceText(), QStringLiteral("Distance: 5.0000 Pixels"));
    EXPECT_EQ(doc.lastDistance(), 5.0L);
    doc.undo();
    EXPECT_EQ(doc.lastDistance(), 5.0L) << "fewer than two points leave it";
    doc.start(numbered(8, 8), fileSource("/other.bmp"));
    EXPECT_EQ(doc.lastDistance(), 5.0L) << "a new document leaves it";
}

TEST_F(DocumentTest, StartingADocumentEndsPointsAndCalibrations)
{
    doc.recordPoint(QPoint(3, 3), 1, 255);
    doc.setScaleSet(true);
    doc.setScale({ 2.5L, QStringLiteral("Inches") });
    ChartAxesReference reference;
    reference.pixels = { QPointF(0, 20), QPointF(30, 20), QPointF(0, 20), QPointF(0, 0) };
    reference.values = { 0.0, 3.0, 0.0, 2.0 };
    const std::optional<ChartAxes> axes = ChartAxes::make(reference);
    ASSERT_TRUE(axes.has_value());
    doc.setChartAxes(*axes);
    ASSERT_NE(doc.chartAxes(), nullptr);
    doc.setPictureFileName(QStringLiteral("/pictures/chart.bmp"));
    EXPECT_TRUE(doc.pictureLoaded());

    Signals seen(doc);
    QImage rgb32(20, 10, QImage::Format_RGB32);
    rgb32.fill(qRgb(1, 2, 3));
    PictureSource pasted;
    pasted.kind = PictureSource::Kind::Clipboard;
    doc.start(rgb32, pasted);
    EXPECT_EQ(seen.started, 1);
    // Listeners take the whole new state from started: no change signal shows them a half-made one.
    EXPECT_EQ(seen.calibration, 0);
    EXPECT_EQ(seen.points, 0);
    EXPECT_EQ(seen.modified, std::vector<bool> { false });
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(doc.points()->columnCount(), 2) << "the value columns went with the axes";
    EXPECT_EQ(doc.pictureFileName(), QStringLiteral("untitled")) << "a pasted picture has no file";
    ASSERT_EQ(seen.rects.size(), 1u);
    EXPECT_EQ(seen.rects[0], QRect(0, 0, 20, 10));
    EXPECT_EQ(doc.pointCount(), 0);
    EXPECT_EQ(doc.picture().format(), QImage::Format_RGB888);
    EXPECT_EQ(colorAt(doc.picture(), 19, 9), ColorValue(0x030201));
    EXPECT_EQ(doc.scale().factor, 1.0L);
    EXPECT_EQ(doc.scale().unit, QStringLiteral("Pixels"));
    EXPECT_FALSE(doc.scaleSet());
    EXPECT_EQ(doc.chartAxes(), nullptr);
    EXPECT_TRUE(doc.source() == pasted);

    // The blank page: white, of the blank-page size, "untitled", and a picture once loaded stays loaded.
    doc.setBlankPageSize(QSize(33, 22));
    doc.startBlank();
    EXPECT_EQ(doc.picture().size(), QSize(33, 22));
    EXPECT_EQ(doc.picture().pixel(32, 21), qRgb(255, 255, 255));
    EXPECT_EQ(doc.pictureFileName(), QStringLiteral("untitled"));
    EXPECT_EQ(doc.coordinateFileName(), QStringLiteral("untitled"));
    EXPECT_TRUE(doc.pictureLoaded());
    EXPECT_EQ(doc.source().kind, PictureSource::Kind::Blank);

    doc.start(numbered(8, 8), fileSource("/pictures/other.bmp"));
    EXPECT_EQ(doc.pictureFileName(), QStringLiteral("/pictures/other.bmp")) << "named by its source at once";
    EXPECT_EQ(doc.coordinateFileName(), QStringLiteral("untitled"));
}

// Every change a coordinate save keeps makes the document modified; a complete save and a new document
// end it. Each row starts from a saved document with two points and axes.
TEST_F(DocumentTest, ModifiedFollowsEveryChangeASaveKeeps)
{
    ChartAxesReference reference;
    reference.pixels = { QPointF(0, 20), QPointF(30, 20), QPointF(0, 20), QPointF(0, 0) };
    reference.values = { 0.0, 3.0, 0.0, 2.0 };
    const ChartAxes axes = *ChartAxes::make(reference);
    const struct
    {
        const char *change;
        std::function<void(Document &)> apply;
        bool modifies;
    } rows[] = {
        { "record", [](Document &d) { d.recordPoint(QPoint(7, 7), 1, 255); }, true },
        { "undo", [](Document &d) { d.undo(); }, true },
        { "undo, saved, redo",
            [](Document &d) {
                d.undo();
                d.markSaved();
                d.redo();
            },
            true },
        { "delete", [](Document &d) { d.deletePoints({ 0 }); }, true },
        { "clear", [](Document &d) { d.clearPoints(); }, true },
        { "scale",
            [](Document &d) {
                d.setScale({ 2.0L, QStringLiteral("mm") });
            },
            true },
        { "axes removed", [](Document &d) { d.removeChartAxes(); }, true },
        { "axes set again", [&](Document &d) { d.setChartAxes(axes); }, true },
        { "a refused click", [](Document &d) { d.recordPoint(QPoint(-1, 3), 1, 255); }, false },
        { "delete of no row", [](Document &d) { d.deletePoints({ 99 }); }, false },
        { "calibrations reset when at pixels",
            [](Document &d) {
                d.resetCalibrations();
                d.markSaved();
                d.resetCalibrations();
            },
            false },
        { "picture drawn on", [](Document &d) { d.pictureEdited(QRect(0, 0, 2, 2)); }, false },
        { "notes",
            [](Document &d) {
                d.setNotes({ QStringLiteral("Smith 2020"), {}, QStringLiteral("Fig. 2"), {} });
            },
            true },
        { "the same notes again", [](Document &d) { d.setNotes(d.notes()); }, false },
    };
    for (const auto &row : rows) {
        doc.setNotes({ QStringLiteral("of the last document"), {}, {}, {} });
        doc.setProjectFileName(QStringLiteral("/projects/last.qlnproj"));
        doc.start(numbered(40, 30), fileSource("/pictures/chart.bmp"));
        // A new document has neither the last one's notes nor its project.
        EXPECT_TRUE(doc.notes().isEmpty()) << row.change;
        EXPECT_TRUE(doc.projectFileName().isEmpty()) << row.change;
        doc.recordPoint(QPoint(3, 3), 1, 255);
        doc.recordPoint(QPoint(5, 3), 1, 255);
        doc.setChartAxes(axes);
        EXPECT_TRUE(doc.isModified()) << row.change;
        doc.markSaved();
        ASSERT_FALSE(doc.isModified());
        Signals seen(doc);
        row.apply(doc);
        EXPECT_EQ(doc.isModified(), row.modifies) << row.change;
        EXPECT_EQ(doc.hasUnsavedPoints(), row.modifies && doc.pointCount() > 0) << row.change;
        if (row.modifies)
            EXPECT_EQ(seen.modified.back(), true) << row.change;
        else
            EXPECT_TRUE(seen.modified.empty() || !seen.modified.back()) << row.change;
    }
}

namespace {

// Points crowded together so that markers overlap, of every style and colour, with texts of their own.
struct Recorded
{
    QPoint at;
    int style;
    ColorValue color;
};
const std::vector<Recorded> kCrowd = { { { 5, 5 }, 6, 0x0000FF }, { { 6, 6 }, 7, 0x00FF00 }, { { 7, 5 }, 1, 0xFF0000 },
    { { 5, 7 }, 4, 0x0000FF }, { { 6, 5 }, 5, 0x00FFFF }, { { 0, 0 }, 6, 0x00FF00 }, { { 1, 1 }, 2, 0xFF00FF },
    { { 6, 6 }, 3, 0x000000 }, { { 39, 29 }, 7, 0x0000FF }, { { 38, 28 }, 0, 0xFFFFFF } };

void recordAll(Document &doc, const std::vector<Recorded> &points)
{
    for (const Recorded &r : points)
        doc.recordPoint(r.at, r.style, r.color);
}

// The records as the list shows them and as they would be drawn again.
std::vector<std::array<int, 6>> records(const Document &doc)
{
    std::vector<std::array<int, 6>> out;
    for (int i = 0; i < doc.pointCount(); ++i) {
        const TPointData &p = doc.point(i);
        out.push_back({ p.X, p.Y, p.xText, p.yText, p.style, p.color });
    }
    return out;
}

bool sameSavedPixels(const Document &a, const Document &b)
{
    if (a.pointCount() != b.pointCount())
        return false;
    for (int i = 0; i < a.pointCount(); ++i)
        if (a.point(i).SavedPixels != b.point(i).SavedPixels || a.point(i).savedMask != b.point(i).savedMask)
            return false;
    return true;
}

} // namespace

TEST_F(DocumentTest, RedoRecordsTheUndonePointsAgainPixelForPixel)
{
    recordAll(doc, kCrowd);
    const QImage full = doc.picture();
    const auto fullRecords = records(doc);
    EXPECT_FALSE(doc.canRedo());
    for (int i = 0; i < 4; ++i)
        doc.undo();
    EXPECT_TRUE(doc.canRedo());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(doc.redo().isNull());
    EXPECT_FALSE(doc.canRedo());
    EXPECT_TRUE(doc.redo().isNull());
    EXPECT_EQ(doc.picture(), full);
    EXPECT_EQ(records(doc), fullRecords);

    // Undo all the way: Redo still brings every point back.
    while (doc.pointCount() > 0)
        doc.undo();
    doc.clearPoints(); // what the window does when the last point goes
    EXPECT_TRUE(doc.canRedo());
    while (doc.canRedo())
        doc.redo();
    EXPECT_EQ(doc.picture(), full);
    EXPECT_EQ(records(doc), fullRecords);
}

TEST_F(DocumentTest, RedoEndsWithANewPointADeletionOrANewDocument)
{
    struct Row
    {
        const char *change;
        std::function<void(Document &)> apply;
    };
    const Row rows[] = {
        { "a new point", [](Document &d) { d.recordPoint(QPoint(20, 20), 1, 255); } },
        { "a deletion", [](Document &d) { d.deletePoints({ 0 }); } },
        { "a new document", [](Document &d) { d.start(numbered(40, 30), PictureSource()); } },
        { "a cleared list", [](Document &d) { d.clearPoints(); } },
    };
    for (const Row &r : rows) {
        doc.start(numbered(40, 30), PictureSource());
        recordAll(doc, kCrowd);
        doc.undo();
        ASSERT_TRUE(doc.canRedo()) << r.change;
        r.apply(doc);
        EXPECT_FALSE(doc.canRedo()) << r.change;
    }
}

TEST_F(DocumentTest, DeletingPointsGivesThePictureOfRecordingTheOthersAlone)
{
    struct Row
    {
        const char *name;
        std::vector<int> rows;
    };
    const Row rows[] = {
        { "one in the middle", { 4 } },
        { "the first", { 0 } },
        { "the last", { 9 } },
        { "scattered, out of order, repeated", { 7, 1, 3, 7 } },
        { "a run", { 2, 3, 4, 5 } },
        { "all", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
    };
    for (const Row &r : rows) {
        doc.start(numbered(40, 30), PictureSource());
        recordAll(doc, kCrowd);
        const QImage full = doc.picture();
        const auto fullRecords = records(doc);

        doc.deletePoints(r.rows);
        std::vector<Recorded> kept;
        for (int i = 0; i < int(kCrowd.size()); ++i)
            if (std::find(r.rows.begin(), r.rows.end(), i) == r.rows.end())
                kept.push_back(kCrowd[size_t(i)]);
        Document alone;
        alone.start(numbered(40, 30), PictureSource());
        recordAll(alone, kept);
        ASSERT_EQ(doc.picture(), alone.picture()) << r.name;
        EXPECT_EQ(records(doc), records(alone)) << r.name;
        EXPECT_TRUE(sameSavedPixels(doc, alone)) << r.name;

        // Undo straight after puts every deleted point back where it was.
        ASSERT_TRUE(doc.canUndo()) << r.name;
        doc.undo();
        EXPECT_EQ(doc.picture(), full) << r.name;
        EXPECT_EQ(records(doc), fullRecords) << r.name;
        // After that Undo takes the last point as always, and the picture follows exactly.
        doc.undo();
        Document shorter;
        shorter.start(numbered(40, 30), PictureSource());
        recordAll(shorter, std::vector<Recorded>(kCrowd.begin(), kCrowd.end() - 1));
        EXPECT_EQ(doc.picture(), shorter.picture()) << r.name;
    }
}

TEST_F(DocumentTest, DeletingNothingChangesNothing)
{
    recordAll(doc, kCrowd);
    const QImage full = doc.picture();
    doc.undo();
    Signals seen(doc);
    EXPECT_TRUE(doc.deletePoints({}).isNull());
    EXPECT_TRUE(doc.deletePoints({ -1, 9, 40 }).isNull()) << "rows without a point";
    EXPECT_EQ(seen.points, 0);
    EXPECT_EQ(doc.pointCount(), 9);
    EXPECT_TRUE(doc.canRedo()) << "nothing was deleted, so the undone point can still come back";
    doc.redo();
    EXPECT_EQ(doc.picture(), full);
}

TEST_F(DocumentTest, DeletingMeasuresTheRemainingPoints)
{
    doc.recordPoint(QPoint(0, 0), 1, 255);
    doc.recordPoint(QPoint(0, 5), 1, 255);
    doc.recordPoint(QPoint(30, 29), 1, 255);
    doc.recordPoint(QPoint(12, 5), 1, 255);
    doc.deletePoints({ 2 });
    EXPECT_EQ(doc.pointsText(), QStringLiteral("Points: 3"));
    EXPECT_EQ(doc.distanceText(), QStringLiteral("Distance: 12.000 Pixels"));
    EXPECT_EQ(doc.radiusText(), QStringLiteral("Radius: 6.5000 Pixels"));
    EXPECT_EQ(doc.lastDistance(), 12.0L);
    EXPECT_EQ(doc.points()->rowCount(), 3);
    EXPECT_EQ(doc.points()->cellText(2, 0), QStringLiteral("13"));
}

TEST_F(DocumentTest, UndoIsPossibleWhenTheListSignalsADeletionOfEveryPoint)
{
    recordAll(doc, kCrowd);
    bool undoable = false;
    QObject::connect(&doc, &Document::pointsChanged, [&] { undoable = doc.canUndo(); });
    doc.deletePoints({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    EXPECT_EQ(doc.pointCount(), 0);
    EXPECT_TRUE(undoable);
}
