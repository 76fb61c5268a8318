// The save and print dialogs never replace a file without a word and propose only names of the
// document being saved.
#include "OutputTestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPrinter>
#include <gtest/gtest.h>

using qln::test::fileBytes;
using qln::test::OutputHarness;

namespace {

constexpr qln::ColorValue kRed = 0x0000FF;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString replaceQuestion(const QString &name)
{
    return name + QStringLiteral(" already exists. Do you want to replace it?");
}

} // namespace

// After a first picture's points were saved, every new document proposes a name of its own.
TEST(SaveDialogs, ProposedCoordinateNameBelongsToTheCurrentDocument)
{
    OutputHarness h;
    const QString photo
        = qln::test::writeBmp(qln::test::patternPicture(40, 30), h.dir.path(), QStringLiteral("photo.bmp"));
    const QString second
        = qln::test::writeBmp(qln::test::patternPicture(30, 20), h.dir.path(), QStringLiteral("second.bmp"));
    ASSERT_TRUE(h.open(photo));
    h.recordMarked(5, 5, kRed);
    h.rec.savePaths = { h.dir.filePath(QStringLiteral("photo_pts.txt")) };
    ui(h.form()).FileSave1->trigger();
    qln::test::waitIdle(h.form());
    ASSERT_TRUE(QFile::exists(h.dir.filePath(QStringLiteral("photo_pts.txt"))));

    const auto proposed = [&h] {
        ui(h.form()).FileSave1->trigger();
        qln::test::waitIdle(h.form());
        return h.rec.saveCalls[h.rec.saveCalls.size() - 2].startPath;
    };
    EXPECT_EQ(proposed(), h.dir.filePath(QStringLiteral("photo_pts.txt"))) << "the file this document wrote";

    h.rec.answers = { QMessageBox::No }; // the points are saved; let them go
    ASSERT_TRUE(h.open(second));
    EXPECT_EQ(proposed(), h.dir.filePath(QStringLiteral("second.txt")));

    QGuiApplication::clipboard()->setImage(qln::test::patternPicture(20, 20));
    ui(h.form()).EditPaste1->trigger();
    qln::test::waitIdle(h.form());
    EXPECT_EQ(proposed(), h.dir.filePath(QStringLiteral("untitled.txt")));

    ASSERT_TRUE(h.open(photo));
    ui(h.form()).FileNew1->trigger();
    EXPECT_EQ(proposed(), h.dir.filePath(QStringLiteral("untitled.txt")));
    EXPECT_EQ(fileBytes(h.dir.filePath(QStringLiteral("photo_pts.txt"))).count('\n'), 1) << "never touched again";
}

TEST(SaveDialogs, CoordinateFileOfAnotherIsReplacedOnlyAfterYes)
{
    OutputHarness h;
    h.recordMarked(5, 5, kRed);
    const QString other = h.dir.filePath(QStringLiteral("other.txt"));
    writeFile(other, "keep\n");

    // No: back to the same dialog with the name kept; then cancelled, the file is as it was.
    h.rec.savePaths = { other, QString() };
    h.rec.answers = { QMessageBox::No };
    ui(h.form()).FileSave1->trigger();
    qln::test::waitIdle(h.form());
    ASSERT_EQ(h.rec.askCalls.size(), 1u);
    EXPECT_EQ(h.rec.askCalls[0].title, QStringLiteral("Confirm"));
    EXPECT_EQ(h.rec.askCalls[0].text, replaceQuestion(QStringLiteral("other.txt")));
    EXPECT_EQ(h.rec.askCalls[0].buttons, QMessageBox::Yes | QMessageBox::No);
    ASSERT_GE(h.rec.saveCalls.size(), 2u);
    EXPECT_EQ(h.rec.saveCalls[1].title, QStringLiteral("Save Coordinate File"));
    EXPECT_EQ(h.rec.saveCalls[1].startPath, other);
    EXPECT_EQ(fileBytes(other), QByteArray("keep\n"));

    // Yes replaces it; saving the same file again, now this document's, asks nothing.
    h.rec.savePaths = { other };
    h.rec.answers = { QMessageBox::Yes };
    ui(h.form()).FileSave1->trigger();
    qln::test::waitIdle(h.form());
    EXPECT_EQ(fileBytes(other).count('\n'), 1);
    EXPECT_FALSE(fileBytes(other).startsWith("keep"));
    h.recordMarked(9, 9, kRed);
    const size_t asked = h.rec.askCalls.size();
    h.rec.savePaths = { other };
    ui(h.form()).FileSave1->trigger();
    qln::test::waitIdle(h.form());
    EXPECT_EQ(h.rec.askCalls.size(), asked) << "re-saving the list is meant to be quick";
    EXPECT_EQ(fileBytes(other).count('\n'), 2);
}

TEST(SaveDialogs, PictureOverAnExistingFileIsAlwaysAskedAbout)
{
    OutputHarness h;
    const QString scan
        = qln::test::writeBmp(qln::test::patternPicture(40, 30), h.dir.path(), QStringLiteral("scan.bmp"));
    ASSERT_TRUE(h.open(scan));
    h.recordMarked(5, 5, kRed);
    const QByteArray original = fileBytes(scan);

    h.rec.savePaths = { QString(), scan, QString() };
    h.rec.answers = { QMessageBox::No };
    ui(h.form()).FileSave1->trigger();
    qln::test::waitIdle(h.form());
    EXPECT_EQ(fileBytes(scan), original) << "the scan must survive";
    ASSERT_EQ(h.rec.saveCalls.size(), 3u);
    EXPECT_EQ(h.rec.saveCalls[2].title, QStringLiteral("Save Image File"));
    EXPECT_EQ(h.rec.saveCalls[2].startPath, scan) << "back to the dialog with the name kept";
    ASSERT_EQ(h.rec.askCalls.size(), 1u);
    EXPECT_EQ(h.rec.askCalls[0].text, replaceQuestion(QStringLiteral("scan.bmp")));

    // A marked picture saved before is asked about too.
    const QString marked = h.dir.filePath(QStringLiteral("marked.bmp"));
    h.rec.savePaths = { QString(), marked };
    ui(h.form()).FileSave1->trigger();
    qln::test::waitIdle(h.form());
    ASSERT_TRUE(QFile::exists(marked));
    h.rec.savePaths = { QString(), marked };
    h.rec.answers = { QMessageBox::Yes };
    ui(h.form()).FileSave1->trigger();
    qln::test::waitIdle(h.form());
    EXPECT_EQ(h.rec.askCalls.size(), 2u);
    EXPECT_EQ(h.rec.askCalls.back().text, replaceQuestion(QStringLiteral("marked.bmp")));
}

TEST(SaveDialogs, TypedExtensionsGiveTheirFormat)
{
    OutputHarness h;
    h.recordMarked(5, 5, kRed);
    h.rec.savePaths = { h.dir.filePath(QStringLiteral("typed.dxf")), h.dir.filePath(QStringLiteral("x.png")) };
    h.rec.saveFilters = { QStringLiteral("Text File (space delimted) (*.txt)"), QStringLiteral("JPG Image (*.jpg)") };
    ui(h.form()).FileSave1->trigger();
    qln::test::waitIdle(h.form());
    EXPECT_TRUE(fileBytes(h.dir.filePath(QStringLiteral("typed.dxf"))).startsWith("  0\nSECTION\n"));
    EXPECT_FALSE(QFile::exists(h.dir.filePath(QStringLiteral("x.png"))));
    EXPECT_EQ(QImageReader(h.dir.filePath(QStringLiteral("x.png.jpg"))).format(), QByteArray("jpeg"));
}

// Printing list and picture to files: the picture gets a name of its own.
TEST(PrintDialogs, PictureJobProposesItsOwnFile)
{
    OutputHarness h;
    h.recordMarked(5, 5, kRed);
    const QString list = h.dir.filePath(QStringLiteral("list.pdf"));
    QStringList offered;
    bool first = true;
    h.rec.onPrinter = [&](QPrinter &printer) {
        offered << printer.outputFileName();
        if (first) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(list);
            first = false;
        }
    };
    h.rec.answers = { QMessageBox::Yes, QMessageBox::Yes };
    h.rec.printerAnswers = { true, true };
    ui(h.form()).FilePrint1->trigger();
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[1], h.dir.filePath(QStringLiteral("list-picture.pdf")));
    EXPECT_TRUE(fileBytes(list).startsWith("%PDF"));
    EXPECT_TRUE(fileBytes(h.dir.filePath(QStringLiteral("list-picture.pdf"))).startsWith("%PDF"));

    // The next Print offers the list's file again. The print dialog asks itself about a file that is
    // there (PrintIntoExistingFile in the print tests), so no question of ours follows it.
    h.rec.askCalls.clear();
    h.rec.answers = { QMessageBox::Yes, QMessageBox::No };
    h.rec.printerAnswers = { true };
    ui(h.form()).FilePrint1->trigger();
    ASSERT_EQ(offered.size(), 3);
    EXPECT_EQ(offered[2], list);
    EXPECT_EQ(h.rec.printerCalls, 3);
    ASSERT_EQ(h.rec.askCalls.size(), 2u);
    EXPECT_EQ(h.rec.askCalls[1].text, QStringLiteral("Do you want to print image?"));
}
