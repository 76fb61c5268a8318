// Series, the one history, positions finer than a pixel and points that move, against the one truth
// that matters: the picture recording the remaining points afresh, in order, would have given.
#include "CoreFixtures.h"
#include "Document.h"
#include "recovery/Recovery.h"
#include "writers/ChartValueWriter.h"
#include "writers/CoordinateWriter.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <vector>

using namespace qln;
using fixtures::numbered;

namespace {

struct Spot
{
    QPointF at;
    int series; // index into the series made by the test
    int style;
    ColorValue color;
    double precision = 1.0;
};

// The picture and records a fresh document gives for these spots, recorded in order.
struct Fresh
{
    explicit Fresh(const QImage &clean, const std::vector<Spot> &spots, int seriesCount)
    {
        doc.start(clean, PictureSource());
        for (int s = 1; s < seriesCount; ++s)
            doc.addSeries(QStringLiteral("S%1").arg(s));
        for (const Spot &spot : spots) {
            doc.setCurrentSeries(spot.series);
            doc.recordPoint(PointPosition { spot.at, spot.precision }, spot.style, spot.color);
        }
    }
    Document doc;
};

// Pictures, saved blocks and positions alike: what the next undo or move builds on must be the same.
void expectSameDocument(const Document &a, const Document &b)
{
    ASSERT_EQ(a.picture(), b.picture());
    ASSERT_EQ(a.pointCount(), b.pointCount());
    for (int i = 0; i < a.pointCount(); ++i) {
        const TPointData &p = a.point(i), &q = b.point(i);
        EXPECT_EQ(QPoint(p.X, p.Y), QPoint(q.X, q.Y)) << "row " << i;
        EXPECT_EQ(p.fine(), q.fine()) << "row " << i;
        EXPECT_EQ(p.SavedPixels, q.SavedPixels) << "row " << i;
        EXPECT_EQ(p.savedMask, q.savedMask) << "row " << i;
        EXPECT_EQ(p.xText, q.xText) << "row " << i;
        EXPECT_EQ(p.yText, q.yText) << "row " << i;
    }
}

// Markers close enough to overlap, in three series of different styles and colours.
std::vector<Spot> overlappingSpots()
{
    return {
        { QPointF(10, 10), 0, 6, 0x0000FF },
        { QPointF(12, 11), 1, 7, 0x00FF00 },
        { QPointF(11, 13), 2, 2, 0xFF0000 },
        { QPointF(30, 20), 0, 1, 0x00FFFF },
        { QPointF(13, 12), 1, 4, 0xFF00FF },
        { QPointF(31, 21), 2, 5, 0x808080 },
        { QPointF(9, 12), 0, 6, 0x123456 },
    };
}

class SeriesHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        clean = numbered(48, 36);
    }
    QImage clean;
};

// Axes where one pixel is one unit: x = column, y = rows up from row 100.
ChartAxes unitAxes()
{
    ChartAxesReference r;
    r.pixels = { QPointF(0, 100), QPointF(10, 100), QPointF(0, 100), QPointF(0, 90) };
    r.values = { 0, 10, 0, 10 };
    return *ChartAxes::make(r);
}

} // namespace

TEST_F(SeriesHistoryTest, SeriesHaveNamesMarkersAndThePaletteAndRefuseBadNames)
{
    Document doc;
    doc.start(clean, PictureSource());
    ASSERT_EQ(doc.seriesCount(), 1);
    EXPECT_EQ(doc.currentSeries().name, QStringLiteral("Series 1"));
    doc.setCurrentStyle(7);
    doc.setCurrentColor(0x0000FF);
    EXPECT_EQ(doc.proposedSeriesName(), QStringLiteral("Series 2"));
    ASSERT_TRUE(doc.addSeries(QStringLiteral("  Upper curve ")));
    EXPECT_EQ(doc.currentSeriesIndex(), 1);
    EXPECT_EQ(doc.currentSeries().name, QStringLiteral("Upper curve"));
    EXPECT_EQ(doc.currentSeries().style, 7) << "a new series takes the current style";
    EXPECT_EQ(doc.currentSeries().color, seriesPalette()[1]) << "and the next colour";
    ASSERT_TRUE(doc.addSeries(QStringLiteral("Series 2")));
    EXPECT_EQ(doc.proposedSeriesName(), QStringLiteral("Series 4")) << "a name already taken is passed over";
    EXPECT_NE(doc.currentSeries().color, doc.series()[1].color);
    for (const char *bad : { "", "   ", "Upper curve", "Series 1" })
        EXPECT_FALSE(doc.addSeries(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(doc.seriesCount(), 3);
    EXPECT_FALSE(doc.renameSeries(2, QStringLiteral("Series 1")));
    EXPECT_TRUE(doc.renameSeries(2, QStringLiteral("Lower")));
    EXPECT_TRUE(doc.renameSeries(2, QStringLiteral("Lower"))) << "its own name again is fine";

    // Points belong to the series current when they were recorded; a new document has one series
    // again, marked as the last current series was.
    doc.recordPoint(QPoint(5, 5), 3, 0x00FF00);
    doc.setCurrentSeries(0);
    doc.recordPoint(QPoint(6, 6), 3, 0x00FF00);
    EXPECT_EQ(doc.points()->seriesName(0), QStringLiteral("Lower"));
    EXPECT_EQ(doc.points()->seriesName(1), QStringLiteral("Series 1"));
    EXPECT_EQ(doc.rowsOfSeries(2), std::vector<int> { 0 });
    doc.start(clean, PictureSource());
    ASSERT_EQ(doc.seriesCount(), 1);
    EXPECT_EQ(doc.currentSeries().name, QStringLiteral("Series 1"));
    EXPECT_EQ(doc.currentSeries().style, 7);
    EXPECT_EQ(doc.currentSeries().color, 0x0000FF);
    EXPECT_FALSE(doc.deleteSeries(0)) << "the last series stays";
}

TEST_F(SeriesHistoryTest, DeletingASeriesIsPixelExactAndUndoesAndRedoes)
{
    const std::vector<Spot> spots = overlappingSpots();
    Fresh all(clean, spots, 3);
    Document &doc = all.doc;
    const QImage marked = doc.picture();
    std::vector<Spot> without;
    for (const Spot &s : spots)
        if (s.series != 1)
            without.push_back(s);
    Fresh alone(clean, without, 3);

    doc.setCurrentSeries(1);
    ASSERT_TRUE(doc.deleteSeries(1));
    EXPECT_EQ(doc.seriesCount(), 2);
    EXPECT_EQ(doc.currentSeriesIndex(), 0) << "the series before becomes current";
    expectSameDocument(doc, alone.doc);

    doc.undo();
    ASSERT_EQ(doc.seriesCount(), 3);
    EXPECT_EQ(doc.series()[1].name, QStringLiteral("S1"));
    EXPECT_EQ(doc.currentSeriesIndex(), 1);
    EXPECT_EQ(doc.picture(), marked);
    expectSameDocument(doc, all.doc);
    Fresh again(clean, spots, 3);
    expectSameDocument(doc, again.doc);

    ASSERT_TRUE(doc.canRedo());
    doc.redo();
    expectSameDocument(doc, alone.doc);
    // Undoing everything, the series deletion included, gives the clean picture back.
    while (doc.canUndo())
        doc.undo();
    EXPECT_EQ(doc.picture(), clean);
    EXPECT_EQ(doc.seriesCount(), 3);
}

TEST_F(SeriesHistoryTest, OneHistoryUndoesAndRedoesEveryKindOfChange)
{
    Document doc;
    doc.start(clean, PictureSource());
    std::vector<QImage> states { doc.picture() };
    auto step = [&] { states.push_back(doc.picture()); };
    doc.recordPoint(QPoint(10, 10), 6, 0x0000FF);
    step();
    doc.recordPoints({ { QPointF(11, 11), 1.0 }, { QPointF(12.25, 9.5), 0.25 }, { QPointF(-40, 3), 1.0 } });
    EXPECT_EQ(doc.pointCount(), 3) << "the position outside the picture is left out";
    step();
    doc.movePoint(0, { QPointF(20, 20), 1.0 });
    step();
    doc.deletePoints({ 1 });
    step();
    doc.addSeries(QStringLiteral("Second"));
    doc.recordPoint(QPoint(13, 12), 7, 0x00FF00);
    step();
    doc.deleteSeries(1);
    step();
    doc.applyChartAxes(unitAxes(), { 0 });
    EXPECT_EQ(doc.pointCount(), 1);
    step();

    // Back step by step through every kind, then forward again, picture for picture.
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(doc.canUndo()) << i;
        doc.undo();
        EXPECT_EQ(doc.picture(), states[i - 1]) << "undo to state " << i - 1;
    }
    EXPECT_FALSE(doc.canUndo());
    EXPECT_EQ(doc.chartAxes(), nullptr);
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(doc.canRedo()) << i;
        doc.redo();
        EXPECT_EQ(doc.picture(), states[i]) << "redo to state " << i;
    }
    EXPECT_FALSE(doc.canRedo());
    ASSERT_NE(doc.chartAxes(), nullptr);

    // A new change ends what can be redone; Undo of a recorded point is the Undo of old: the last
    // point goes and its pixels come back.
    doc.undo();
    ASSERT_TRUE(doc.canRedo());
    const QImage before = doc.picture();
    doc.recordPoint(QPoint(30, 30), 4, 0xFFFFFF);
    EXPECT_FALSE(doc.canRedo());
    doc.undo();
    EXPECT_EQ(doc.picture(), before);
    EXPECT_TRUE(doc.canRedo());

    // Points without a history (read back from a recovery file) can still be undone one by one.
    TPointData replayed;
    replayed.X = 5;
    replayed.Y = 5;
    doc.replayPoint(replayed);
    const int count = doc.pointCount();
    EXPECT_FALSE(doc.canRedo());
    ASSERT_TRUE(doc.canUndo());
    doc.undo();
    EXPECT_EQ(doc.pointCount(), count - 1);
    doc.redo();
    EXPECT_EQ(doc.pointCount(), count);
}

TEST_F(SeriesHistoryTest, FinePositionIsDrawnOnTheNearestPixelListedWholeAndValuedFine)
{
    QImage picture(200, 120, QImage::Format_RGB888);
    picture.fill(Qt::white);
    Document doc;
    doc.start(picture, PictureSource());
    doc.setChartAxes(unitAxes());
    doc.recordPoint(PointPosition { QPointF(100.37, 50.62), 0.01 }, 0, 0x0000FF);
    doc.recordPoint(QPoint(100, 51), 0, 0x0000FF);
    ASSERT_EQ(doc.pointCount(), 2);
    const TPointData &fine = doc.point(0);
    EXPECT_EQ(QPoint(fine.X, fine.Y), QPoint(100, 51));
    EXPECT_EQ(colorAt(doc.picture(), 100, 51), 0x0000FF);
    EXPECT_EQ(colorAt(doc.picture(), 101, 51), 0xFFFFFF) << "a single pixel at the nearest pixel only";
    const PointListModel &list = *doc.points();
    EXPECT_EQ(list.cellText(0, 0), list.cellText(1, 0)) << "listed as the whole pixel";
    EXPECT_EQ(list.cellText(0, 1), list.cellText(1, 1));
    EXPECT_EQ(list.cellText(0, 2), QStringLiteral("100.37"));
    EXPECT_EQ(list.cellText(0, 3), QStringLiteral("49.38")) << "y rises upwards from row 100";
    EXPECT_EQ(list.cellText(1, 2), QStringLiteral("100")) << "a click: one pixel's digits";
    EXPECT_EQ(list.cellText(1, 3), QStringLiteral("49"));
    EXPECT_EQ(
        chartValueFileBytes(unitAxes(), list, ChartValueFormat::Csv).toStdString(), "x,y\n100.37,49.38\n100,49\n");
    EXPECT_EQ(
        copyListText(list, doc.chartAxes()).toStdString(), "X\tY\tx\ty\n101\t69\t100.37\t49.38\n101\t69\t100\t49\n");
    EXPECT_EQ(coordinateFileBytes(list, CoordinateFormat::CommaDelimited).toStdString(), "101,69,0\n101,69,0\n");

    // The frame of clicks: a pixel's centre is the click; its left edge is half a pixel to the left.
    EXPECT_EQ(nearestPixel(QPointF(100.49, 50.5)), QPoint(100, 51));
    EXPECT_EQ(nearestPixel(QPointF(99.5, 50.49)), QPoint(100, 50));
    EXPECT_EQ(nearestPixel(QPointF(-0.6, -0.4)), QPoint(-1, 0));
    // Never more than 15 significant digits, however fine the precision claimed.
    doc.recordPoint(PointPosition { QPointF(123.123456789012345, 7), 1e-30 }, 0, 0x0000FF);
    EXPECT_EQ(list.cellText(2, 2), QStringLiteral("123.123456789012"));
    // Outside the picture, or no number: nothing is recorded.
    EXPECT_TRUE(doc.recordPoint(PointPosition { QPointF(199.6, 3), 0.1 }, 0, 0).isNull());
    EXPECT_TRUE(doc.recordPoint(PointPosition { QPointF(qQNaN(), 3), 0.1 }, 0, 0).isNull());
    EXPECT_EQ(doc.pointCount(), 3);
}

TEST_F(SeriesHistoryTest, MovingAPointGivesThePictureOfRecordingItThereAfresh)
{
    const std::vector<Spot> spots = overlappingSpots();
    // Each row moved onto, away from and across its neighbours, and by keys one and ten pixels.
    const struct
    {
        int row;
        QPointF to;
    } moves[] = {
        { 0, QPointF(11, 11) }, // under three later markers
        { 1, QPointF(40, 30) }, // out of the crowd
        { 3, QPointF(12, 12) }, // into it
        { 6, QPointF(10, 10) }, // the last point, onto the first
        { 2, QPointF(1, 1) }, // to the edge
        { 4, QPointF(13.3, 12.2) }, // finer: the same pixel, only the offsets change
    };
    for (const auto &m : moves) {
        Fresh before(clean, spots, 3);
        Document &doc = before.doc;
        const QImage marked = doc.picture();
        std::vector<Spot> moved = spots;
        moved[size_t(m.row)].at = m.to;
        Fresh truth(clean, moved, 3);
        doc.movePoint(m.row, { m.to, 1.0 });
        expectSameDocument(doc, truth.doc);
        doc.undo();
        EXPECT_EQ(doc.picture(), marked) << "row " << m.row;
        Fresh again(clean, spots, 3);
        expectSameDocument(doc, again.doc);
        doc.redo();
        expectSameDocument(doc, truth.doc);
        // Every undo after the move still puts back exactly what was under each marker.
        while (doc.canUndo())
            doc.undo();
        EXPECT_EQ(doc.picture(), clean) << "row " << m.row;
    }

    // Keys: one pixel, and ten with Shift; the fine offsets go along.
    Fresh before(clean, spots, 3);
    before.doc.movePointBy(2, QPoint(1, 0));
    before.doc.movePointBy(2, QPoint(0, -10));
    std::vector<Spot> moved = spots;
    moved[2].at += QPointF(1, -10);
    Fresh truth(clean, moved, 3);
    expectSameDocument(before.doc, truth.doc);
    EXPECT_EQ(before.doc.point(2).yText, truth.doc.point(2).yText);
}

TEST_F(SeriesHistoryTest, DragIsOneStepAndEscapePutsItBack)
{
    const std::vector<Spot> spots = overlappingSpots();
    Fresh f(clean, spots, 3);
    Document &doc = f.doc;
    const QImage marked = doc.picture();
    EXPECT_EQ(doc.pointAt(QPoint(13, 12)), 4) << "the nearest marker";
    EXPECT_EQ(doc.pointAt(QPoint(32, 21)), 5) << "within the block's reach";
    EXPECT_EQ(doc.pointAt(QPoint(28, 20)), -1) << "beyond the Small +'s reach of one";
    EXPECT_EQ(doc.pointAt(QPoint(45, 5)), -1);

    ASSERT_TRUE(doc.startDrag(1));
    for (int d = 1; d <= 8; ++d)
        doc.dragBy(QPoint(d, d * 2));
    doc.dragBy(QPoint(500, 0)); // off the picture: stays where it was
    std::vector<Spot> moved = spots;
    moved[1].at += QPointF(8, 16);
    Fresh truth(clean, moved, 3);
    expectSameDocument(doc, truth.doc);
    doc.cancelDrag();
    EXPECT_EQ(doc.picture(), marked);
    EXPECT_FALSE(doc.dragging());

    ASSERT_TRUE(doc.startDrag(1));
    for (int d = 1; d <= 8; ++d)
        doc.dragBy(QPoint(d, d * 2));
    doc.endDrag();
    expectSameDocument(doc, truth.doc);
    doc.undo();
    EXPECT_EQ(doc.picture(), marked) << "the whole drag is one step";
    doc.redo();
    expectSameDocument(doc, truth.doc);
}

// A snapped point moved by hand (a key, a drag) is no longer its measured centre: its standard error goes
// with the move, and Undo, Escape or a move to a snapped place bring back the one that holds there.
TEST_F(SeriesHistoryTest, AMovedPointCarriesThePlacementUncertaintyOfItsNewPlace)
{
    Document doc;
    doc.start(clean, PictureSource());
    doc.recordPoint(PointPosition { QPointF(20.25, 10.5), 0.01, QPointF(0.05, 0.0625) }, 1, 0x0000FF);
    const auto sigma = [&doc] { return QPointF(doc.point(0).sigmaX, doc.point(0).sigmaY); };
    ASSERT_EQ(sigma(), QPointF(0.05f, 0.0625f));
    doc.movePointBy(0, QPoint(1, 0));
    EXPECT_EQ(sigma(), QPointF(-1, -1)) << "moved by a key";
    doc.undo();
    EXPECT_EQ(sigma(), QPointF(0.05f, 0.0625f));
    doc.redo();
    EXPECT_EQ(sigma(), QPointF(-1, -1));
    doc.undo();
    ASSERT_TRUE(doc.startDrag(0));
    doc.dragBy(QPoint(3, 2));
    EXPECT_EQ(sigma(), QPointF(-1, -1)) << "dragged";
    doc.cancelDrag();
    EXPECT_EQ(sigma(), QPointF(0.05f, 0.0625f)) << "Escape puts it back as it was";
    // Moved onto another snapped centre: that centre's own.
    doc.movePoint(0, PointPosition { QPointF(30.5, 12.25), 0.01, QPointF(0.02, 0.03) });
    EXPECT_EQ(sigma(), QPointF(0.02f, 0.03f));
    doc.undo();
    EXPECT_EQ(sigma(), QPointF(0.05f, 0.0625f));
}

TEST_F(SeriesHistoryTest, ReferencesLeaveTheDataAndComeBackWithUndo)
{
    QImage picture(200, 120, QImage::Format_RGB888);
    picture.fill(Qt::white);
    Document doc;
    doc.start(picture, PictureSource());
    for (const QPoint p : { QPoint(50, 60), QPoint(0, 100), QPoint(10, 100), QPoint(0, 90), QPoint(0, 100) })
        doc.recordPoint(p, 6, 0x0000FF);
    doc.recordPoint(QPoint(0, 100), 6, 0x00FF00); // a data point over a reference, recorded after
    const QImage marked = doc.picture();
    // The references X1, X2, Y1 (rows 1..3) were recorded; Y2 was Picked.
    doc.applyChartAxes(unitAxes(), { 1, 2, 3 });
    ASSERT_EQ(doc.pointCount(), 3);
    EXPECT_EQ(chartValueFileBytes(*doc.chartAxes(), *doc.points(), ChartValueFormat::Csv).toStdString(),
        "x,y\n50,40\n0,0\n0,0\n");
    Document alone;
    alone.start(picture, PictureSource());
    for (const QPoint p : { QPoint(50, 60), QPoint(0, 100) })
        alone.recordPoint(p, 6, 0x0000FF);
    alone.recordPoint(QPoint(0, 100), 6, 0x00FF00);
    expectSameDocument(doc, alone);
    EXPECT_EQ(doc.pointsText(), QStringLiteral("Points: 3"));

    doc.undo();
    EXPECT_EQ(doc.chartAxes(), nullptr);
    EXPECT_EQ(doc.pointCount(), 6);
    EXPECT_EQ(doc.picture(), marked);
    doc.redo();
    ASSERT_NE(doc.chartAxes(), nullptr);
    EXPECT_EQ(doc.pointCount(), 3);

    // Removing the axes is a step too, and brings nothing back.
    doc.applyChartAxes(std::nullopt);
    EXPECT_EQ(doc.chartAxes(), nullptr);
    EXPECT_EQ(doc.pointCount(), 3);
    doc.undo();
    EXPECT_NE(doc.chartAxes(), nullptr);
}

TEST_F(SeriesHistoryTest, FilesAndTheListNameTheSeriesWhenThereAreSeveral)
{
    QImage picture(200, 120, QImage::Format_RGB888);
    picture.fill(Qt::white);
    Document doc;
    doc.start(picture, PictureSource());
    doc.setChartAxes(unitAxes());
    PointListModel &list = *doc.points();
    doc.recordPoint(QPoint(1, 99), 1, 255);
    EXPECT_EQ(list.columnCount(), 4);
    EXPECT_TRUE(list.showsHeader());
    EXPECT_EQ(list.columnOf(PointListModel::Column::Series), -1);
    EXPECT_EQ(chartValueFileBytes(*doc.chartAxes(), list, ChartValueFormat::Csv).toStdString(), "x,y\n1,1\n")
        << "one series: the file as it always was";

    doc.renameSeries(0, QStringLiteral("plain"));
    doc.addSeries(QStringLiteral("with, comma"));
    doc.recordPoint(QPoint(2, 98), 1, 255);
    doc.addSeries(QStringLiteral("say \"hi\"\nthere"));
    doc.recordPoint(QPoint(3, 97), 1, 255);
    doc.setCurrentSeries(1);
    doc.recordPoint(QPoint(4, 96), 1, 255);
    doc.setCurrentSeries(0);
    doc.recordPoint(QPoint(5, 95), 1, 255);
    ASSERT_EQ(list.columnCount(), 5);
    EXPECT_EQ(list.columnOf(PointListModel::Column::Series), 4);
    EXPECT_EQ(list.headerData(4, Qt::Horizontal).toString(), QStringLiteral("Series"));
    EXPECT_EQ(list.cellText(1, 4), QStringLiteral("with, comma"));

    EXPECT_EQ(chartValueFileBytes(*doc.chartAxes(), list, ChartValueFormat::Csv).toStdString(),
        "series,x,y\nplain,1,1\nplain,5,5\n\"with, comma\",2,2\n\"with, comma\",4,4\n\"say \"\"hi\"\"\nthere\",3,3\n");
    EXPECT_EQ(
        chartValueFileBytes(*doc.chartAxes(), list, ChartValueFormat::Tab, QLocale(QLocale::German)).toStdString(),
        "series\tx\ty\nplain\t1\t1\nplain\t5\t5\nwith, comma\t2\t2\nwith, comma\t4\t4\n\"say "
        "\"\"hi\"\"\nthere\"\t3\t3\n");
    EXPECT_EQ(copyListText(list, doc.chartAxes()).toStdString(),
        "Series\tX\tY\tx\ty\nplain\t2\t21\t1\t1\nplain\t6\t25\t5\t5\nwith, comma\t3\t22\t2\t2\nwith, "
        "comma\t5\t24\t4\t4\n"
        "\"say \"\"hi\"\"\nthere\"\t4\t23\t3\t3\n");
    EXPECT_EQ(copyListText(list, static_cast<const Calibration *>(nullptr)).toStdString().substr(0, 29),
        "Series\tX\tY\nplain\t2\t21\nplain\t6");

    // DXF: a layer per series, named after it as far as DXF allows; pixel text files stay as they are.
    const std::string dxf = coordinateFileBytes(list, CoordinateFormat::Dxf).toStdString();
    for (const char *layer : { "\n  2\nplain\n", "\n  2\nwith__comma\n", "\n  2\nsay__hi__there\n" })
        EXPECT_NE(dxf.find(layer), std::string::npos) << layer;
    EXPECT_NE(dxf.find("POINT\n  8\nwith__comma\n 10\n5.0\n 20\n24.0\n"), std::string::npos);
    EXPECT_EQ(coordinateFileBytes(list, CoordinateFormat::SpaceDelimited).toStdString(),
        "2 21 0\n3 22 0\n4 23 0\n5 24 0\n6 25 0\n");

    // Down to one series again: the column and the names go.
    doc.deleteSeries(2);
    doc.deleteSeries(1);
    EXPECT_EQ(list.columnCount(), 4);
    EXPECT_EQ(chartValueFileBytes(*doc.chartAxes(), list, ChartValueFormat::Csv).toStdString(), "x,y\n1,1\n5,5\n");
}

TEST_F(SeriesHistoryTest, RecoveryKeepsSeriesAndFinePositions)
{
    Document doc;
    doc.start(clean, PictureSource());
    doc.renameSeries(0, QStringLiteral("first"));
    doc.recordPoint(PointPosition { QPointF(10.25, 11.75), 0.05 }, 6, 0x0000FF);
    doc.addSeries(QStringLiteral("second"));
    doc.recordPoint(QPoint(12, 12), 7, 0x00FF00);
    doc.addSeries(QStringLiteral("third"));
    doc.setCurrentSeries(1);
    RecoveryPixels pixels;
    const std::optional<RecoveryData> read = decodeRecovery(encodeRecovery(captureRecovery(doc, pixels)));
    ASSERT_TRUE(read.has_value());
    Document back;
    restoreDocument(back, clean, *read);
    expectSameDocument(back, doc);
    ASSERT_EQ(back.seriesCount(), 3);
    EXPECT_EQ(back.series()[2].name, QStringLiteral("third"));
    EXPECT_EQ(back.currentSeriesIndex(), 1);
    EXPECT_EQ(back.point(0).precision, 0.05);
    EXPECT_EQ(back.points()->seriesName(1), QStringLiteral("second"));
}
