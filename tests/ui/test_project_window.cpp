// Projects in the window: saved from File, opened by every road a picture takes, saved in place, asked
// about before a discard, and a missing or changed picture asked about with the open document kept whole.
#include "FormHarness.h"
#include "PdfFixtures.h"
#include "PdfPageDialog.h"
#include "ProjectNotesDialog.h"
#include "RecentPictures.h"
#include "project/Project.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <zip.h>

using namespace qln::test;

namespace {

const QString kIni = QStringLiteral("[SETTINGS]\nSTARTUP TIPS=0\n");

QByteArray bytesOf(const QImage &image)
{
    return QByteArray(reinterpret_cast<const char *>(image.constBits()), int(image.sizeInBytes()));
}

QString caption(const QString &path, QSize s)
{
    return QStringLiteral("QLN -  %1   %2 x %3").arg(QDir::toNativeSeparators(path)).arg(s.width()).arg(s.height());
}

// A session a user leaves behind: a picture file, points in two series, a scale.
QString makeSession(FormHarness &h, const QString &name = QStringLiteral("chart.bmp"))
{
    const QString picture = writeBmp(patternPicture(120, 90), h.dir.path(), name);
    EXPECT_TRUE(h.open(picture));
    h.click(10, 12);
    h.click(30, 40);
    h.dialogs.names.push_back(QStringLiteral("Second"));
    ui(h.form()).EditNewSeries1->trigger();
    h.click(50, 20);
    h.form().document().setScale({ 0.25L, QStringLiteral("mm") });
    return picture;
}

// Saves through File > Save Project.
void saveProject(FormHarness &h, const QString &path, bool embed = false)
{
    h.dialogs.savePaths.push_back(path);
    h.dialogs.embedAnswers.push_back(embed);
    ui(h.form()).FileSaveProject1->trigger();
    h.waitIdle();
}

void drop(TForm1 &f, const QString &path)
{
    QMimeData mime;
    mime.setUrls({ QUrl::fromLocalFile(path) });
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &enter);
    QDropEvent event(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &event);
}

// Answers the notes dialog once it is up.
void answerNotesDialog(QTimer &timer, const qln::ProjectNotes &notes)
{
    QObject::connect(&timer, &QTimer::timeout, [&timer, notes] {
        auto *d = qobject_cast<ProjectNotesDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        timer.stop();
        d->findChild<QLineEdit *>(QStringLiteral("source"))->setText(notes.source);
        d->findChild<QPlainTextEdit *>(QStringLiteral("citation"))->setPlainText(notes.citation);
        d->findChild<QLineEdit *>(QStringLiteral("figure"))->setText(notes.figure);
        d->findChild<QLineEdit *>(QStringLiteral("page"))->setText(notes.page);
        d->accept();
    });
    timer.start(5);
}

struct Snapshot
{
    QByteArray pixels;
    int points = 0;
    QString title;
    QString pictureName;
};
Snapshot snapshot(TForm1 &f)
{
    return { bytesOf(f.document().picture()), f.document().pointCount(), f.windowTitle(),
        f.document().pictureFileName() };
}

} // namespace

TEST(ProjectWindow, SavedFromFileMenuAndOpenedByEveryRoad)
{
    FormHarness first(kIni);
    makeSession(first);
    const qln::ProjectNotes notes { QStringLiteral("Annual report"), QStringLiteral("Smith, J. (2020)\nVol. 2"),
        QStringLiteral("Fig. 3b"), QStringLiteral("17") };
    {
        QTimer timer;
        answerNotesDialog(timer, notes);
        ui(first.form()).FileProjectNotes1->trigger();
    }
    EXPECT_EQ(first.form().document().notes(), notes);
    const QString project = first.dir.filePath(QStringLiteral("session.qlnproj"));
    saveProject(first, project);
    ASSERT_TRUE(QFileInfo::exists(project));
    EXPECT_FALSE(first.form().document().isModified());
    EXPECT_EQ(first.form().windowTitle(), caption(project, QSize(120, 90)));
    EXPECT_EQ(first.dialogs.projectStarts.value(0), first.dir.filePath(QStringLiteral("chart.qlnproj")));
    const Snapshot saved = snapshot(first.form());

    struct Road
    {
        const char *name;
        std::function<void(FormHarness &)> take;
        QStringList commandLine;
    };
    const Road roads[] = {
        { "File Open", [&](FormHarness &h) { EXPECT_TRUE(h.open(project)); }, {} },
        { "command line", [](FormHarness &) {}, { project } },
        { "drop",
            [&](FormHarness &h) {
                drop(h.form(), project);
                EXPECT_TRUE(QTest::qWaitFor([&] { return h.form().document().pointCount() == 3; }, 5000));
                h.waitIdle();
            },
            {} },
        { "Open Recent",
            [&](FormHarness &h) {
                EXPECT_TRUE(h.open(project));
                ui(h.form()).FileNew1->trigger();
                QMenu *recent = ui(h.form()).FileOpenRecentItem;
                ASSERT_FALSE(recent->actions().isEmpty());
                recent->actions().first()->trigger();
                h.waitIdle();
            },
            {} },
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        FormHarness h(kIni, road.commandLine);
        road.take(h);
        TForm1 &f = h.form();
        EXPECT_EQ(bytesOf(f.document().picture()), saved.pixels);
        EXPECT_EQ(f.document().pointCount(), 3);
        EXPECT_EQ(f.document().seriesCount(), 2);
        EXPECT_EQ(f.document().notes(), notes);
        EXPECT_TRUE(f.document().scale().factor == 0.25L);
        EXPECT_EQ(f.document().pictureFileName(), saved.pictureName);
        EXPECT_EQ(f.document().projectFileName(), project);
        EXPECT_EQ(f.windowTitle(), caption(project, QSize(120, 90)));
        EXPECT_FALSE(f.document().isModified());
        // Undo works as after recording: the last point comes off.
        ui(f).EditUndo1->trigger();
        EXPECT_EQ(f.document().pointCount(), 2);
        EXPECT_EQ(h.dialogs.unexpected, 0);
        h.dialogs.answers.push_back(QMessageBox::No); // the undo is let go at the end
    }
}

TEST(ProjectWindow, CtrlSSavesTheProjectInPlaceAndSaveAsKeepsItsDialogs)
{
    FormHarness h(kIni);
    makeSession(h);
    const QString project = h.dir.filePath(QStringLiteral("inplace.qlnproj"));
    saveProject(h, project, true);
    h.click(70, 70);
    ASSERT_TRUE(h.form().document().isModified());
    const int titlesBefore = h.dialogs.saveTitles.size();
    // Ctrl+S: no dialog at all, the project written where it is.
    QTest::keyClick(&h.form(), Qt::Key_S, Qt::ControlModifier);
    h.waitIdle();
    EXPECT_EQ(h.dialogs.saveTitles.size(), titlesBefore);
    EXPECT_FALSE(h.form().document().isModified());
    QString why;
    const std::optional<qln::ProjectData> back = qln::readProjectFile(project, &why);
    ASSERT_TRUE(back) << qPrintable(why);
    EXPECT_EQ(back->points.size(), size_t(4));
    EXPECT_TRUE(back->embedded); // as it was saved
    // Save As still asks for the coordinate file and the picture.
    ui(h.form()).FileSaveAs1->trigger();
    h.waitIdle();
    ASSERT_EQ(h.dialogs.saveTitles.size(), titlesBefore + 2);
    EXPECT_EQ(h.dialogs.saveTitles[titlesBefore], QStringLiteral("Save Coordinate File"));
    EXPECT_EQ(h.dialogs.saveTitles[titlesBefore + 1], QStringLiteral("Save Image File"));
}

// The question comes for every change a save keeps, not only points, and names what it saves.
TEST(ProjectWindow, SaveQuestionCoversCalibrationAndNotesAndNamesWhatIsSaved)
{
    struct Row
    {
        const char *change;
        bool fromProject;
        std::function<void(FormHarness &)> apply;
        QString question;
    };
    const qln::ProjectNotes notes { QStringLiteral("Lab notebook"), {}, {}, {} };
    const Row rows[] = {
        { "calibration alone", false,
            [](FormHarness &h) {
                h.form().document().setScale({ 2.0L, QStringLiteral("mm") });
            },
            QStringLiteral("The changes to the calibration, series or notes will be discarded. Do you want to save "
                           "them as a project first?") },
        { "notes alone", false,
            [&](FormHarness &h) {
                QTimer timer;
                answerNotesDialog(timer, notes);
                ui(h.form()).FileProjectNotes1->trigger();
            },
            QStringLiteral("The changes to the calibration, series or notes will be discarded. Do you want to save "
                           "them as a project first?") },
        { "calibration of a project", true,
            [](FormHarness &h) {
                h.form().document().setScale({ 3.0L, QStringLiteral("mm") });
            },
            QStringLiteral(
                "The changes to the project q.qlnproj will be discarded. Do you want to save the project first?") },
        { "notes of a project", true,
            [&](FormHarness &h) {
                QTimer timer;
                answerNotesDialog(timer, notes);
                ui(h.form()).FileProjectNotes1->trigger();
            },
            QStringLiteral(
                "The changes to the project q.qlnproj will be discarded. Do you want to save the project first?") },
        { "points", false, [](FormHarness &h) { h.click(5, 5); },
            QStringLiteral("The recorded points will be discarded. Do you want to save the coordinates and the marked "
                           "picture first?") },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.change);
        FormHarness h(kIni);
        const QString picture = writeBmp(patternPicture(60, 40), h.dir.path(), QStringLiteral("q.bmp"));
        ASSERT_TRUE(h.open(picture));
        const QString project = h.dir.filePath(QStringLiteral("q.qlnproj"));
        if (row.fromProject)
            saveProject(h, project);
        ASSERT_FALSE(h.form().document().isModified());
        row.apply(h);
        ASSERT_TRUE(h.form().document().isModified());

        // Cancel keeps everything as it is.
        h.dialogs.answers.push_back(QMessageBox::Cancel);
        ui(h.form()).FileNew1->trigger();
        ASSERT_EQ(h.dialogs.asked.size(), 1);
        EXPECT_EQ(h.dialogs.asked.last(), row.question);
        EXPECT_EQ(h.form().document().pictureFileName(), picture);

        // Yes saves what was named, off this thread, and the new document follows once it is written.
        h.dialogs.answers.push_back(QMessageBox::Yes);
        if (row.question.contains(QStringLiteral("coordinates"))) {
            h.dialogs.savePaths.push_back(h.dir.filePath(QStringLiteral("q.txt")));
            h.dialogs.savePaths.push_back(h.dir.filePath(QStringLiteral("q-marked.bmp")));
            h.dialogs.saveFilters.push_back(QString());
            h.dialogs.saveFilters.push_back(QStringLiteral("Bitmap Image Files (*.bmp)"));
        } else if (!row.fromProject) {
            h.dialogs.savePaths.push_back(project);
        }
        ui(h.form()).FileNew1->trigger();
        h.waitIdle();
        EXPECT_EQ(h.form().document().pictureFileName(), QStringLiteral("untitled"));
        if (row.question.contains(QStringLiteral("coordinates"))) {
            EXPECT_TRUE(QFileInfo::exists(h.dir.filePath(QStringLiteral("q.txt"))));
            EXPECT_TRUE(QFileInfo::exists(h.dir.filePath(QStringLiteral("q-marked.bmp"))));
            continue;
        }
        QString why;
        const std::optional<qln::ProjectData> back = qln::readProjectFile(project, &why);
        ASSERT_TRUE(back) << qPrintable(why);
        if (QString(row.change).contains(QStringLiteral("notes")))
            EXPECT_EQ(back->notes, notes);
        else
            EXPECT_TRUE(back->scale.factor == (row.fromProject ? 3.0L : 2.0L));
        EXPECT_EQ(h.dialogs.unexpected, 0);
    }
}

TEST(ProjectWindow, ClosingWithChangesSavesTheProjectThenCloses)
{
    FormHarness h(kIni);
    makeSession(h);
    const QString project = h.dir.filePath(QStringLiteral("close.qlnproj"));
    saveProject(h, project);
    h.click(80, 10);
    h.dialogs.answers.push_back(QMessageBox::Yes);
    h.form().close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !h.form().isVisible(); }, 10000));
    QString why;
    const std::optional<qln::ProjectData> back = qln::readProjectFile(project, &why);
    ASSERT_TRUE(back) << qPrintable(why);
    EXPECT_EQ(back->points.size(), size_t(4));
}

// Missing or changed: locate it, open the changed one anyway, or cancel; the document open before stays
// whole until the new one is.
TEST(ProjectWindow, MissingOrChangedPictureIsAskedAbout)
{
    FormHarness maker(kIni);
    const QString picture = makeSession(maker, QStringLiteral("pic.bmp"));
    const QString project = maker.dir.filePath(QStringLiteral("m.qlnproj"));
    saveProject(maker, project);
    const QByteArray savedPixels = bytesOf(maker.form().document().picture());
    const QString moved = maker.dir.filePath(QStringLiteral("elsewhere.bmp"));
    ASSERT_TRUE(QFile::rename(picture, moved));

    struct Row
    {
        const char *name;
        bool changed; // the picture in place differs (same size) instead of missing
        int choice; // 0 locate, 1 open anyway, -1 cancel
        bool opens;
    };
    for (const Row &row : { Row { "missing, located", false, 0, true }, Row { "missing, cancelled", false, -1, false },
             Row { "changed, opened anyway", true, 1, true }, Row { "changed, located", true, 0, true },
             Row { "changed, cancelled", true, -1, false } }) {
        SCOPED_TRACE(row.name);
        QFile::remove(picture);
        if (row.changed) {
            QImage other = patternPicture(120, 90);
            other.setPixelColor(3, 3, Qt::green);
            ASSERT_TRUE(other.save(picture, "BMP"));
        }
        FormHarness h(kIni);
        const QString before = writeBmp(patternPicture(70, 50), h.dir.path(), QStringLiteral("before.bmp"));
        ASSERT_TRUE(h.open(before));
        h.click(4, 4);
        h.form().document().markSaved();
        const Snapshot kept = snapshot(h.form());
        h.dialogs.choices.push_back(row.choice);
        if (row.choice == 0)
            h.dialogs.openPaths.push_back(moved);
        h.dialogs.openPaths.push_front(project);
        ui(h.form()).FileOpen1->trigger();
        h.waitIdle();
        h.waitIdle(); // the located picture loads as a second piece of work
        ASSERT_EQ(h.dialogs.choiceButtons.size(), size_t(1));
        EXPECT_EQ(h.dialogs.choiceButtons[0].size(), row.changed ? 2 : 1);
        EXPECT_TRUE(h.dialogs.choiceTexts[0].contains(QDir::toNativeSeparators(picture)));
        if (!row.opens) {
            const Snapshot now = snapshot(h.form());
            EXPECT_EQ(now.pixels, kept.pixels);
            EXPECT_EQ(now.points, kept.points);
            EXPECT_EQ(now.title, kept.title);
            continue;
        }
        EXPECT_EQ(h.form().document().projectFileName(), project);
        EXPECT_EQ(h.form().document().pointCount(), 3);
        const QString expectedPicture = row.choice == 0 ? moved : picture;
        EXPECT_EQ(h.form().document().pictureFileName(), expectedPicture);
        if (row.choice == 0)
            EXPECT_EQ(bytesOf(h.form().document().picture()), savedPixels);
        else
            EXPECT_NE(bytesOf(h.form().document().picture()), savedPixels);
    }
}

TEST(ProjectWindow, PictureOfAnotherSizeCannotBeOpenedAnywayAndDamagedProjectIsRefused)
{
    FormHarness maker(kIni);
    const QString picture = makeSession(maker, QStringLiteral("sz.bmp"));
    const QString project = maker.dir.filePath(QStringLiteral("sz.qlnproj"));
    saveProject(maker, project);
    ASSERT_TRUE(patternPicture(121, 90).save(picture, "BMP"));

    FormHarness h(kIni);
    const QString before = writeBmp(patternPicture(70, 50), h.dir.path(), QStringLiteral("before.bmp"));
    ASSERT_TRUE(h.open(before));
    const Snapshot kept = snapshot(h.form());
    // Open Anyway finds the size wrong: asked again, without that choice; then cancelled.
    h.dialogs.choices = { 1, -1 };
    EXPECT_FALSE(h.open(project));
    h.waitIdle();
    ASSERT_EQ(h.dialogs.choiceButtons.size(), size_t(2));
    EXPECT_EQ(h.dialogs.choiceButtons[1].size(), 1);
    EXPECT_TRUE(h.dialogs.choiceTexts[1].contains(QStringLiteral("120 x 90")));
    EXPECT_EQ(snapshot(h.form()).pixels, kept.pixels);

    // Not a project at all: one message, the document as it was.
    const QString damaged = h.dir.filePath(QStringLiteral("damaged.qlnproj"));
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK\x03\x04 not really");
    f.close();
    EXPECT_FALSE(h.open(damaged));
    ASSERT_FALSE(h.dialogs.informed.isEmpty());
    EXPECT_TRUE(h.dialogs.informed.last().startsWith(QStringLiteral("Unable to open ")));
    EXPECT_EQ(snapshot(h.form()).title, kept.title);
}

// A page really rendered from a PDF written now: saved as a project and opened again, the same pixels
// and the same page and resolution.
TEST(ProjectWindow, PdfPageRoundTrip)
{
    FormHarness first(kIni);
    const QString pdf = fixtures::writePdf(first.dir.filePath(QStringLiteral("paper.pdf")),
        { { QSizeF(300, 200), QPointF(10, 10) }, { QSizeF(200, 150), QPointF(20, 20) } });
    {
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&timer] {
            auto *d = qobject_cast<PdfPageDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            timer.stop();
            d->pageBox()->setValue(2);
            d->dpiBox()->setCurrentText(QStringLiteral("144"));
            d->accept();
        });
        timer.start(5);
        ASSERT_TRUE(first.open(pdf));
    }
    ASSERT_EQ(first.form().document().picture().size(), QSize(400, 300));
    first.click(40, 40);
    first.click(60, 45);
    const QString project = first.dir.filePath(QStringLiteral("paper.qlnproj"));
    saveProject(first, project);
    const QByteArray saved = bytesOf(first.form().document().picture());

    FormHarness h(kIni, { project });
    const qln::PictureSource &source = h.form().document().source();
    EXPECT_EQ(source.kind, qln::PictureSource::Kind::PdfPage);
    EXPECT_EQ(source.page, 2);
    EXPECT_EQ(source.dpi, 144);
    EXPECT_EQ(source.path, pdf);
    EXPECT_EQ(h.form().document().pointCount(), 2);
    EXPECT_EQ(bytesOf(h.form().document().picture()), saved);
    EXPECT_EQ(h.dialogs.unexpected, 0);
}

namespace {

// project.json as the archive holds it, unpacked by libzip itself.
QByteArray projectJsonIn(const QString &project)
{
    int error = 0;
    zip_t *za = zip_open(QFile::encodeName(project).constData(), ZIP_RDONLY, &error);
    if (!za)
        return {};
    QByteArray json;
    if (zip_file_t *f = zip_fopen(za, "project.json", 0)) {
        char chunk[65536];
        zip_int64_t n = 0;
        while ((n = zip_fread(f, chunk, sizeof chunk)) > 0)
            json.append(chunk, qsizetype(n));
        zip_fclose(f);
    }
    zip_discard(za);
    return json;
}

} // namespace

// A project of a PDF that needs a password keeps no password: opening it asks again, a cancel keeps
// the document open before, and the right password brings the page and its points back.
TEST(ProjectWindow, PasswordProtectedPdfIsAskedForAgainAndNeverStored)
{
    FormHarness first(kIni);
    const QString plain = fixtures::writePdf(
        first.dir.filePath(QStringLiteral("plain.pdf")), { { QSizeF(300, 200), QPointF(10, 10) } });
    const QString locked = first.dir.filePath(QStringLiteral("locked.pdf"));
    const QString password = QStringLiteral("Kw9-secret");
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    ASSERT_FALSE(qpdf.isEmpty()) << "qpdf is needed";
    ASSERT_EQ(QProcess::execute(qpdf,
                  { QStringLiteral("--encrypt"), password, QStringLiteral("owner"), QStringLiteral("256"),
                      QStringLiteral("--"), plain, locked }),
        0);
    QTimer pageDialog;
    QObject::connect(&pageDialog, &QTimer::timeout, [] {
        if (auto *d = qobject_cast<PdfPageDialog *>(QApplication::activeModalWidget()))
            d->accept();
    });
    pageDialog.start(5);
    first.dialogs.passwords = { password };
    ASSERT_TRUE(first.open(locked));
    first.click(40, 40);
    first.click(60, 45);
    const QString project = first.dir.filePath(QStringLiteral("locked.qlnproj"));
    saveProject(first, project);
    const QImage saved = first.form().document().picture();
    const QSize size = saved.size();

    const QByteArray json = projectJsonIn(project);
    ASSERT_TRUE(json.contains("\"pdf-page\""));
    EXPECT_FALSE(json.contains(password.toUtf8())) << "the password is never written";
    QFile archive(project);
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    EXPECT_FALSE(archive.readAll().contains(password.toUtf8()));

    FormHarness h(kIni);
    const QImage blank = h.form().document().picture();
    // Cancelled: refused with the reason, the blank page kept.
    h.dialogs.passwords = { std::nullopt };
    EXPECT_FALSE(h.open(project));
    ASSERT_EQ(h.dialogs.passwordPrompts.size(), 1);
    EXPECT_TRUE(h.dialogs.passwordPrompts[0].contains(QStringLiteral("locked.pdf")));
    EXPECT_TRUE(h.form().document().picture() == blank);
    EXPECT_EQ(h.form().document().pointCount(), 0);
    ASSERT_FALSE(h.dialogs.informed.isEmpty());
    EXPECT_TRUE(h.dialogs.informed.last().contains(QStringLiteral("needs a password")));
    // A wrong password, then the right one: asked each time, as for the PDF itself.
    h.dialogs.passwords = { QStringLiteral("wrong"), password };
    ASSERT_TRUE(h.open(project));
    EXPECT_EQ(h.dialogs.passwordPrompts.size(), 3);
    EXPECT_TRUE(h.dialogs.passwords.empty());
    EXPECT_EQ(h.form().document().source().kind, qln::PictureSource::Kind::PdfPage);
    EXPECT_EQ(h.form().document().source().path, locked);
    EXPECT_EQ(h.form().document().pointCount(), 2);
    EXPECT_EQ(h.form().document().picture().size(), size);
    // Pixels only: the rows' padding bytes of an odd width are no part of the picture.
    EXPECT_TRUE(h.form().document().picture() == saved) << "the page and its markers pixel for pixel";
    EXPECT_EQ(h.form().document().projectFileName(), project);
}

// The picture file gone by the time of the save: its pixels, taken off the window's picture on the
// pool without the markers, go into the project, which opens as the session was.
TEST(ProjectWindow, APictureFileGoneAtTheSaveIsEmbedded)
{
    FormHarness h(kIni);
    const QString picture = makeSession(h);
    const QImage marked = h.form().document().picture();
    ASSERT_TRUE(QFile::remove(picture));
    const QString project = h.dir.filePath(QStringLiteral("gone.qlnproj"));
    saveProject(h, project, false);
    EXPECT_FALSE(h.form().document().isModified());
    QString why;
    const std::optional<qln::ProjectData> back = qln::readProjectFile(project, &why);
    ASSERT_TRUE(back.has_value()) << qPrintable(why);
    EXPECT_TRUE(back->embedded);
    EXPECT_TRUE(back->embeddedPicture.convertToFormat(QImage::Format_RGB888)
        == patternPicture(120, 90).convertToFormat(QImage::Format_RGB888))
        << "the picture as it was opened, without a marker";
    FormHarness b(kIni, { project });
    EXPECT_TRUE(b.form().document().picture() == marked);
    EXPECT_EQ(b.form().document().pointCount(), 3);
}
