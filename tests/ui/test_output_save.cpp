#include "OutputFileFaults.h"
#include "OutputTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using qln::test::fileBytes;
using qln::test::OutputHarness;

namespace {

const QStringList kCoordinateFilters = {
    QStringLiteral("Text File (space delimted) (*.txt)"),
    QStringLiteral("Text File (comma delimited) (*.txt)"),
    QStringLiteral("Text File (tab delimited) (*.txt)"),
    QStringLiteral("AutoCad DXF File (*.dxf)"),
};
const QStringList kPictureFilters
    = { QStringLiteral("JPG Image (*.jpg)"), QStringLiteral("BMP Image (*.bmp)"), QStringLiteral("GIF Image (*.gif)") };
constexpr qln::ColorValue kRed = 0x0000FF;
constexpr qln::ColorValue kTeal = 0x9A8000;

struct CoordinateCase
{
    int entry;
    bool viaSaveAs;
    const char *separator; // nullptr: DXF
    const char *fileName; // as typed; the dialog's suffix follows the filter
    const char *written;
};

class SaveCoordinates : public ::testing::TestWithParam<CoordinateCase>
{
};

TEST_P(SaveCoordinates, WritesTheListTextsInTheChosenFormat)
{
    const CoordinateCase &c = GetParam();
    OutputHarness h;
    h.recordMarked(10, 20, kRed);
    h.recordMarked(300, 5, kRed);
    h.recordMarked(0, h.form().document().height() - 1, kRed);
    // A calibrated scale must not reach the file: it holds the list's pixel texts.
    h.form().document().setScaleSet(true);
    h.form().document().setScale({ 2.5L, QStringLiteral("Inches") });

    h.rec.savePaths = { h.dir.filePath(QString::fromLatin1(c.fileName)) };
    h.rec.saveFilters = { kCoordinateFilters[c.entry] };
    (c.viaSaveAs ? ui(h.form()).FileSaveAs1 : ui(h.form()).FileSave1)->trigger();

    ASSERT_EQ(h.rec.saveCalls.size(), 2u) << "both dialogs are shown every time";
    const qln::test::SaveCall &coord = h.rec.saveCalls[0];
    EXPECT_EQ(coord.title, QStringLiteral("Save Coordinate File"));
    EXPECT_EQ(coord.filters, kCoordinateFilters);
    EXPECT_EQ(coord.offeredFilter, kCoordinateFilters[0]);
    EXPECT_EQ(coord.defaultSuffix, QStringLiteral("txt"));
    EXPECT_EQ(h.rec.saveCalls[1].filters, kPictureFilters);
    EXPECT_TRUE(h.rec.informed.isEmpty()) << h.rec.informed.join(QLatin1Char('\n')).toStdString();

    const QString path = h.dir.filePath(QString::fromLatin1(c.written));
    const QByteArray bytes = fileBytes(path);
    if (c.separator) {
        QByteArray expected;
        for (int row = 0; row < 3; ++row)
            expected
                += h.gridText(row, 0).toLatin1() + c.separator + h.gridText(row, 1).toLatin1() + c.separator + "0\n";
        EXPECT_EQ(bytes, expected);
        EXPECT_EQ(expected.left(expected.indexOf(c.separator)), QByteArray("11"));
    } else {
        EXPECT_TRUE(bytes.startsWith("  0\nSECTION\n")) << bytes.left(40).toStdString();
        EXPECT_EQ(bytes.count("\nPOINT\n"), 3);
        EXPECT_TRUE(bytes.contains(" 10\n301.0\n 20\n" + h.gridText(1, 1).toLatin1() + ".0\n 30\n0.0\n"));
    }
    EXPECT_EQ(QDir(h.dir.path()).entryList({ QStringLiteral("pts*") }, QDir::Files),
        QStringList { QString::fromLatin1(c.written) });
    EXPECT_EQ(h.form().document().coordinateFileName(), path);
    EXPECT_EQ(h.form().document().pointCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Entries, SaveCoordinates,
    ::testing::Values(CoordinateCase { 0, false, " ", "pts", "pts.txt" },
        CoordinateCase { 1, true, ",", "pts.txt", "pts.txt" }, CoordinateCase { 2, false, "\t", "pts", "pts.txt" },
        CoordinateCase { 3, true, nullptr, "pts", "pts.dxf" }));

TEST(SaveSequence, CancelledCoordinatesStillOfferThePicture)
{
    OutputHarness h;
    const QPoint p = h.recordMarked(40, 30, kRed);
    h.rec.savePaths = { QString(), h.dir.filePath(QStringLiteral("only.bmp")) };
    h.rec.saveFilters = { QString(), kPictureFilters[1] };
    ui(h.form()).FileSave1->trigger();
    qln::test::waitIdle(h.form());
    ASSERT_EQ(h.rec.saveCalls.size(), 2u);
    EXPECT_EQ(QDir(h.dir.path()).entryList({ QStringLiteral("*.txt"), QStringLiteral("*.bmp") }, QDir::Files),
        QStringList { QStringLiteral("only.bmp") });
    const QImage saved(h.dir.filePath(QStringLiteral("only.bmp")));
    ASSERT_EQ(saved.size(), h.form().document().picture().size());
    EXPECT_EQ(qln::test::colourOf(saved, p.x(), p.y()), kRed);
    // The next dialog opens where the last coordinate file went: nothing was written, so unchanged.
    EXPECT_EQ(h.form().document().coordinateFileName(), QStringLiteral("untitled"));
}

TEST(SaveSequence, NextSaveOpensOnTheLastFileWithItsFilter)
{
    OutputHarness h;
    h.recordMarked(40, 30, kRed);
    const QString first = h.dir.filePath(QStringLiteral("first.dxf"));
    h.rec.savePaths = { first };
    h.rec.saveFilters = { kCoordinateFilters[3] };
    ui(h.form()).FileSave1->trigger();
    qln::test::waitIdle(h.form());
    ui(h.form()).FileSaveAs1->trigger();
    qln::test::waitIdle(h.form());
    ASSERT_EQ(h.rec.saveCalls.size(), 4u);
    EXPECT_EQ(h.rec.saveCalls[0].startPath, QStringLiteral("untitled.txt")) << "no folder chosen yet: a name only";
    EXPECT_EQ(h.rec.saveCalls[1].startPath, h.dir.path()) << "the picture goes beside the coordinates";
    EXPECT_EQ(h.rec.saveCalls[2].startPath, first);
    EXPECT_EQ(h.rec.saveCalls[2].offeredFilter, kCoordinateFilters[3]);
    EXPECT_EQ(ui(h.form()).SaveDirectory, h.dir.path());
}

// The first save of a document opens beside its picture; a blank or pasted picture has no folder of its
// own and opens in the folder used last: that of the last coordinate file, else of the last picture opened.
TEST(SaveSequence, FirstSaveOpensBesideThePictureElseInTheFolderUsedLast)
{
    OutputHarness h;
    const QString scans = h.dir.filePath(QStringLiteral("scans"));
    const QString results = h.dir.filePath(QStringLiteral("results"));
    ASSERT_TRUE(QDir().mkpath(scans) && QDir().mkpath(results));
    ASSERT_TRUE(h.open(qln::test::writeBmp(qln::test::patternPicture(60, 40), scans, QStringLiteral("chart.bmp"))));
    h.recordMarked(10, 10, kRed);
    h.rec.savePaths = { QString(), QString() };
    ui(h.form()).FileSave1->trigger();
    ASSERT_EQ(h.rec.saveCalls.size(), 2u);
    EXPECT_EQ(h.rec.saveCalls[0].startPath, scans + QStringLiteral("/chart.txt"));
    EXPECT_EQ(h.rec.saveCalls[1].startPath, scans);

    // A blank page: nothing saved yet, so the folder of the picture opened last.
    h.rec.answers = { QMessageBox::No };
    ui(h.form()).FileNew1->trigger();
    h.recordMarked(10, 10, kRed);
    h.rec.savePaths = { results + QStringLiteral("/blank.txt"), QString() };
    ui(h.form()).FileSave1->trigger();
    ASSERT_EQ(h.rec.saveCalls.size(), 4u);
    EXPECT_EQ(h.rec.saveCalls[2].startPath, scans + QStringLiteral("/untitled.txt"));
    EXPECT_EQ(h.rec.saveCalls[3].startPath, results) << "the picture goes beside the coordinates";

    // The next blank page: the folder of the last coordinate file.
    h.rec.answers = { QMessageBox::No };
    ui(h.form()).FileNew1->trigger();
    h.recordMarked(10, 10, kRed);
    h.rec.savePaths = { QString(), QString() };
    ui(h.form()).FileSave1->trigger();
    ASSERT_EQ(h.rec.saveCalls.size(), 6u);
    EXPECT_EQ(h.rec.saveCalls[4].startPath, results + QStringLiteral("/untitled.txt"));
    EXPECT_EQ(h.rec.saveCalls[5].startPath, results);
}

struct PictureCase
{
    int entry;
    const char *typed;
    const char *written;
    const char *format; // as an independent reader identifies the file
    int tolerance; // per channel at a marker pixel
};

class SavePicture : public ::testing::TestWithParam<PictureCase>
{
};

// A picture opened as JPG, marked in two colours, saved in each format with the markers intact.
TEST_P(SavePicture, CarriesTheMarkersInTheirColours)
{
    const PictureCase &c = GetParam();
    OutputHarness h;
    const QString source = h.dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(qln::test::patternPicture(160, 120).save(source, "JPG", 90));
    ASSERT_TRUE(h.open(source));
    const QPoint a = h.recordMarked(20, 30, kRed);
    const QPoint b = h.recordMarked(100, 90, kTeal);
    const QImage before = h.form().document().picture();

    h.rec.savePaths = { QString(), h.dir.filePath(QString::fromLatin1(c.typed)) };
    h.rec.saveFilters = { QString(), kPictureFilters[c.entry] };
    ui(h.form()).FileSave1->trigger();
    qln::test::waitIdle(h.form());
    ASSERT_TRUE(h.rec.informed.isEmpty()) << h.rec.informed.join(QLatin1Char('\n')).toStdString();

    const QString path = h.dir.filePath(QString::fromLatin1(c.written));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray(c.format));
    const QImage saved = reader.read();
    ASSERT_EQ(saved.size(), QSize(160, 120));
    for (const auto &[pt, colour] : { std::pair { a, kRed }, std::pair { b, kTeal } }) {
        for (const QPoint d : { QPoint(0, 0), QPoint(1, 0), QPoint(0, -1) }) {
            const QRgb got = saved.pixel(pt + d);
            const QColor want = QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
            EXPECT_LE(std::abs(qRed(got) - want.red()), c.tolerance) << pt.x() << "," << pt.y();
            EXPECT_LE(std::abs(qGreen(got) - want.green()), c.tolerance);
            EXPECT_LE(std::abs(qBlue(got) - want.blue()), c.tolerance);
        }
    }
    EXPECT_EQ(h.form().document().picture(), before) << "saving must not touch the document";
}

INSTANTIATE_TEST_SUITE_P(Formats, SavePicture,
    ::testing::Values(PictureCase { 1, "marked", "marked.bmp", "bmp", 0 },
        // a typed extension of another format decides the format
        PictureCase { 0, "typed.bmp", "typed.bmp", "bmp", 0 }));

INSTANTIATE_TEST_SUITE_P(Encoders, SavePicture,
    ::testing::Values(
        PictureCase { 0, "marked", "marked.jpg", "jpeg", 24 }, PictureCase { 2, "marked", "marked.gif", "gif", 0 }));

// What leaves the document: the flows that discard points and what each answer does.
enum class Flow { New, Open, Paste, Close };
enum class Answer { NotAsked, No, Cancel, YesSaved, YesDialogCancelled, YesWriteFailed };

struct DiscardCase
{
    Flow flow;
    int points;
    Answer answer;
    bool goesOn;
};

class DiscardPoints : public ::testing::TestWithParam<DiscardCase>
{
};

TEST_P(DiscardPoints, AsksOnlyWithPointsAndGoesOnOnlyWhenTheyAreSafe)
{
    const DiscardCase &c = GetParam();
    OutputHarness h;
    const QString bmp = qln::test::writeBmp(qln::test::patternPicture(64, 48), h.dir.path(), QStringLiteral("in.bmp"));
    QGuiApplication::clipboard()->setImage(qln::test::patternPicture(33, 22));
    for (int i = 0; i < c.points; ++i)
        h.recordMarked(10 + 7 * i, 10, kRed);

    const QString coordPath = h.dir.filePath(QStringLiteral("kept.txt"));
    switch (c.answer) {
    case Answer::NotAsked:
        break;
    case Answer::No:
        h.rec.answers = { QMessageBox::No };
        break;
    case Answer::Cancel:
        h.rec.answers = { QMessageBox::Cancel };
        break;
    case Answer::YesSaved:
        h.rec.answers = { QMessageBox::Yes };
        h.rec.savePaths = { coordPath };
        break;
    case Answer::YesDialogCancelled:
        h.rec.answers = { QMessageBox::Yes };
        break;
    case Answer::YesWriteFailed:
        h.rec.answers = { QMessageBox::Yes };
        h.rec.savePaths = { h.dir.filePath(QStringLiteral("missing-folder/kept.txt")) };
        break;
    }

    bool wentOn = false;
    switch (c.flow) {
    case Flow::New:
        ui(h.form()).FileNew1->trigger();
        wentOn = h.form().document().pointCount() == 0;
        break;
    case Flow::Open:
        h.rec.openPaths = { bmp };
        ui(h.form()).FileOpen1->trigger();
        qln::test::waitIdle(h.form());
        wentOn = h.rec.openPaths.empty();
        EXPECT_EQ(wentOn, h.form().document().pictureFileName() == bmp);
        break;
    case Flow::Paste:
        ui(h.form()).EditPaste1->trigger();
        qln::test::waitIdle(h.form());
        wentOn = h.form().document().picture().size() == QSize(33, 22);
        break;
    case Flow::Close:
        wentOn = h.form().close();
        EXPECT_EQ(wentOn, !h.form().isVisible());
        break;
    }
    EXPECT_EQ(wentOn, c.goesOn);
    // Closing keeps the document until the window goes; the others start a new one when they go on.
    EXPECT_EQ(h.form().document().pointCount(), c.goesOn && c.flow != Flow::Close ? 0 : c.points);

    if (c.answer == Answer::NotAsked) {
        EXPECT_TRUE(h.rec.askCalls.empty());
    } else {
        ASSERT_EQ(h.rec.askCalls.size(), 1u);
        EXPECT_EQ(h.rec.askCalls[0].title, QStringLiteral("Confirm"));
        EXPECT_EQ(h.rec.askCalls[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }
    const bool yes
        = c.answer == Answer::YesSaved || c.answer == Answer::YesDialogCancelled || c.answer == Answer::YesWriteFailed;
    EXPECT_EQ(h.rec.saveCalls.size(), yes ? 2u : 0u);
    EXPECT_EQ(QFile::exists(coordPath), c.answer == Answer::YesSaved);
    // A failed write says why; a cancelled coordinate dialog says that the points were not saved.
    const bool told = c.answer == Answer::YesWriteFailed || c.answer == Answer::YesDialogCancelled;
    ASSERT_EQ(h.rec.informed.size(), told ? 1 : 0);
    if (c.answer == Answer::YesDialogCancelled) {
        EXPECT_EQ(h.rec.informed[0],
            c.flow == Flow::Close ? QStringLiteral("The points were not saved, so the window stays open.")
                                  : QStringLiteral("The points were not saved, so they are kept."));
    }
}

std::vector<DiscardCase> discardCases()
{
    std::vector<DiscardCase> rows;
    for (Flow f : { Flow::New, Flow::Open, Flow::Paste, Flow::Close }) {
        rows.push_back({ f, 0, Answer::NotAsked, true });
        rows.push_back({ f, 2, Answer::No, true });
        rows.push_back({ f, 2, Answer::Cancel, false });
        rows.push_back({ f, 2, Answer::YesSaved, true });
        rows.push_back({ f, 2, Answer::YesDialogCancelled, false });
        rows.push_back({ f, 2, Answer::YesWriteFailed, false });
    }
    return rows;
}

std::string discardName(const ::testing::TestParamInfo<DiscardCase> &info)
{
    static const char *flows[] = { "New", "Open", "Paste", "Close" };
    static const char *answers[] = { "NoPoints", "No", "Cancel", "YesSaved", "YesDialogCancelled", "YesWriteFailed" };
    return std::string(flows[int(info.param.flow)]) + "_" + answers[int(info.param.answer)];
}

INSTANTIATE_TEST_SUITE_P(Flows, DiscardPoints, ::testing::ValuesIn(discardCases()), discardName);

enum class Fault { ReadOnlyFolder, FailsHalfWay };

class FailedSave : public ::testing::TestWithParam<Fault>
{
};

TEST_P(FailedSave, KeepsTheOldFileAndNamesFileAndReason)
{
    OutputHarness h;
    QTemporaryDir target;
    const QString path = target.filePath(QStringLiteral("points.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old points\n");
    }
    // Enough points that the file cannot be written in one block.
    for (int i = 0; i < 50000; ++i) {
        qln::TPointData p;
        p.xText = i + 1;
        p.yText = i + 2;
        h.form().document().replayPoint(p);
    }
    h.rec.savePaths = { path };
    h.rec.answers = { QMessageBox::Yes }; // replace the file that is there
    if (GetParam() == Fault::ReadOnlyFolder) {
        qln::test::ReadOnlyFolder guard(target.path());
        ui(h.form()).FileSave1->trigger();
        qln::test::waitIdle(h.form());
    } else {
        qln::test::FileSizeLimit guard(16 * 1024);
        ui(h.form()).FileSave1->trigger();
        qln::test::waitIdle(h.form());
    }
    EXPECT_EQ(fileBytes(path), QByteArray("old points\n"));
    ASSERT_EQ(h.rec.informed.size(), 1);
    const QString message = h.rec.informed[0];
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    EXPECT_GT(message.size(), path.size() + 20) << "the reason is missing: " << message.toStdString();
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("points.txt") });
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedSave, ::testing::Values(Fault::ReadOnlyFolder, Fault::FailsHalfWay));

// The coordinate file and the picture that cannot be written are reported in one wording: the file's
// name, then the system's reason.
TEST(SaveFailure, CoordinatesAndPictureSayWhyInOneWording)
{
    OutputHarness h;
    h.recordMarked(5, 5, kRed);
    const QString points = h.dir.filePath(QStringLiteral("gone/points.txt"));
    const QString picture = h.dir.filePath(QStringLiteral("gone/picture.bmp"));
    h.rec.savePaths = { points, picture };
    ui(h.form()).FileSave1->trigger();
    qln::test::waitIdle(h.form());
    EXPECT_EQ(h.rec.informed,
        (QStringList { QStringLiteral("Unable to save %1\n\nNo such file or directory").arg(points),
            QStringLiteral("Unable to save %1\n\nNo such file or directory").arg(picture) }));
}

// File, Exit, Yes on a full disk: the save fails with the system's reason, so nothing is discarded.
TEST(FullDiskSave, ExitKeepsTheWindowThePointsAndTheOldFile)
{
    qln::test::FullFileSystem disk;
    if (!disk.unavailable().isEmpty())
        GTEST_SKIP() << "no full file system to test on: " << disk.unavailable().toStdString();
    OutputHarness h;
    const QString path = disk.filePath(QStringLiteral("old.txt"));
    QByteArray old;
    for (int i = 0; i < 50; ++i)
        old += QByteArray::number(i) + " " + QByteArray::number(2 * i) + " 0\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    for (int i = 0; i < 30; ++i)
        h.recordMarked(5 + 3 * i, 5 + 2 * i, kRed);
    disk.fill(0);
    h.rec.answers = { QMessageBox::Yes, QMessageBox::Yes }; // save first, and replace old.txt
    h.rec.savePaths = { path };
    ui(h.form()).FileExit1->trigger();
    EXPECT_TRUE(h.form().isVisible()) << "the points are not on disk, so the window must stay";
    EXPECT_EQ(h.form().document().pointCount(), 30);
    EXPECT_EQ(fileBytes(path), old);
    ASSERT_EQ(h.rec.informed.size(), 1);
    EXPECT_TRUE(h.rec.informed[0].contains(path)) << h.rec.informed[0].toStdString();
    EXPECT_TRUE(h.rec.informed[0].contains(QStringLiteral("No space left on device")))
        << h.rec.informed[0].toStdString();

    // With room again the same answers save and the window goes.
    disk.empty();
    h.rec.answers = { QMessageBox::Yes, QMessageBox::Yes };
    h.rec.savePaths = { path };
    ui(h.form()).FileExit1->trigger();
    EXPECT_FALSE(h.form().isVisible());
    EXPECT_EQ(fileBytes(path).count('\n'), 30);
}

// The real dialogs behind the seam, driven offscreen: what the user is offered.
TEST(RealSaveDialog, OffersTheFiltersAndTakesTheSelectedFiltersExtension)
{
    QTemporaryDir dir;
    bool inspected = false;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        inspected = true;
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Save Coordinate File"));
        EXPECT_EQ(dlg->nameFilters(), kCoordinateFilters);
        EXPECT_EQ(dlg->selectedNameFilter(), kCoordinateFilters[0]);
        EXPECT_EQ(dlg->defaultSuffix(), QStringLiteral("txt"));
        EXPECT_TRUE(dlg->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_TRUE(dlg->filter().testFlag(QDir::Hidden));
        // The user picks the DXF entry and types a name without extension.
        auto *types = dlg->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(types, Qt::Key_Down);
        EXPECT_EQ(types->currentIndex(), 3);
        EXPECT_EQ(dlg->defaultSuffix(), QStringLiteral("dxf"));
        dlg->selectFile(dir.filePath(QStringLiteral("drawing")));
        QMetaObject::invokeMethod(dlg, "accept");
    });
    qln::UserDialogs real;
    QString filter = kCoordinateFilters[0];
    const QString path = real.saveFile(nullptr, QStringLiteral("Save Coordinate File"), dir.path(), kCoordinateFilters,
        &filter, QStringLiteral("txt"));
    EXPECT_TRUE(inspected);
    EXPECT_EQ(path, dir.filePath(QStringLiteral("drawing.dxf")));
    EXPECT_EQ(filter, kCoordinateFilters[3]);
}

TEST(RealPrintDialog, OffersPrintToFileOnly)
{
    bool inspected = false;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        inspected = true;
        EXPECT_EQ(dlg->options(), QAbstractPrintDialog::PrintToFile);
        dlg->reject();
    });
    qln::UserDialogs real;
    QPrinter printer;
    EXPECT_FALSE(real.choosePrinter(nullptr, printer, QStringLiteral("Print")));
    EXPECT_TRUE(inspected);
}

} // namespace
