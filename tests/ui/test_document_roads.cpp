// Every way to a new document leaves the window in the same state: a test per road would let one of
// them drift, so the roads are rows of one table and the state is checked in one place.
#include "FormHarness.h"
#include "PdfFixtures.h"
#include "PdfPageDialog.h"
#include "PictureView.h"
#include "RecentPictures.h"
#include "recovery/RecoveryKeeper.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qln::test;

namespace {

const QString kIni = QStringLiteral("[SETTINGS]\nSTARTUP TIPS=0\n");

// What the window must show once a road has led to a new document.
struct Expected
{
    QString title;
    QSize picture;
    int points = 0; // a project and the recovery bring points along
    QString recentHead; // empty: the recent list is as it was before
    bool modified = false; // only restored points are unsaved: a project's are in its file
};

// The window as a user leaves it before taking a road: a picture opened (so the recent list has an
// entry), points recorded, zoomed to 200% and scrolled to the far corner.
QString dirty(FormHarness &h)
{
    const QString before = writeBmp(patternPicture(900, 700), h.dir.path(), QStringLiteral("before.bmp"));
    EXPECT_TRUE(h.open(before));
    h.click(10, 10);
    h.click(40, 20);
    for (int i = 0; i < 3; ++i)
        ui(h.form()).ViewZoomIn1->trigger();
    EXPECT_EQ(ui(h.form()).Image1->zoom(), 2000);
    QScrollArea *area = ui(h.form()).ScrollBox1;
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
    // The points are not saved: every road asks, and the user lets them go.
    h.dialogs.answers.push_back(QMessageBox::No);
    return before;
}

QString caption(const QString &name, QSize s)
{
    return QStringLiteral("QLN -  %1   %2 x %3").arg(name).arg(s.width()).arg(s.height());
}

// Answers the page dialog once it is up: page 2 at 72 dots per inch.
void answerPageDialog(QTimer &timer)
{
    QObject::connect(&timer, &QTimer::timeout, [&timer] {
        auto *d = qobject_cast<PdfPageDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        timer.stop();
        d->pageBox()->setValue(2);
        d->dpiBox()->setCurrentText(QStringLiteral("72"));
        d->accept();
    });
    timer.start(5);
}

void drop(TForm1 &f, const QString &path)
{
    QMimeData mime;
    mime.setUrls({ QUrl::fromLocalFile(path) });
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &enter);
    QDropEvent event(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &event);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.document().pictureFileName() == path; }, 3000));
}

struct Road
{
    const char *name;
    // Makes the window (most roads start from one a user has worked in) and takes the road.
    std::function<Expected(std::unique_ptr<FormHarness> &, const QString &dataDir)> take;
};

const Road kRoads[] = {
    { "FileNew",
        [](std::unique_ptr<FormHarness> &h, const QString &) {
            h = std::make_unique<FormHarness>(kIni);
            dirty(*h);
            ui(h->form()).FileNew1->trigger();
            const QSize blank = h->form().document().blankPageSize();
            return Expected { caption(QStringLiteral("untitled"), blank), blank, 0, {} };
        } },
    { "FileOpen",
        [](std::unique_ptr<FormHarness> &h, const QString &) {
            h = std::make_unique<FormHarness>(kIni);
            dirty(*h);
            const QString path = writeBmp(patternPicture(90, 70), h->dir.path(), QStringLiteral("open.bmp"));
            EXPECT_TRUE(h->open(path));
            return Expected { caption(QDir::toNativeSeparators(path), QSize(90, 70)), QSize(90, 70), 0, path };
        } },
    { "PdfPage",
        [](std::unique_ptr<FormHarness> &h, const QString &) {
            h = std::make_unique<FormHarness>(kIni);
            dirty(*h);
            const QString path = fixtures::writePdf(h->dir.filePath(QStringLiteral("pages.pdf")),
                { { QSizeF(300, 200), QPointF(10, 10) }, { QSizeF(200, 100), QPointF(20, 20) } });
            QTimer timer;
            answerPageDialog(timer);
            EXPECT_TRUE(h->open(path));
            return Expected { caption(QDir::toNativeSeparators(path) + QStringLiteral(", page 2"), QSize(200, 100)),
                QSize(200, 100), 0, path };
        } },
    { "Paste",
        [](std::unique_ptr<FormHarness> &h, const QString &) {
            h = std::make_unique<FormHarness>(kIni);
            dirty(*h);
            QGuiApplication::clipboard()->setImage(patternPicture(64, 48));
            ui(h->form()).EditPaste1->trigger();
            qln::test::waitIdle(h->form());
            return Expected { QStringLiteral("QLN -  64 x 48"), QSize(64, 48), 0, {} };
        } },
    { "Drop",
        [](std::unique_ptr<FormHarness> &h, const QString &) {
            h = std::make_unique<FormHarness>(kIni);
            dirty(*h);
            const QString path = writeBmp(patternPicture(91, 71), h->dir.path(), QStringLiteral("drop.bmp"));
            drop(h->form(), path);
            return Expected { caption(QDir::toNativeSeparators(path), QSize(91, 71)), QSize(91, 71), 0, path };
        } },
    { "OpenRecent",
        [](std::unique_ptr<FormHarness> &h, const QString &) {
            h = std::make_unique<FormHarness>(kIni);
            const QString first = writeBmp(patternPicture(92, 72), h->dir.path(), QStringLiteral("first.bmp"));
            EXPECT_TRUE(h->open(first));
            dirty(*h);
            // The older entry, as the user picks it from File, Open Recent.
            const QList<QAction *> entries = ui(h->form()).FileOpenRecentItem->actions();
            const auto it = std::find_if(entries.begin(), entries.end(),
                [](QAction *a) { return a->text().contains(QStringLiteral("first.bmp")); });
            EXPECT_NE(it, entries.end());
            if (it != entries.end())
                (*it)->trigger();
            h->waitIdle();
            return Expected { caption(QDir::toNativeSeparators(first), QSize(92, 72)), QSize(92, 72), 0, first };
        } },
    { "Project",
        [](std::unique_ptr<FormHarness> &h, const QString &) {
            h = std::make_unique<FormHarness>(kIni);
            // A session saved as a project, then other work begun.
            const QString picture = writeBmp(patternPicture(94, 74), h->dir.path(), QStringLiteral("chart.bmp"));
            EXPECT_TRUE(h->open(picture));
            h->click(10, 12);
            h->click(30, 40);
            const QString project = h->dir.filePath(QStringLiteral("session.qlnproj"));
            h->dialogs.savePaths.push_back(project);
            h->dialogs.embedAnswers.push_back(false);
            ui(h->form()).FileSaveProject1->trigger();
            h->waitIdle();
            EXPECT_TRUE(QFile::exists(project));
            dirty(*h);
            h->dialogs.openPaths.push_back(project);
            ui(h->form()).FileOpen1->trigger();
            h->waitIdle();
            return Expected { caption(QDir::toNativeSeparators(project), QSize(94, 74)), QSize(94, 74), 2, project };
        } },
    { "CommandLine",
        [](std::unique_ptr<FormHarness> &h, const QString &dataDir) {
            const QString path = writeBmp(patternPicture(93, 73), dataDir, QStringLiteral("named.bmp"));
            h = std::make_unique<FormHarness>(kIni, QStringList { path });
            return Expected { caption(QDir::toNativeSeparators(path), QSize(93, 73)), QSize(93, 73), 0, path };
        } },
    { "Recovery",
        [](std::unique_ptr<FormHarness> &h, const QString &dataDir) {
            const QString state = dataDir + QStringLiteral("/state");
            {
                // A copy ended from outside with three points on a pasted picture.
                FormHarness ended(kIni, {}, state);
                QGuiApplication::clipboard()->setImage(patternPicture(66, 44));
                ui(ended.form()).EditPaste1->trigger();
                qln::test::waitIdle(ended.form());
                for (int x : { 5, 15, 25 })
                    ended.click(x, 9);
                ended.form().recovery().writeNow();
            }
            h = std::make_unique<FormHarness>(
                kIni, QStringList {}, state, [](ScriptedDialogs &d) { d.answers = { QMessageBox::Yes }; });
            return Expected { QStringLiteral("QLN -  66 x 44"), QSize(66, 44), 3, {}, true };
        } },
};

class DocumentRoads : public ::testing::TestWithParam<Road>
{
};

TEST_P(DocumentRoads, EveryRoadShowsTheNewDocumentTheSameWay)
{
    QTemporaryDir data;
    std::unique_ptr<FormHarness> h;
    const Expected want = GetParam().take(h, data.path());
    ASSERT_TRUE(h);
    TForm1 &f = h->form();
    auto a = ui(f);
    EXPECT_EQ(h->dialogs.unexpected, 0);
    EXPECT_TRUE(h->dialogs.answers.empty()) << "the save question was asked once";

    EXPECT_EQ(f.windowTitle(), want.title);
    EXPECT_EQ(f.document().picture().size(), want.picture);
    EXPECT_EQ(a.Image1->size(), want.picture) << "the view at 100%";
    EXPECT_EQ(a.Image1->zoom(), 1000);
    EXPECT_EQ(a.ComboBox1->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(a.ScrollBox1->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(a.ScrollBox1->verticalScrollBar()->value(), 0);

    EXPECT_EQ(f.document().pointCount(), want.points);
    EXPECT_EQ(f.panelText(StatusPanel::Points),
        want.points ? QStringLiteral("Points: %1").arg(want.points) : QStringLiteral("Points: "));
    EXPECT_EQ(f.panelText(StatusPanel::Radius).startsWith(QStringLiteral("Radius: ")), true);
    if (want.points == 0) {
        EXPECT_EQ(f.panelText(StatusPanel::Radius), QStringLiteral("Radius: "));
        EXPECT_EQ(f.panelText(StatusPanel::Distance), QStringLiteral("Distance: "));
    }
    EXPECT_FALSE(a.ChartValuePanel->isVisible());

    EXPECT_EQ(a.EditUndo1->isEnabled(), want.points > 0);
    EXPECT_FALSE(a.EditRedo1->isEnabled());
    EXPECT_FALSE(a.EditDelete1->isEnabled());
    for (QAction *action : { a.FileSave1, a.FileSaveAs1, a.FilePrint1, a.ViewZoomIn1, a.ViewZoomOut1 })
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();

    const QStringList recent = a.RecentPictures1->paths();
    if (!want.recentHead.isEmpty()) {
        ASSERT_FALSE(recent.isEmpty());
        EXPECT_EQ(recent.first(), want.recentHead);
        EXPECT_EQ(recent.count(want.recentHead), 1);
        EXPECT_EQ(a.LastDirectory, QDir::toNativeSeparators(QFileInfo(want.recentHead).absolutePath()));
    } else if (!recent.isEmpty()) {
        EXPECT_TRUE(recent.first().endsWith(QStringLiteral("before.bmp"))) << "a road without a file leaves the list";
    }
    EXPECT_EQ(f.document().isModified(), want.modified);
}

INSTANTIATE_TEST_SUITE_P(All, DocumentRoads, ::testing::ValuesIn(kRoads),
    [](const ::testing::TestParamInfo<Road> &info) { return std::string(info.param.name); });

// Saved points are on disk: a new document lets them go without asking; a change after the save asks.
TEST(DocumentRoads, OnlyPointsChangedSinceTheSaveAreAskedAbout)
{
    FormHarness h(kIni);
    TForm1 &f = h.form();
    h.click(10, 10);
    h.click(20, 10);
    EXPECT_TRUE(f.document().hasUnsavedPoints());
    h.dialogs.savePaths = { h.dir.filePath(QStringLiteral("points.txt")), QString() };
    ui(f).FileSave1->trigger();
    qln::test::waitIdle(f);
    EXPECT_FALSE(f.document().isModified());
    EXPECT_TRUE(QFile::exists(h.dir.filePath(QStringLiteral("points.txt"))));
    ui(f).FileNew1->trigger();
    EXPECT_TRUE(h.dialogs.asked.isEmpty()) << "nothing unsaved, nothing asked";
    EXPECT_EQ(f.document().pointCount(), 0);

    h.click(10, 10);
    h.dialogs.savePaths = { h.dir.filePath(QStringLiteral("points2.txt")), QString() };
    ui(f).FileSave1->trigger();
    qln::test::waitIdle(f);
    ui(f).EditUndo1->trigger();
    h.click(30, 10);
    h.dialogs.answers = { QMessageBox::Cancel };
    ui(f).FileNew1->trigger();
    ASSERT_EQ(h.dialogs.asked.size(), 1) << "a change after the save is unsaved again";
    EXPECT_EQ(f.document().pointCount(), 1) << "Cancel keeps the document";
}

} // namespace
