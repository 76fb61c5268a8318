// Series, moving points and picked references through the real window: what a user does with the
// menus, the toolbar box, the mouse and the keys, against the picture that recording afresh gives.
#include "ChartAxesDialog.h"
#include "FormHarness.h"
#include "PictureView.h"
#include "TForm1Access.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace qln::test;

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 90;

struct Recorded
{
    QPoint at; // picture pixel
    int series;
    int style;
    qln::ColorValue color;
};

// The picture and records a fresh document gives for these points, recorded in order.
qln::Document *freshDocument(const QImage &clean, const std::vector<Recorded> &points)
{
    auto *doc = new qln::Document;
    doc->start(clean, qln::PictureSource());
    int series = 1;
    for (const Recorded &r : points) {
        while (doc->seriesCount() <= r.series)
            doc->addSeries(QStringLiteral("S%1").arg(series++));
        doc->setCurrentSeries(r.series);
        doc->recordPoint(r.at, r.style, r.color);
    }
    return doc;
}

class SeriesWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.open(writeBmp(patternPicture(kWidth, kHeight), h.dir.path(), QStringLiteral("chart.bmp"))));
        ui(f).OptionsSound1->setChecked(false);
        clean = f.document().picture().copy();
    }
    void mouse(QEvent::Type type, QPoint view, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(view), ui(f).Image1->mapToGlobal(QPointF(view)),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(ui(f).Image1, &e);
    }
    void newSeries(const QString &name)
    {
        h.dialogs.names.push_back(name);
        ui(f).EditNewSeries1->trigger();
    }
    void pickSeries(int index)
    {
        ui(f).SeriesBox1->setCurrentIndex(index);
        emit ui(f).SeriesBox1->activated(index);
    }
    void selectRow(int row)
    {
        ui(f).StringGrid1->selectionModel()->select(
            f.document().points()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        ui(f).StringGrid1->setFocus();
        QTest::keyClick(ui(f).StringGrid1, Qt::Key(k), mods);
    }

    FormHarness h;
    TForm1 &f = h.form();
    QImage clean;
};

} // namespace

TEST_F(SeriesWindow, SeriesFromTheMenuAndTheBoxMarkTheirPointsAndDeleteExactly)
{
    EXPECT_EQ(ui(f).SeriesBox1->accessibleName(), QStringLiteral("Series"));
    EXPECT_EQ(ui(f).SeriesBox1->count(), 1);
    EXPECT_EQ(ui(f).SeriesBox1->currentText(), QStringLiteral("Series 1"));
    EXPECT_EQ(ui(f).EditNewSeries1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+N")));
    EXPECT_FALSE(ui(f).EditDeleteSeries1->isEnabled()) << "the only series cannot go";
    EXPECT_FALSE(ui(f).StringGrid1->horizontalHeader()->isVisible());

    // Series 1: Large Block; "Upper" gets the next colour and the style in force; "Lower": Diamond.
    ui(f).OptionsPoint[6]->trigger();
    h.click(20, 20);
    h.click(60, 60);
    newSeries(QStringLiteral("Upper"));
    EXPECT_EQ(h.dialogs.nameTitles.last(), QStringLiteral("New Series"));
    EXPECT_EQ(h.dialogs.proposedNames.last(), QStringLiteral("Series 2"));
    EXPECT_EQ(ui(f).SeriesBox1->currentText(), QStringLiteral("Upper"));
    const qln::ColorValue upper = f.pointColor();
    EXPECT_NE(upper, 255);
    h.click(22, 21);
    newSeries(QStringLiteral("Lower"));
    ui(f).OptionsPoint[7]->trigger();
    h.click(21, 23);
    h.click(61, 61);
    // Back to Series 1 in the box: its own marker is in force again.
    pickSeries(0);
    EXPECT_EQ(f.pointColor(), 255);
    EXPECT_TRUE(ui(f).OptionsPoint[6]->isChecked());
    h.click(23, 22);
    const std::vector<Recorded> all = { { { 20, 20 }, 0, 6, 255 }, { { 60, 60 }, 0, 6, 255 },
        { { 22, 21 }, 1, 6, upper }, { { 21, 23 }, 2, 7, f.document().series()[2].color },
        { { 61, 61 }, 2, 7, f.document().series()[2].color }, { { 23, 22 }, 0, 6, 255 } };
    std::unique_ptr<qln::Document> fresh(freshDocument(clean, all));
    ASSERT_EQ(f.document().picture(), fresh->picture());

    // The list names its columns and shows each point's series.
    EXPECT_TRUE(ui(f).StringGrid1->horizontalHeader()->isVisible());
    EXPECT_EQ(f.document().points()->columnCount(), 3);
    EXPECT_EQ(h.gridText(3, 2), QStringLiteral("Lower"));
    EXPECT_EQ(f.document().points()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Series"));

    // Select Series picks the current series' rows.
    pickSeries(2);
    ui(f).EditSelectSeries1->trigger();
    QList<int> rows;
    for (const QModelIndex &i : ui(f).StringGrid1->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (QList<int> { 3, 4 }));

    // Rename, then Delete Series asks and goes pixel for pixel; Undo and Redo through the menu.
    h.dialogs.names.push_back(QStringLiteral("Upper")); // taken: refused
    ui(f).EditRenameSeries1->trigger();
    EXPECT_EQ(ui(f).SeriesBox1->currentText(), QStringLiteral("Lower"));
    h.dialogs.names.push_back(QStringLiteral("Bottom"));
    ui(f).EditRenameSeries1->trigger();
    EXPECT_EQ(ui(f).SeriesBox1->currentText(), QStringLiteral("Bottom"));
    EXPECT_EQ(h.gridText(4, 2), QStringLiteral("Bottom"));
    const QImage marked = f.document().picture();
    h.dialogs.answers.push_back(QMessageBox::Yes);
    ui(f).EditDeleteSeries1->trigger();
    EXPECT_TRUE(h.dialogs.asked.last().contains(QStringLiteral("Bottom"))) << h.dialogs.asked.last().toStdString();
    std::vector<Recorded> without = all;
    without.erase(without.begin() + 3, without.begin() + 5);
    std::unique_ptr<qln::Document> alone(freshDocument(clean, without));
    EXPECT_EQ(f.document().picture(), alone->picture());
    EXPECT_EQ(ui(f).SeriesBox1->count(), 2);
    EXPECT_EQ(ui(f).SeriesBox1->currentText(), QStringLiteral("Upper"));
    ui(f).EditUndo1->trigger();
    EXPECT_EQ(f.document().picture(), marked);
    EXPECT_EQ(ui(f).SeriesBox1->count(), 3);
    EXPECT_EQ(h.gridText(3, 2), QStringLiteral("Bottom"));
    ui(f).EditRedo1->trigger();
    EXPECT_EQ(f.document().picture(), alone->picture());
    EXPECT_EQ(h.dialogs.unexpected, 0);

    // A new picture has one series again, and the list its two columns without a header.
    h.dialogs.answers.push_back(QMessageBox::No);
    ui(f).FileNew1->trigger();
    EXPECT_EQ(ui(f).SeriesBox1->count(), 1);
    EXPECT_EQ(f.document().points()->columnCount(), 2);
    EXPECT_FALSE(ui(f).StringGrid1->horizontalHeader()->isVisible());
}

TEST_F(SeriesWindow, MovingByDragAndKeysGivesThePictureOfRecordingThereAfresh)
{
    ui(f).OptionsPoint[6]->trigger();
    for (const QPoint p : { QPoint(20, 20), QPoint(22, 22), QPoint(40, 30), QPoint(24, 21) })
        h.click(p.x(), p.y());
    const QImage marked = f.document().picture();
    auto truthWith = [&](int row, QPoint to) {
        std::vector<Recorded> points;
        for (const QPoint p : { QPoint(20, 20), QPoint(22, 22), QPoint(40, 30), QPoint(24, 21) })
            points.push_back({ p, 0, 6, 255 });
        points[size_t(row)].at = to;
        return std::unique_ptr<qln::Document>(freshDocument(clean, points));
    };

    ui(f).EditMovePoints1->trigger();
    ASSERT_TRUE(ui(f).EditMovePoints1->isChecked());
    // A click away from every marker records nothing.
    h.click(90, 80);
    EXPECT_EQ(f.document().pointCount(), 4);

    // Press on the second marker's edge (the nearest point is row 1), drag, release.
    mouse(QEvent::MouseButtonPress, QPoint(23, 23), Qt::LeftButton);
    for (const QPoint p : { QPoint(30, 30), QPoint(45, 50), QPoint(51, 61) })
        mouse(QEvent::MouseMove, p, Qt::LeftButton);
    EXPECT_EQ(f.document().point(1).X, 50) << "the marker follows the pointer";
    mouse(QEvent::MouseButtonRelease, QPoint(51, 61), Qt::NoButton);
    const auto dragged = truthWith(1, QPoint(50, 60));
    EXPECT_EQ(f.document().picture(), dragged->picture());
    EXPECT_EQ(h.gridText(1, 0), QStringLiteral("51"));
    EXPECT_EQ(h.gridText(1, 1), QString::number(kHeight - 60));
    EXPECT_EQ(f.document().pointCount(), 4);

    // Escape during a drag puts the point back.
    mouse(QEvent::MouseButtonPress, QPoint(40, 30), Qt::LeftButton);
    mouse(QEvent::MouseMove, QPoint(70, 70), Qt::LeftButton);
    EXPECT_NE(f.document().picture(), dragged->picture());
    QTest::keyClick(ui(f).StringGrid1, Qt::Key_Escape);
    mouse(QEvent::MouseButtonRelease, QPoint(70, 70), Qt::NoButton);
    EXPECT_EQ(f.document().picture(), dragged->picture());

    // Undo takes the drag back as one step; Redo makes it again.
    ui(f).EditUndo1->trigger();
    EXPECT_EQ(f.document().picture(), marked);
    ui(f).EditRedo1->trigger();
    EXPECT_EQ(f.document().picture(), dragged->picture());
    ui(f).EditUndo1->trigger();

    // Keys: the selected row's point, one pixel and ten with Shift; the arrows do not move the pointer.
    selectRow(2);
    key(Qt::Key_Right);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Up);
    const auto keyed = truthWith(2, QPoint(41, 39));
    EXPECT_EQ(f.document().picture(), keyed->picture());
    EXPECT_EQ(h.gridText(2, 0), QStringLiteral("42"));
    for (int i = 0; i < 3; ++i)
        ui(f).EditUndo1->trigger();
    EXPECT_EQ(f.document().picture(), marked);

    // Off again: every press records a point as ever.
    ui(f).EditMovePoints1->trigger();
    h.click(90, 80);
    EXPECT_EQ(f.document().pointCount(), 5);
}

TEST_F(SeriesWindow, PickedReferencesRecordNothingAndShowAsCrossesOverThePicture)
{
    // X axis from (10, 80) to (110, 80), Y axis up to (10, 10): X1, X2 and Y1 recorded, Y2 picked.
    h.click(10, 80);
    h.click(110, 80);
    h.click(10, 80);
    h.click(60, 40); // a data point recorded before
    ui(f).OptionsChartAxes->trigger();
    ChartAxesDialog &d = *ui(f).ChartAxesForm;
    // Four points taken as they are: the data point would be Y2.
    EXPECT_EQ(d.PixelLabels[3]->text(), QStringLiteral("61, 50"));
    ui(f).EditUndo1->trigger();
    QTest::mouseClick(d.PickButtons[3], Qt::LeftButton);
    EXPECT_TRUE(d.InstructionLabel->text().contains(QStringLiteral("Y2")));
    EXPECT_EQ(d.PixelLabels[0]->text(), QStringLiteral("-")) << "three unpicked, three recorded: not yet";
    h.click(10, 10);
    EXPECT_EQ(f.document().pointCount(), 3) << "the click picked, it recorded nothing";
    EXPECT_EQ(d.PixelLabels[3]->text(), QStringLiteral("11, 80"));
    EXPECT_EQ(d.PixelLabels[0]->text(), QStringLiteral("11, 10"));
    const QImage beforeOk = f.document().picture();
    for (int i = 0; i < 4; ++i) {
        d.ValueEdits[size_t(i)]->setText(QString::number(i % 2 ? 100 : 0));
    }
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    ASSERT_NE(f.document().chartAxes(), nullptr);
    EXPECT_EQ(f.document().pointCount(), 0) << "the three recorded references left the data";
    EXPECT_EQ(f.document().picture(), clean);
    EXPECT_EQ(f.document().chartAxes()->reference().pixels[3], QPointF(10, 10));

    // The crosses are drawn over the picture on screen, never into it; View Show References hides them.
    EXPECT_TRUE(ui(f).ViewShowReferences1->isChecked());
    const QImage shown = ui(f).Image1->grab(QRect(0, 0, 40, 90)).toImage();
    ui(f).ViewShowReferences1->trigger();
    const QImage hidden = ui(f).Image1->grab(QRect(0, 0, 40, 90)).toImage();
    EXPECT_NE(shown, hidden);
    EXPECT_EQ(hidden.convertToFormat(QImage::Format_RGB888), clean.copy(0, 0, 40, 90));
    EXPECT_EQ(f.document().picture(), clean);
    ui(f).ViewShowReferences1->trigger();

    // A point recorded now is valued by the picked Y2; Undo straight after OK would have brought the
    // references back: here after the point.
    h.click(60, 45);
    EXPECT_EQ(h.gridText(0, 2), QStringLiteral("50"));
    EXPECT_EQ(h.gridText(0, 3), QStringLiteral("50"));
    ui(f).EditUndo1->trigger();
    ui(f).EditUndo1->trigger();
    EXPECT_EQ(f.document().chartAxes(), nullptr);
    EXPECT_EQ(f.document().picture(), beforeOk);
    EXPECT_EQ(f.document().pointCount(), 3);
}
