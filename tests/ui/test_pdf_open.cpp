// A page of a PDF file opened through the real window: File Open and a drop, the page dialog answered
// as a person would, passwords through the dialog seam, and refusals that keep the document.
#include "FormHarness.h"
#include "HelpUnit.h"
#include "PdfFixtures.h"
#include "PdfPageDialog.h"
#include "RecentPictures.h"
#include "progress.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>

using namespace qln::test;
using namespace fixtures;

namespace {

const QList<PageSpec> kThree = { { QSizeF(612, 792), QPointF(72, 72) }, { QSizeF(792, 612), QPointF(600, 400) },
    { QSizeF(300, 200), QPointF(10, 100) } };

QString caption(const QString &name, int w, int h)
{
    return QStringLiteral("QLN -  %1   %2 x %3").arg(name).arg(w).arg(h);
}

// Answers the page dialog once it is up: the page, the typed resolution and OK; page 0 cancels it.
class PageAnswer
{
public:
    PageAnswer(int page, int dpi)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, page, dpi] {
            auto *d = qobject_cast<PdfPageDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            timer_.stop();
            ++shown;
            if (page == 0) {
                d->reject();
                return;
            }
            d->pageBox()->setValue(page);
            d->dpiBox()->setCurrentText(QString::number(dpi));
            d->accept();
        });
        timer_.start(5);
    }
    int shown = 0;

private:
    QTimer timer_;
};

// The black pixels' extent: the square is the only black on these pages.
QRect blackArea(const QImage &img)
{
    QRect r;
    for (int y = 0; y < img.height(); ++y) {
        const uchar *row = img.constScanLine(y);
        for (int x = 0; x < img.width(); ++x)
            if (row[3 * x] == 0 && row[3 * x + 1] == 0 && row[3 * x + 2] == 0)
                r |= QRect(x, y, 1, 1);
    }
    return r;
}

// A picture with a point on it, to show that a refused or cancelled open leaves the document alone.
struct WithPoint
{
    QImage picture;
    QString title;
};
WithPoint openBmpWithPoint(FormHarness &h)
{
    const QString bmp = writeBmp(patternPicture(64, 48), h.dir.path(), QStringLiteral("kept.bmp"));
    EXPECT_TRUE(h.open(bmp));
    h.click(10, 10);
    EXPECT_EQ(h.form().document().pointCount(), 1);
    return { h.form().document().picture(), h.form().windowTitle() };
}

void expectKept(FormHarness &h, const WithPoint &before)
{
    TForm1 &f = h.form();
    EXPECT_EQ(f.document().picture(), before.picture);
    EXPECT_EQ(f.document().pointCount(), 1);
    EXPECT_EQ(f.windowTitle(), before.title);
    EXPECT_EQ(f.document().source().kind, qln::PictureSource::Kind::File);
    EXPECT_TRUE(ui(f).EditUndo1->isEnabled());
}

QString encrypt(FormHarness &h, const QString &user)
{
    const QString plain = writePdf(h.dir.filePath(QStringLiteral("plain.pdf")), kThree, false);
    const QString out = h.dir.filePath(QStringLiteral("locked.pdf"));
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    EXPECT_FALSE(qpdf.isEmpty()) << "qpdf is needed";
    EXPECT_EQ(QProcess::execute(qpdf,
                  { QStringLiteral("--encrypt"), user, QStringLiteral("owner"), QStringLiteral("256"),
                      QStringLiteral("--"), plain, out }),
        0);
    return out;
}

} // namespace

TEST(PdfOpen, FileOpenOffersPdfAfterThePictureFilters)
{
    FormHarness h;
    ui(h.form()).FileOpen1->trigger(); // cancelled
    qln::test::waitIdle(h.form());
    const QStringList filters = h.dialogs.lastOpenFilters;
    ASSERT_EQ(filters.size(), 9);
    EXPECT_EQ(filters[6], QStringLiteral("All Files (*)"));
    EXPECT_EQ(filters[7], QStringLiteral("PDF Documents (*.pdf)"));
    EXPECT_EQ(filters[8], QStringLiteral("Quillon projects (*.qlnproj)"));
}

TEST(PdfOpen, TheChosenPageBecomesThePictureAsAnOpenedPictureDoes)
{
    FormHarness h;
    TForm1 &f = h.form();
    const WithPoint before = openBmpWithPoint(h);
    h.pickZoom(200);
    const QString path = writePdf(h.dir.filePath(QStringLiteral("chart.pdf")), kThree, false);
    h.dialogs.openPaths.push_back(path);
    h.dialogs.answers.push_back(QMessageBox::No); // the point need not be saved
    PageAnswer answer(2, 144);
    ui(f).FileOpen1->trigger();
    qln::test::waitIdle(f);
    EXPECT_EQ(answer.shown, 1);
    EXPECT_TRUE(h.dialogs.informed.isEmpty()) << h.dialogs.informed.join(QLatin1Char('\n')).toStdString();
    const qln::Document &doc = f.document();
    ASSERT_EQ(doc.picture().size(), QSize(1584, 1224));
    EXPECT_EQ(doc.picture().format(), QImage::Format_RGB888);
    EXPECT_EQ(blackArea(doc.picture()), QRect(1200, 800, 144, 144));
    EXPECT_EQ(f.windowTitle(), caption(QDir::toNativeSeparators(path) + QStringLiteral(", page 2"), 1584, 1224));
    EXPECT_EQ(doc.source().kind, qln::PictureSource::Kind::PdfPage);
    EXPECT_EQ(doc.source().path, QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(doc.source().page, 2);
    EXPECT_EQ(doc.source().dpi, 144);
    EXPECT_TRUE(doc.pictureLoaded());
    EXPECT_EQ(ui(f).LastDirectory, QDir::toNativeSeparators(h.dir.path()));
    // InitSettings ran: no points, zoom and scale reset, status line as after any open.
    EXPECT_EQ(doc.pointCount(), 0);
    EXPECT_FALSE(ui(f).EditUndo1->isEnabled());
    EXPECT_TRUE(ui(f).FileSave1->isEnabled());
    EXPECT_EQ(f.ZoomPercent(), 100);
    EXPECT_EQ(f.panelText(StatusPanel::Points), QStringLiteral("Points: "));
    // Points are recorded on it as on any picture.
    h.click(1210, 810);
    EXPECT_EQ(doc.pointCount(), 1);
    EXPECT_NE(doc.picture(), before.picture);
}

TEST(PdfOpen, APdfDropOpensThroughThePageDialogAndProgressShowsWhileItRenders)
{
    FormHarness h;
    TForm1 &f = h.form();
    const QString path = writePdf(h.dir.filePath(QStringLiteral("drop.pdf")), kThree, false);
    // Sampled while the page renders: the progress window's visibility and its bar, shown at once
    // however quick this machine renders.
    TForm1::setProgressWindowDelay(0);
    bool seenVisible = false;
    QList<int> seenValues;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (ui(f).ProgressForm && ui(f).ProgressForm->isVisible()) {
            seenVisible = true;
            seenValues << ui(f).ProgressForm->percent();
        }
    });
    sampler.start(0);
    PageAnswer answer(1, 600); // 5100 x 6600: several bands
    QMimeData mime;
    mime.setUrls({ QUrl::fromLocalFile(path) });
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &drop);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.document().pictureLoaded(); }, 20000));
    sampler.stop();
    TForm1::setProgressWindowDelay(300);
    EXPECT_EQ(answer.shown, 1);
    EXPECT_EQ(f.document().picture().size(), QSize(5100, 6600));
    EXPECT_EQ(f.windowTitle(), caption(QDir::toNativeSeparators(path) + QStringLiteral(", page 1"), 5100, 6600));
    EXPECT_TRUE(seenVisible);
    EXPECT_TRUE(std::any_of(seenValues.begin(), seenValues.end(), [](int v) { return v > 0 && v < 100; }))
        << seenValues.size();
    EXPECT_FALSE(ui(f).ProgressForm->isVisible());
}

TEST(PdfOpen, CancellingThePageDialogKeepsTheDocument)
{
    FormHarness h;
    const WithPoint before = openBmpWithPoint(h);
    h.dialogs.openPaths.push_back(writePdf(h.dir.filePath(QStringLiteral("c.pdf")), kThree, false));
    h.dialogs.answers.push_back(QMessageBox::No);
    PageAnswer cancel(0, 0);
    ui(h.form()).FileOpen1->trigger();
    qln::test::waitIdle(h.form());
    EXPECT_EQ(cancel.shown, 1);
    expectKept(h, before);
    EXPECT_TRUE(h.dialogs.informed.isEmpty());
}

TEST(PdfOpen, DamagedEmptyAndLockedFilesAreRefusedNamingFileAndReason)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        std::vector<std::optional<QString>> passwords; // typed in turn; nullopt cancels
        const char *reason;
    };
    const QByteArray noPages = handPdf({ "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>" });
    const QByteArray garbage = QByteArray("%PDF-1.4\n") + QByteArray(3000, 'Z');
    const Case cases[] = {
        { "nopages.pdf", noPages, {}, "has no pages" },
        { "garbage.pdf", garbage, {}, "damaged" },
        { "locked.pdf", QByteArray(), { std::nullopt }, "needs a password" },
        { "locked.pdf", QByteArray(), { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") },
            "not right 3 times" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason);
        FormHarness h;
        const WithPoint before = openBmpWithPoint(h);
        QString path;
        if (c.bytes.isEmpty()) {
            path = encrypt(h, QStringLiteral("secret"));
        } else {
            path = h.dir.filePath(QString::fromLatin1(c.name));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        for (const auto &p : c.passwords)
            h.dialogs.passwords.push_back(p);
        h.dialogs.openPaths.push_back(path);
        h.dialogs.answers.push_back(QMessageBox::No);
        ui(h.form()).FileOpen1->trigger();
        qln::test::waitIdle(h.form());
        EXPECT_EQ(h.dialogs.passwordPrompts.size(), qsizetype(c.passwords.size()));
        EXPECT_TRUE(h.dialogs.passwords.empty());
        ASSERT_EQ(h.dialogs.informed.size(), 1);
        EXPECT_TRUE(h.dialogs.informed.first().contains(QDir::toNativeSeparators(path)));
        EXPECT_TRUE(h.dialogs.informed.first().contains(QString::fromLatin1(c.reason)))
            << h.dialogs.informed.first().toStdString();
        expectKept(h, before);
    }
}

TEST(PdfOpen, TheRightPasswordOpensAfterAWrongOne)
{
    FormHarness h;
    const QString path = encrypt(h, QStringLiteral("secret"));
    h.dialogs.passwords = { QStringLiteral("Secret"), QStringLiteral("secret") };
    h.dialogs.openPaths.push_back(path);
    PageAnswer answer(3, 72);
    ui(h.form()).FileOpen1->trigger();
    qln::test::waitIdle(h.form());
    EXPECT_TRUE(h.dialogs.informed.isEmpty()) << h.dialogs.informed.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(h.dialogs.passwordPrompts.size(), 2);
    EXPECT_TRUE(h.dialogs.passwordPrompts[0].contains(QStringLiteral("locked.pdf")));
    EXPECT_TRUE(h.dialogs.passwordPrompts[1].contains(QStringLiteral("not right")));
    EXPECT_EQ(h.form().document().picture().size(), QSize(300, 200));
    EXPECT_EQ(blackArea(h.form().document().picture()), QRect(10, 100, 72, 72));
    EXPECT_EQ(h.form().document().source().page, 3);
}

TEST(PdfOpen, TheHelpTextSaysHow)
{
    const QString help = THelpForm::helpText();
    for (const char *says :
        { "PDF Documents (*.pdf)", "from 36 to 2400", "largest resolution that fits", ", page", "needs a password" })
        EXPECT_TRUE(help.contains(QString::fromLatin1(says))) << says;
}

TEST(PdfOpen, FromTheCommandLineAndOpenRecentThroughThePageDialog)
{
    QTemporaryDir files;
    const QString path = writePdf(files.filePath(QStringLiteral("cli.pdf")), kThree, false);
    std::optional<PageAnswer> answer(std::in_place, 3, 144);
    FormHarness h(QStringLiteral("[SETTINGS]\nSTARTUP TIPS=0\n"), { path });
    TForm1 &f = h.form();
    EXPECT_EQ(answer->shown, 1);
    EXPECT_TRUE(h.dialogs.informed.isEmpty()) << h.dialogs.informed.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(f.document().picture().size(), QSize(600, 400));
    EXPECT_EQ(f.windowTitle(), caption(QDir::toNativeSeparators(path) + QStringLiteral(", page 3"), 600, 400));
    EXPECT_EQ(ui(f).RecentPictures1->paths(), QStringList { path });
    // Chosen again from Open Recent, the file asks for its page again.
    ui(f).FileNew1->trigger();
    answer.emplace(1, 72);
    const QList<QAction *> entries = ui(f).FileOpenRecentItem->actions();
    const auto entry = std::find_if(
        entries.begin(), entries.end(), [](QAction *a) { return a->text().contains(QStringLiteral("cli.pdf")); });
    ASSERT_NE(entry, entries.end());
    (*entry)->trigger();
    qln::test::waitIdle(f);
    EXPECT_EQ(answer->shown, 1);
    EXPECT_EQ(f.document().picture().size(), QSize(612, 792));
    EXPECT_EQ(f.document().source().page, 1);
}
