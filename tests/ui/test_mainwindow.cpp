#include "FormHarness.h"
#include "PictureView.h"
#include "progress.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusTipEvent>

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace qln::test;

namespace {

QString caption(const QString &name, int w, int h)
{
    return QStringLiteral("QLN -  %1   %2 x %3").arg(name).arg(w).arg(h);
}

// Picture pixel (x, y) top-left based, seen at 100%.
void clickPixel(FormHarness &h, int x, int y, Qt::MouseButton b = Qt::LeftButton)
{
    h.click(x, y, b);
}

} // namespace

TEST(MainWindow, FirstPaintShowsABlankUntitledDocument)
{
    FormHarness h;
    TForm1 &f = h.form();
    EXPECT_GT(f.document().blankPageSize().width(), 100);
    EXPECT_GT(f.document().blankPageSize().height(), 100);
    EXPECT_EQ(f.windowTitle(),
        caption(
            QStringLiteral("untitled"), f.document().blankPageSize().width(), f.document().blankPageSize().height()));
    EXPECT_EQ(f.document().width(), f.document().blankPageSize().width());
    EXPECT_EQ(f.document().picture().size(),
        QSize(f.document().blankPageSize().width(), f.document().blankPageSize().height()));
    EXPECT_EQ(f.document().picture().pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(f.document().picture().format(), QImage::Format_RGB888);
    const QStringList panels = { f.panelText(StatusPanel::Radius), f.panelText(StatusPanel::Distance),
        f.panelText(StatusPanel::Points), f.panelText(StatusPanel::Cursor) };
    EXPECT_EQ(panels,
        (QStringList { QStringLiteral("Radius: "), QStringLiteral("Distance: "), QStringLiteral("Points: "),
            QStringLiteral(" ") }));
    EXPECT_FALSE(ui(f).EditUndo1->isEnabled());
    for (QAction *a : { ui(f).FileSave1, ui(f).FileSaveAs1, ui(f).FilePrint1, ui(f).ViewZoomIn1, ui(f).ViewZoomOut1 })
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_EQ(f.document().points()->rowCount(), 1);
    EXPECT_EQ(f.document().pointCount(), 0);
    EXPECT_FALSE(f.document().pictureLoaded());
    EXPECT_TRUE(f.isMaximized() || f.windowState().testFlag(Qt::WindowMaximized));
}

TEST(MainWindow, MenusToolbarAndHintsAreAsDesigned)
{
    FormHarness h;
    TForm1 &f = h.form();
    QStringList menus;
    for (QAction *a : f.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus,
        (QStringList { QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&View"),
            QStringLiteral("&Options"), QStringLiteral("E&xtract"), QStringLiteral("&Help") }));
    QStringList file;
    for (QAction *a : ui(f).FileMenu->actions())
        file << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(file,
        (QStringList { QStringLiteral("&New"), QStringLiteral("&Open..."), QStringLiteral("Open &Recent"),
            QStringLiteral("&Save..."), QStringLiteral("Save &As..."), QStringLiteral("Save Pro&ject..."),
            QStringLiteral("Project No&tes..."), QStringLiteral("-"), QStringLiteral("&Print..."), QStringLiteral("-"),
            QStringLiteral("E&xit") }));
    // Tooltip is the short hint, the status tip the long one; and the shortcuts.
    EXPECT_EQ(ui(f).FileNew1->toolTip(), QStringLiteral("New"));
    EXPECT_EQ(ui(f).FileNew1->statusTip(), QStringLiteral("Create a new file"));
    EXPECT_EQ(ui(f).FileNew1->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(ui(f).EditUndo1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(ui(f).FileSaveProject1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+S")));
    EXPECT_EQ(ui(f).FileSaveAs1->toolTip(), QStringLiteral("Save as"));
    EXPECT_EQ(ui(f).FileMenu->menuAction()->statusTip(), QStringLiteral("File commands"));
    // Separators of the toolbar: New Open Save | Print | Cut Copy Paste | Undo | ZoomIn ZoomOut list | ...
    QStringList bar;
    for (QAction *a : ui(f).ToolBar1->actions())
        bar << (a->isSeparator() ? QStringLiteral("|") : a->toolTip());
    EXPECT_EQ(bar.mid(0, 15).join(QLatin1Char(' ')),
        QStringLiteral("New Open Save | Print | Cut Copy Paste | Undo | Zoom in Zoom out "));
    EXPECT_EQ(bar.last(), QStringLiteral("|"));
    // Chart Axes right after Scale Units, with a picture of its own.
    const qsizetype scale = bar.indexOf(ui(f).OptionsSetScale->toolTip());
    ASSERT_GE(scale, 0);
    EXPECT_EQ(bar.value(scale + 1), QStringLiteral("Chart Axes"));
    EXPECT_FALSE(ui(f).OptionsChartAxes->icon().isNull());
    // A status tip lands in panel 0, not over the whole status line.
    QStatusTipEvent tip(QStringLiteral("Open a file"));
    QCoreApplication::sendEvent(&f, &tip);
    EXPECT_EQ(f.panelText(StatusPanel::Hint), QStringLiteral("Open a file"));
    EXPECT_EQ(f.panelText(StatusPanel::Radius), QStringLiteral("Radius: "));
}

// A checked menu item with an image must look plainly different from an unchecked one, not only by a faint
// frame: checked and unchecked renderings of the same items differ strongly over much of the image's place.
TEST(MainWindow, MenuCheckMarksArePlainlyVisible)
{
    FormHarness h;
    TForm1 &f = h.form();
    struct Row
    {
        QMenu *menu;
        QAction *action;
        std::function<void(bool)> check;
    };
    const Row rows[] = {
        { ui(f).OptionsMenu, ui(f).OptionsStartupTips, [&](bool on) { ui(f).OptionsStartupTips->setChecked(on); } },
        { ui(f).OptionsCursorStyleItem, ui(f).OptionsCursor[8],
            [&](bool on) { ui(f).OptionsCursor[on ? 8 : 3]->trigger(); } },
        { ui(f).OptionsPointStyleItem, ui(f).OptionsPoint[2],
            [&](bool on) { ui(f).OptionsPoint[on ? 2 : 4]->trigger(); } },
    };
    for (const Row &row : rows) {
        row.menu->adjustSize();
        const auto shot = [&](bool on) {
            row.check(on);
            EXPECT_EQ(row.action->isChecked(), on);
            const QRect item = row.menu->actionGeometry(row.action);
            // The image's place: the square at the item's left, as tall as the item.
            return row.menu->grab(QRect(item.left(), item.top(), item.height() + 6, item.height()))
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const QImage off = shot(false);
        const QImage on = shot(true);
        ASSERT_EQ(on.size(), off.size());
        int strong = 0;
        for (int y = 0; y < on.height(); ++y)
            for (int x = 0; x < on.width(); ++x) {
                const QRgb a = on.pixel(x, y);
                const QRgb b = off.pixel(x, y);
                strong += std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)) })
                    > 96;
            }
        EXPECT_GE(strong, on.width() * on.height() / 8) << row.action->text().toStdString();
    }
}

TEST(MainWindow, ClicksRecordLowerLeftBasedCoordinates)
{
    FormHarness h;
    const QString path = writeBmp(patternPicture(640, 480), h.dir.path(), QStringLiteral("chart.bmp"));
    ASSERT_TRUE(h.open(path));
    TForm1 &f = h.form();
    EXPECT_EQ(f.windowTitle(), caption(QDir::toNativeSeparators(path), 640, 480));
    EXPECT_EQ(f.document().width(), 640);
    EXPECT_EQ(f.document().height(), 480);
    EXPECT_TRUE(f.document().pictureLoaded());
    EXPECT_EQ(ui(f).LastDirectory, QDir::toNativeSeparators(h.dir.path()));

    struct Case
    {
        int x, y;
        const char *xText, *yText;
    };
    const Case cases[] = { { 0, 479, "1", "1" }, { 639, 0, "640", "480" }, { 100, 200, "101", "280" } };
    int row = 0;
    for (const Case &c : cases) {
        h.move(c.x, c.y);
        EXPECT_EQ(f.panelText(StatusPanel::Cursor),
            QStringLiteral("%1, %2  ").arg(QLatin1String(c.xText), QLatin1String(c.yText)));
        clickPixel(h, c.x, c.y);
        EXPECT_EQ(h.gridText(row, 0), QLatin1String(c.xText));
        EXPECT_EQ(h.gridText(row, 1), QLatin1String(c.yText));
        ++row;
    }
    EXPECT_EQ(f.document().pointCount(), 3);
    EXPECT_TRUE(ui(f).EditUndo1->isEnabled());
    // The middle button records nothing.
    clickPixel(h, 10, 10, Qt::MiddleButton);
    EXPECT_EQ(f.document().pointCount(), 3);
}

TEST(MainWindow, UndoRestoresThePictureByteForByte)
{
    FormHarness h;
    const QString path = writeBmp(patternPicture(640, 480), h.dir.path(), QStringLiteral("p.bmp"));
    ASSERT_TRUE(h.open(path));
    TForm1 &f = h.form();
    const QImage before = f.document().picture().copy();
    // Two points on one spot, and points on the edges and corners.
    const QPoint spots[] = { { 50, 60 }, { 50, 60 }, { 0, 0 }, { 639, 479 }, { 1, 478 }, { 639, 200 } };
    for (const QPoint &p : spots)
        clickPixel(h, p.x(), p.y());
    EXPECT_NE(f.document().picture(), before) << "markers are drawn into the picture";
    // Undo by the right button, the action (menu, toolbar, Ctrl+Z) and the shortcut.
    clickPixel(h, 5, 5, Qt::RightButton);
    ui(f).EditUndo1->trigger();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(ui(f).StringGrid1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.document().pointCount(), 3);
    while (ui(f).EditUndo1->isEnabled())
        ui(f).EditUndo1->trigger();
    EXPECT_EQ(f.document().pointCount(), 0);
    EXPECT_EQ(f.document().picture(), before);
    EXPECT_EQ(f.document().points()->rowCount(), 1);
    EXPECT_EQ(h.gridText(0, 0), QString());
    for (QAction *a : { ui(f).FileSave1, ui(f).FileSaveAs1, ui(f).FilePrint1 })
        EXPECT_TRUE(a->isEnabled());
    // With no points the right button does nothing.
    clickPixel(h, 5, 5, Qt::RightButton);
    EXPECT_EQ(f.document().picture(), before);
}

TEST(MainWindow, AFailedOpenLeavesTheDocumentAsItWas)
{
    FormHarness h;
    TForm1 &f = h.form();
    const QString good = writeBmp(patternPicture(64, 48), h.dir.path(), QStringLiteral("good.bmp"));
    ASSERT_TRUE(h.open(good));
    clickPixel(h, 10, 10);
    clickPixel(h, 20, 20);
    const QImage marked = f.document().picture().copy();
    const QString title = f.windowTitle();
    const QString lastDir = ui(f).LastDirectory;

    QDir().mkpath(h.dir.filePath(QStringLiteral("other")));
    struct Bad
    {
        const char *name;
        QByteArray bytes;
    };
    const Bad bad[] = {
        { "other/broken.jpg", QByteArray("\xFF\xD8\xFF\xE0 this is not a picture", 26) },
        { "other/empty.gif", QByteArray() },
        { "other/notes.txt", QByteArray("plain text") },
        { "other/short.bmp", QByteArray("BM\x10\x00", 4) },
    };
    for (const Bad &b : bad) {
        const QString path = h.dir.filePath(QLatin1String(b.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(b.bytes);
        file.close();
        h.dialogs.informed.clear();
        h.dialogs.answers.push_back(QMessageBox::No); // the save question before the points go
        h.dialogs.openPaths.push_back(path);
        ui(f).FileOpen1->trigger();
        qln::test::waitIdle(f);
        EXPECT_EQ(f.document().picture(), marked) << b.name;
        EXPECT_EQ(f.document().pointCount(), 2) << b.name;
        EXPECT_EQ(f.windowTitle(), title) << b.name;
        EXPECT_EQ(ui(f).LastDirectory, lastDir) << b.name;
        EXPECT_EQ(f.document().pictureFileName(), QFileInfo(good).absoluteFilePath()) << b.name;
        ASSERT_EQ(h.dialogs.informed.size(), 1) << b.name;
        EXPECT_TRUE(h.dialogs.informed.first().contains(QFileInfo(path).fileName())) << b.name;
        EXPECT_TRUE(ui(f).EditUndo1->isEnabled());
    }
    // The points still undo onto their own picture.
    ui(f).EditUndo1->trigger();
    ui(f).EditUndo1->trigger();
    EXPECT_EQ(f.document().picture(), patternPicture(64, 48));
}

// A JPEG cut short opens with its missing rows white, and once it is on screen the user is told which file
// it is and how many of its rows arrived.
TEST(MainWindow, ACutShortJpegOpensAndSaysHowManyRowsCouldBeRead)
{
    FormHarness h;
    TForm1 &f = h.form();
    QImage source(64, 256, QImage::Format_RGB888);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 64; ++x)
            source.setPixel(x, y, qRgb(x * 4, y, 128));
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    ASSERT_TRUE(source.save(&encoded, "JPEG", 90));
    const QString path = h.dir.filePath(QStringLiteral("cut scan.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encoded.data().left(encoded.data().size() / 2));
    file.close();

    QString shownWith;
    h.dialogs.onInform = [&](const QString &) {
        shownWith = f.document().pictureFileName()
            + QStringLiteral(" %1x%2").arg(f.document().width()).arg(f.document().height());
    };
    ASSERT_TRUE(h.open(path));
    EXPECT_EQ(shownWith, path + QStringLiteral(" 64x256")) << "told after the picture became the document";
    const QImage &pic = f.document().picture();
    int rowsRead = 0;
    while (rowsRead < 256 && qBlue(pic.pixel(3, rowsRead)) < 200)
        ++rowsRead;
    ASSERT_GT(rowsRead, 16);
    ASSERT_LT(rowsRead, 240);
    EXPECT_EQ(pic.pixel(10, 250), qRgb(255, 255, 255));
    ASSERT_EQ(h.dialogs.informed.size(), 1);
    const QString message = h.dialogs.informed[0];
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("%1 of its 256 rows").arg(rowsRead))) << message.toStdString();

    // A whole file says nothing.
    const QString whole = h.dir.filePath(QStringLiteral("whole.jpg"));
    ASSERT_TRUE(source.save(whole, "JPEG", 90));
    ASSERT_TRUE(h.open(whole));
    EXPECT_EQ(h.dialogs.informed.size(), 1);
}

TEST(MainWindow, OpenDialogOffersTheFiltersAndStartsInTheLastFolder)
{
    FormHarness h;
    TForm1 &f = h.form();
    ui(f).FileOpen1->trigger(); // cancelled
    qln::test::waitIdle(f);
    EXPECT_EQ(h.dialogs.lastOpenFilters,
        (QStringList { QStringLiteral("All pictures and projects (*.jpg *.jpeg *.bmp *.gif *.png *.tif *.tiff *.webp "
                                      "*.ico *.pdf *.qlnproj)"),
            QStringLiteral("All Image Files (*.jpg *.jpeg *.bmp *.gif)"), QStringLiteral("JPG Image Files (*.jpg)"),
            QStringLiteral("JPEG Image Files (*.jpeg)"), QStringLiteral("Bitmap Image Files (*.bmp)"),
            QStringLiteral("GIF Image Files (*.gif)"), QStringLiteral("All Files (*)"),
            QStringLiteral("PDF Documents (*.pdf)"), QStringLiteral("Quillon projects (*.qlnproj)") }));
    EXPECT_EQ(f.windowTitle().left(17), QStringLiteral("QLN -  untitled  "));
    const QString path = writeBmp(patternPicture(8, 8), h.dir.path(), QStringLiteral("a.bmp"));
    ASSERT_TRUE(h.open(path));
    ui(f).FileOpen1->trigger();
    qln::test::waitIdle(f);
    EXPECT_EQ(h.dialogs.lastOpenDir, QDir::toNativeSeparators(h.dir.path()));
}

TEST(MainWindow, FileNewResetsTheDocumentAndKeepsThePreferences)
{
    FormHarness h;
    TForm1 &f = h.form();
    const QString path = writeBmp(patternPicture(320, 200), h.dir.path(), QStringLiteral("n.bmp"));
    ASSERT_TRUE(h.open(path));
    clickPixel(h, 10, 10);
    ui(f).OptionsSound1->trigger(); // sound off
    const int style = ui(f).PointStyle;
    const int32_t color = ui(f).PointColor;
    const int cursor = ui(f).CursorStyle;
    f.document().setScaleSet(true);
    f.document().setScale({ 2.5L, QStringLiteral("Inches") });
    h.pickZoom(200);
    h.dialogs.answers.push_back(QMessageBox::No); // do not save the point
    ui(f).FileNew1->trigger();
    EXPECT_EQ(f.document().pointCount(), 0);
    EXPECT_FALSE(ui(f).EditUndo1->isEnabled());
    EXPECT_EQ(f.document().picture().size(),
        QSize(f.document().blankPageSize().width(), f.document().blankPageSize().height()));
    EXPECT_EQ(f.document().width(), f.document().blankPageSize().width());
    EXPECT_EQ(f.windowTitle(),
        caption(
            QStringLiteral("untitled"), f.document().blankPageSize().width(), f.document().blankPageSize().height()));
    EXPECT_EQ(f.ZoomPercent(), 100);
    EXPECT_EQ(f.document().scale().factor, 1.0L);
    EXPECT_EQ(f.document().scale().unit, QStringLiteral("Pixels"));
    EXPECT_FALSE(f.document().scaleSet());
    EXPECT_EQ(f.panelText(StatusPanel::Points), QStringLiteral("Points: "));
    // What File New leaves alone.
    EXPECT_TRUE(f.document().pictureLoaded());
    EXPECT_EQ(ui(f).LastDirectory, QDir::toNativeSeparators(h.dir.path()));
    EXPECT_FALSE(ui(f).OptionsSound1->isChecked());
    EXPECT_EQ(ui(f).PointStyle, style);
    EXPECT_EQ(ui(f).PointColor, color);
    EXPECT_EQ(ui(f).CursorStyle, cursor);
    // The blank page keeps the size measured at the first paint.
    f.resize(500, 400);
    ui(f).FileNew1->trigger();
    EXPECT_EQ(f.document().picture().size(),
        QSize(f.document().blankPageSize().width(), f.document().blankPageSize().height()));
}

TEST(MainWindow, DroppedPictureFileOpensLikeFileOpen)
{
    FormHarness h;
    TForm1 &f = h.form();
    const QString path = writeBmp(patternPicture(90, 70), h.dir.path(), QStringLiteral("drop.bmp"));
    QMimeData mime;
    mime.setUrls({ QUrl::fromLocalFile(path) });
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &drop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.document().pictureLoaded(); }, 2000));
    EXPECT_EQ(f.windowTitle(), caption(QDir::toNativeSeparators(path), 90, 70));
    EXPECT_EQ(ui(f).LastDirectory, QDir::toNativeSeparators(h.dir.path()));
    EXPECT_EQ(f.document().picture(), patternPicture(90, 70));
    // Text drops are not pictures.
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QDragEnterEvent enterText(QPoint(300, 300), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    enterText.setAccepted(false);
    QCoreApplication::sendEvent(&f, &enterText);
    EXPECT_FALSE(enterText.isAccepted());
}

TEST(MainWindow, NewRowsScrollIntoViewAtTheBottom)
{
    FormHarness h;
    TForm1 &f = h.form();
    const int visible = ui(f).StringGrid1->viewport()->height() / 18;
    ASSERT_GT(visible, 2);
    for (int i = 0; i < visible + 5; ++i)
        clickPixel(h, 10 + i, 10);
    QScrollBar *bar = ui(f).StringGrid1->verticalScrollBar();
    EXPECT_EQ(bar->value(), f.document().pointCount() - visible);
    ui(f).EditUndo1->trigger();
    EXPECT_EQ(bar->value(), f.document().pointCount() - visible);
    while (f.document().pointCount() > 1)
        ui(f).EditUndo1->trigger();
    EXPECT_EQ(bar->value(), 0);
}

TEST(MainWindow, ProgressWindowFollowsTheNotices)
{
    FormHarness h;
    TForm1 &f = h.form();
    // A JPEG that takes a while to decode, opened as the user opens it, the window shown at once.
    const QString path = h.dir.filePath(QStringLiteral("big.jpg"));
    ASSERT_TRUE(patternPicture(6000, 4500).save(path, "JPEG", 95));
    TForm1::setProgressWindowDelay(0);
    h.dialogs.openPaths.push_back(path);
    ui(f).FileOpen1->trigger();
    TProgressForm *progress = ui(f).ProgressForm;
    ASSERT_TRUE(progress);
    EXPECT_TRUE(QTest::qWaitFor([&] { return progress->isVisible(); }, 5000));
    EXPECT_EQ(progress->windowTitle(), QStringLiteral("Loading Image"));
    // The decoder's notices reach the bar and the message while it works.
    EXPECT_TRUE(QTest::qWaitFor([&] { return progress->percent() > 0 || !f.busy(); }, 30000));
    EXPECT_GT(progress->percent(), 0);
    EXPECT_LE(progress->percent(), 100);
    EXPECT_EQ(progress->message(), QStringLiteral("Loading picture..."));
    h.waitIdle();
    TForm1::setProgressWindowDelay(300);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(f.document().picture().size(), QSize(6000, 4500));
}
