#include "ChartAxesDialog.h"
#include "Document.h"
#include "FormHarness.h"
#include "Magnifier.h"
#include "PictureView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace qln::test;

namespace {

constexpr int kHeight = 480;

class ChartAxesWindow : public ::testing::Test
{
protected:
    FormHarness h;
    TForm1 &f = h.form();

    void SetUp() override
    {
        // A German locale: values on screen and in the tab file take its decimal comma.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_TRUE(h.open(writeBmp(patternPicture(640, kHeight), h.dir.path(), QStringLiteral("chart.bmp"))));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Records the point the list shows as X, Y (at 100 %, view pixels are picture pixels).
    void record(int x, int y) { h.click(x - 1, kHeight - y); }
    // The worked example of the help text: X 0 to 20 over 500 pixels, Y 0 to 100 over 400.
    void recordReferences()
    {
        record(101, 51);
        record(601, 51);
        record(101, 51);
        record(101, 451);
    }
    ChartAxesDialog &dialog() { return *ui(f).ChartAxesForm; }
    void openDialog()
    {
        ui(f).OptionsChartAxes->trigger();
        ASSERT_NE(ui(f).ChartAxesForm, nullptr);
    }
    void type(const QStringList &values, bool logY = false)
    {
        for (int i = 0; i < 4; ++i) {
            dialog().ValueEdits[size_t(i)]->clear();
            QTest::keyClicks(dialog().ValueEdits[size_t(i)], values[i]);
        }
        dialog().LogYCheck->setChecked(logY);
    }
    void apply(const QStringList &values, bool logY = false)
    {
        openDialog();
        type(values, logY);
        QTest::mouseClick(dialog().OKButton, Qt::LeftButton);
    }
    int columns() const { return f.document().points()->columnCount(); }
};

TEST_F(ChartAxesWindow, MenuItemsSitAfterScaleUnitsAndCopy)
{
    const QList<QAction *> options = ui(f).OptionsMenu->actions();
    const qsizetype scale = options.indexOf(ui(f).OptionsSetScale);
    ASSERT_GE(scale, 0);
    ASSERT_LT(scale + 1, options.size());
    EXPECT_EQ(options[scale + 1], ui(f).OptionsChartAxes);
    EXPECT_EQ(ui(f).OptionsChartAxes->text(), QStringLiteral("Chart &Axes..."));
    const QList<QAction *> edit = ui(f).EditMenu->actions();
    const qsizetype copy = edit.indexOf(ui(f).EditCopy1);
    ASSERT_GE(copy, 0);
    EXPECT_EQ(edit[copy + 1], ui(f).EditCopyList1);
    EXPECT_EQ(ui(f).EditCopyList1->text(), QStringLiteral("Copy &List"));
    EXPECT_EQ(ui(f).EditCopyList1->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    // Without axes nothing of them shows.
    EXPECT_EQ(columns(), 2);
    EXPECT_FALSE(ui(f).ChartValuePanel->isVisible());
}

// The help's worked example, through the window: what it promises is what the list shows.
TEST_F(ChartAxesWindow, WorkedExampleOfTheHelpText)
{
    record(300, 300);
    openDialog();
    EXPECT_FALSE(dialog().isModal());
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_TRUE(dialog().InstructionLabel->text().startsWith(QStringLiteral("Record 3 more points first")));
    EXPECT_FALSE(dialog().OKButton->isEnabled());
    // The dialog follows the points recorded and undone while it is open.
    recordReferences();
    EXPECT_TRUE(dialog().OKButton->isEnabled());
    EXPECT_EQ(dialog().PixelLabels[1]->text(), QStringLiteral("601, 51"));
    EXPECT_EQ(dialog().PixelLabels[3]->text(), QStringLiteral("101, 451"));
    ui(f).EditUndo1->trigger();
    EXPECT_EQ(dialog().PixelLabels[0]->text(), QStringLiteral("300, 300"));
    EXPECT_EQ(dialog().PixelLabels[3]->text(), QStringLiteral("101, 51"));
    record(101, 451);
    EXPECT_EQ(dialog().PixelLabels[0]->text(), QStringLiteral("101, 51"));
    type({ QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("100") });
    QTest::mouseClick(dialog().OKButton, Qt::LeftButton);
    EXPECT_FALSE(dialog().isVisible());
    ASSERT_NE(f.document().chartAxes(), nullptr);

    // The four references left the list for the calibration; the point recorded before OK stays.
    EXPECT_EQ(f.document().pointCount(), 1);
    record(351, 251);
    ASSERT_EQ(columns(), 4);
    EXPECT_EQ(h.gridText(1, 0), QStringLiteral("351"));
    EXPECT_EQ(h.gridText(1, 2), QStringLiteral("10,00"));
    EXPECT_EQ(h.gridText(1, 3), QStringLiteral("50,0"));
    EXPECT_EQ(h.gridText(0, 2), QStringLiteral("7,96")); // the first point was recorded before OK
    // The value columns are wide enough for their texts and the list shows all four.
    const QHeaderView *header = ui(f).StringGrid1->horizontalHeader();
    EXPECT_GE(header->sectionSize(2), ui(f).StringGrid1->fontMetrics().horizontalAdvance(QStringLiteral("-4,00")));
    EXPECT_GE(
        ui(f).Splitter1->sizes()[0], header->sectionSize(0) + header->sectionSize(1) + 2 * header->sectionSize(2));

    // Undo straight after OK puts the references back as they were and takes the axes away; then a
    // logarithmic Y: the same point reads 31.6.
    ui(f).EditUndo1->trigger();
    const QImage withoutReferences = f.document().picture();
    ui(f).EditUndo1->trigger();
    EXPECT_EQ(f.document().chartAxes(), nullptr);
    EXPECT_EQ(f.document().pointCount(), 5);
    EXPECT_EQ(h.gridText(4, 1), QStringLiteral("451"));
    EXPECT_NE(f.document().picture(), withoutReferences) << "the references' markers are back";
    apply({ QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("1"), QStringLiteral("1000") }, true);
    EXPECT_EQ(f.document().picture(), withoutReferences);
    record(351, 251);
    EXPECT_EQ(h.gridText(1, 3), QStringLiteral("31,6"));
}

// Applying axes widens the list by the value columns, and taking them away narrows it again: on a picture
// wider than its pane, the picture stays where it is on screen (under the user's pointer) both ways.
TEST_F(ChartAxesWindow, ThePictureKeepsItsPlaceOnScreenAsTheListWidensAndNarrows)
{
    ASSERT_TRUE(h.open(writeBmp(patternPicture(3000, kHeight), h.dir.path(), QStringLiteral("wide.bmp"))));
    recordReferences();
    QScrollBar *bar = ui(f).ScrollBox1->horizontalScrollBar();
    bar->setValue(700);
    ASSERT_EQ(bar->value(), 700);
    const auto pictureLeft = [&] { return ui(f).Image1->mapToGlobal(QPoint()).x(); };
    const int before = pictureLeft();
    const int listBefore = ui(f).Splitter1->sizes()[0];
    apply({ QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("100") });
    ASSERT_NE(f.document().chartAxes(), nullptr);
    ASSERT_GT(ui(f).Splitter1->sizes()[0], listBefore) << "the list widens for the value columns";
    EXPECT_EQ(pictureLeft(), before);
    ui(f).EditUndo1->trigger();
    ASSERT_EQ(f.document().chartAxes(), nullptr);
    ASSERT_EQ(ui(f).Splitter1->sizes()[0], listBefore);
    EXPECT_EQ(pictureLeft(), before);
    EXPECT_EQ(bar->value(), 700);
}

TEST_F(ChartAxesWindow, StatusPanelAndMagnifierShowTheValuesUnderThePointer)
{
    recordReferences();
    apply({ QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("100") });
    ASSERT_TRUE(ui(f).ChartValuePanel->isVisible());
    h.move(350, kHeight - 251); // list 351, 251
    EXPECT_EQ(f.panelText(StatusPanel::Cursor), QStringLiteral("351, 251  "));
    EXPECT_EQ(ui(f).ChartValuePanel->text(), QStringLiteral("x: 10,00  y: 50,0"));
    // After the X/Y panel in the status line.
    EXPECT_GT(ui(f).ChartValuePanel->x(), ui(f).StatusPanels[size_t(StatusPanel::Cursor)]->x());
    EXPECT_GE(ui(f).ChartValuePanel->width(),
        ui(f).ChartValuePanel->fontMetrics().horizontalAdvance(ui(f).ChartValuePanel->text()));

    QMouseEvent shiftMove(QEvent::MouseMove, QPointF(350, kHeight - 251),
        ui(f).Image1->mapToGlobal(QPointF(350, kHeight - 251)), Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(ui(f).Image1, &shiftMove);
    ASSERT_TRUE(ui(f).Magnifier1->isVisible());
    EXPECT_EQ(ui(f).Magnifier1->caption(), QStringLiteral("X: 351  Y: 251"));
    EXPECT_EQ(ui(f).Magnifier1->valueLine(), QStringLiteral("x: 10,00  y: 50,0"));
    EXPECT_GE(
        ui(f).Magnifier1->width(), ui(f).Magnifier1->fontMetrics().horizontalAdvance(ui(f).Magnifier1->valueLine()));

    // Remove: pixels only again, the panel and the columns go, the magnifier has one line.
    openDialog();
    QTest::mouseClick(dialog().RemoveButton, Qt::LeftButton);
    EXPECT_EQ(f.document().chartAxes(), nullptr);
    EXPECT_EQ(columns(), 2);
    EXPECT_FALSE(ui(f).ChartValuePanel->isVisible());
    QCoreApplication::sendEvent(ui(f).Image1, &shiftMove);
    EXPECT_EQ(ui(f).Magnifier1->valueLine(), QString());
}

TEST_F(ChartAxesWindow, RefusalCancelAndUndoOfTheReferences)
{
    recordReferences();
    // Equal X values: refused with the reason, nothing applied, the dialog stays.
    apply({ QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("100") });
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(dialog().ReasonLabel->text(), qln::chartAxesRefusalText(qln::ChartAxesRefusal::EqualXValues));
    EXPECT_EQ(f.document().chartAxes(), nullptr);
    EXPECT_EQ(columns(), 2);
    // Cancel changes nothing.
    type({ QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("100") });
    QTest::mouseClick(dialog().CancelButton, Qt::LeftButton);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(f.document().chartAxes(), nullptr);
    // Applied: the references leave the list; Undo puts them back and takes the axes; Redo again.
    apply({ QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("100") });
    ASSERT_NE(f.document().chartAxes(), nullptr);
    EXPECT_EQ(f.document().pointCount(), 0);
    EXPECT_EQ(f.panelText(StatusPanel::Points), QStringLiteral("Points: 0"));
    EXPECT_TRUE(ui(f).EditUndo1->isEnabled());
    ui(f).EditUndo1->trigger();
    EXPECT_EQ(f.document().pointCount(), 4);
    EXPECT_EQ(f.document().chartAxes(), nullptr);
    EXPECT_EQ(columns(), 2);
    ASSERT_TRUE(ui(f).EditRedo1->isEnabled());
    ui(f).EditRedo1->trigger();
    EXPECT_EQ(f.document().pointCount(), 0);
    ASSERT_NE(f.document().chartAxes(), nullptr);
    record(601, 451);
    EXPECT_EQ(h.gridText(0, 2), QStringLiteral("20,00"));
    EXPECT_EQ(h.gridText(0, 3), QStringLiteral("100,0"));
}

TEST_F(ChartAxesWindow, NewOpenPasteAndDropEndTheAxes)
{
    enum class Start { New, Open, Paste, Drop };
    for (const Start start : { Start::New, Start::Open, Start::Paste, Start::Drop }) {
        recordReferences();
        apply({ QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("100") });
        ASSERT_NE(f.document().chartAxes(), nullptr);
        record(351, 251); // a data point, so that the points are asked about
        h.dialogs.answers.push_back(QMessageBox::No); // do not save the points
        const QString path
            = writeBmp(patternPicture(640, kHeight), h.dir.path(), QStringLiteral("next%1.bmp").arg(int(start)));
        switch (start) {
        case Start::New:
            ui(f).FileNew1->trigger();
            break;
        case Start::Open:
            ASSERT_TRUE(h.open(path));
            break;
        case Start::Paste:
            QGuiApplication::clipboard()->setImage(patternPicture(640, kHeight));
            ui(f).EditPaste1->trigger();
            qln::test::waitIdle(f);
            break;
        case Start::Drop: {
            QMimeData mime;
            mime.setUrls({ QUrl::fromLocalFile(path) });
            QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&f, &enter);
            QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&f, &drop);
            EXPECT_TRUE(QTest::qWaitFor([&] { return f.document().chartAxes() == nullptr; }, 2000));
            break;
        }
        }
        EXPECT_EQ(f.document().chartAxes(), nullptr) << int(start);
        EXPECT_EQ(columns(), 2) << int(start);
        EXPECT_FALSE(ui(f).ChartValuePanel->isVisible()) << int(start);
        EXPECT_EQ(h.dialogs.unexpected, 0);
        if (f.document().height() != kHeight) {
            ASSERT_TRUE(h.open(path));
        } // the blank page has another size; the helpers need the chart's
    }
}

QString readAll(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

TEST_F(ChartAxesWindow, SaveDialogOffersTheValueFilesWhileAxesAreSet)
{
    recordReferences();
    // Without axes: the four pixel formats only (both dialogs cancelled).
    ui(f).FileSave1->trigger();
    qln::test::waitIdle(f);
    ASSERT_EQ(h.dialogs.saveFilterLists.size(), 2u);
    EXPECT_EQ(h.dialogs.saveFilterLists[0].size(), 4);

    apply({ QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("100") });
    record(351, 251);
    const QString csvFilter = QStringLiteral("Chart values, comma separated (*.csv)");
    const QString tabFilter = QStringLiteral("Chart values, tab separated (*.txt)");
    h.dialogs.saveFilterLists.clear();
    h.dialogs.savePaths = { h.dir.filePath(QStringLiteral("values")) };
    h.dialogs.saveFilters = { csvFilter };
    ui(f).FileSave1->trigger();
    qln::test::waitIdle(f);
    ASSERT_EQ(h.dialogs.saveFilterLists.size(), 2u);
    const QStringList offered = h.dialogs.saveFilterLists[0];
    ASSERT_EQ(offered.size(), 6);
    EXPECT_EQ(offered[3], QStringLiteral("AutoCad DXF File (*.dxf)"));
    EXPECT_EQ(offered[4], csvFilter);
    EXPECT_EQ(offered[5], tabFilter);
    h.dialogs.savePaths = { h.dir.filePath(QStringLiteral("values-tab")) };
    h.dialogs.saveFilters = { tabFilter };
    ui(f).FileSave1->trigger();
    qln::test::waitIdle(f);

    // Read back: a name typed without extension took the format's own.
    const QStringList csv
        = readAll(h.dir.filePath(QStringLiteral("values.csv"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The references are the calibration's, never values.
    EXPECT_EQ(csv, (QStringList { QStringLiteral("x,y"), QStringLiteral("10.00,50.0") }));
    const QStringList tab
        = readAll(h.dir.filePath(QStringLiteral("values-tab.txt"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(tab, (QStringList { QStringLiteral("x\ty"), QStringLiteral("10,00\t50,0") }));
    EXPECT_TRUE(h.dialogs.informed.isEmpty()) << h.dialogs.informed.join(QLatin1Char('|')).toStdString();

    // With axes the dialog proposes the comma separated values, and a typed .csv is values even under
    // a pixel kind; without axes a pixel kind is proposed again and .csv is comma-delimited text.
    h.form().saveDialogMemory().SaveDialogFilter = QStringLiteral("Text File (space delimted) (*.txt)");
    h.dialogs.proposedFilters.clear();
    h.dialogs.savePaths = { h.dir.filePath(QStringLiteral("data.csv")) };
    h.dialogs.saveFilters = { QStringLiteral("Text File (space delimted) (*.txt)") };
    ui(f).FileSave1->trigger();
    qln::test::waitIdle(f);
    ASSERT_GE(h.dialogs.proposedFilters.size(), 1);
    EXPECT_EQ(h.dialogs.proposedFilters[0], csvFilter);
    EXPECT_EQ(readAll(h.dir.filePath(QStringLiteral("data.csv"))), QStringLiteral("x,y\n10.00,50.0\n"));
    ui(f).EditUndo1->trigger(); // the point
    ui(f).EditUndo1->trigger(); // the axes: the references come back
    ASSERT_EQ(f.document().chartAxes(), nullptr);
    h.dialogs.proposedFilters.clear();
    h.dialogs.answers = { QMessageBox::Yes }; // replace data.csv
    h.dialogs.savePaths = { h.dir.filePath(QStringLiteral("data.csv")) };
    ui(f).FileSave1->trigger();
    qln::test::waitIdle(f);
    ASSERT_GE(h.dialogs.proposedFilters.size(), 1);
    EXPECT_EQ(h.dialogs.proposedFilters[0], QStringLiteral("Text File (space delimted) (*.txt)"));
    EXPECT_EQ(readAll(h.dir.filePath(QStringLiteral("data.csv"))),
        QStringLiteral("101,51,0\n601,51,0\n101,51,0\n101,451,0\n"));
}

TEST_F(ChartAxesWindow, CopyListPutsTheListAsTextWithoutTouchingCopy)
{
    recordReferences();
    ui(f).EditCopyList1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("X\tY\n101\t51\n601\t51\n101\t51\n101\t451\n"));
    apply({ QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("100") });
    record(351, 251);
    ui(f).EditCopyList1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("X\tY\tx\ty\n351\t251\t10,00\t50,0\n"));
    // Copy still copies the picture.
    ui(f).EditCopy1->trigger();
    qln::test::waitIdle(f);
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(QImage::fromData(copied->data(QStringLiteral("image/png")), "PNG").convertToFormat(QImage::Format_RGB888),
        f.document().picture());
}

} // namespace
