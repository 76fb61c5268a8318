#include "FormHarness.h"
#include "OpenPictureDialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace qln::test;

namespace {

const QStringList kFilters
    = { QStringLiteral("All Image Files (*.jpg *.jpeg *.bmp *.gif)"), QStringLiteral("All Files (*)") };

// A stale folder (removed since, or a hand-edited DIRECTORY) opens the dialog in the nearest folder that is
// still there, with no name typed in.
TEST(OpenDialog, StartsInTheNearestExistingFolderWithAnEmptyName)
{
    FormHarness h;
    TForm1 &f = h.form();
    const QString base = QDir::toNativeSeparators(h.dir.path());
    const QString bmp = writeBmp(patternPicture(4, 4), h.dir.path(), QStringLiteral("a.bmp"));
    struct Row
    {
        QString lastDirectory;
        QString start;
    };
    for (const Row &row : { Row { base, base }, Row { h.dir.filePath(QStringLiteral("gone")), base },
             Row { h.dir.filePath(QStringLiteral("gone/deeper/still")), base }, Row { bmp, base },
             Row { QString(), QString() } }) {
        ui(f).LastDirectory = row.lastDirectory;
        ui(f).FileOpen1->trigger(); // the scripted dialog cancels
        qln::test::waitIdle(f);
        EXPECT_EQ(h.dialogs.lastOpenDir, row.start) << row.lastDirectory.toStdString();
    }

    qln::OpenPictureDialog dlg(nullptr, h.dir.filePath(QStringLiteral("gone")), kFilters);
    EXPECT_EQ(QDir(dlg.directory()).absolutePath(), QDir(h.dir.path()).absolutePath());
    auto *name = dlg.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->text().isEmpty()) << name->text().toStdString();
}

// The dialog opens on its first entry, which names every kind Quillon opens: a folder of PNG and PDF
// charts shows them, and still not the files Quillon cannot open.
TEST(OpenDialog, DefaultEntryListsEveryKindQuillonOpens)
{
    FormHarness h;
    ui(h.form()).FileOpen1->trigger(); // the scripted dialog cancels; the filters stay
    const QStringList filters = h.dialogs.lastOpenFilters;
    ASSERT_FALSE(filters.isEmpty());
    QTemporaryDir charts;
    const QStringList opened = { QStringLiteral("a.png"), QStringLiteral("b.pdf"), QStringLiteral("c.JPG"),
        QStringLiteral("d.tif"), QStringLiteral("e.gif"), QStringLiteral("f.webp") };
    for (const QString &name : opened + QStringList { QStringLiteral("notes.txt"), QStringLiteral("data.csv") }) {
        QFile f(charts.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    qln::OpenPictureDialog dlg(nullptr, charts.path(), filters);
    EXPECT_EQ(dlg.selectedNameFilter(), filters.first());
    auto *list = dlg.findChild<QAbstractItemView *>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    QStringList shown;
    const bool listed = QTest::qWaitFor(
        [&] {
            shown.clear();
            for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r)
                shown << list->model()->index(r, 0, list->rootIndex()).data().toString();
            return shown.size() >= opened.size();
        },
        10000);
    EXPECT_TRUE(listed);
    shown.sort(Qt::CaseInsensitive);
    EXPECT_EQ(shown, opened);
}

class OpenDialogPreview : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Types the file's name, as a person does, and waits until its preview has arrived from the worker.
    static bool typed(qln::OpenPictureDialog &dlg, const QString &path)
    {
        auto *name = dlg.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name)
            return false;
        name->setFocus();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QFileInfo(path).fileName());
        return QTest::qWaitFor([&] { return dlg.previewedFile() == path; }, 10000);
    }
    // Makes it the current file of the list, as a click or the arrow keys do.
    static bool picked(qln::OpenPictureDialog &dlg, const QString &path)
    {
        auto *list = dlg.findChild<QAbstractItemView *>(QStringLiteral("listView"));
        if (!list)
            return false;
        const bool found = QTest::qWaitFor(
            [&] {
                for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r) {
                    const QModelIndex i = list->model()->index(r, 0, list->rootIndex());
                    if (i.data().toString() == QFileInfo(path).fileName()) {
                        list->setCurrentIndex(i);
                        return true;
                    }
                }
                return false;
            },
            10000);
        return found && QTest::qWaitFor([&] { return dlg.previewedFile() == path; }, 10000);
    }
};

TEST_F(OpenDialogPreview, ShowsTheSelectedPictureFittedWithItsSizeAndKind)
{
    QImage scan(1600, 1200, QImage::Format_RGB32);
    scan.fill(qRgb(200, 40, 40));
    const QString jpeg = dir.filePath(QStringLiteral("scan.jpg"));
    ASSERT_TRUE(scan.save(jpeg, "JPEG", 90));
    QImage chart(300, 600, QImage::Format_RGB32);
    chart.fill(qRgb(20, 60, 220));
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    ASSERT_TRUE(chart.save(png, "PNG"));
    // A BMP header claiming 6000 x 4000 pixels: too many to decode whole for a preview.
    QByteArray big;
    {
        QBuffer b(&big);
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImage(2, 2, QImage::Format_RGB888).save(&b, "BMP"));
    }
    qToLittleEndian<qint32>(6000, big.data() + 18);
    qToLittleEndian<qint32>(4000, big.data() + 22);
    const QString bmp = dir.filePath(QStringLiteral("huge.bmp"));
    QFile f(bmp);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(big);
    f.close();

    qln::OpenPictureDialog dlg(nullptr, dir.path(), kFilters);
    dlg.selectNameFilter(kFilters.last()); // PNG is opened under All Files
    EXPECT_TRUE(dlg.testOption(QFileDialog::DontUseNativeDialog));
    dlg.show();
    ASSERT_TRUE(dlg.PreviewImage->isVisible()) << "the preview is part of the dialog";

    struct Row
    {
        QString path;
        bool typeName; // or pick it in the list
        const char *text;
        QSize shown; // empty: no picture
        QRgb colour;
    };
    for (const Row &row : { Row { jpeg, true, "1600 x 1200 pixels, JPEG", { 220, 165 }, qRgb(200, 40, 40) },
             Row { png, true, "300 x 600 pixels, PNG", { 110, 220 }, qRgb(20, 60, 220) },
             Row { bmp, true, "6000 x 4000 pixels, BMP", {}, 0 },
             Row { jpeg, false, "1600 x 1200 pixels, JPEG", { 220, 165 }, qRgb(200, 40, 40) } }) {
        ASSERT_TRUE(row.typeName ? typed(dlg, row.path) : picked(dlg, row.path)) << row.path.toStdString();
        EXPECT_TRUE(dlg.PreviewText->text().startsWith(QString::fromLatin1(row.text)))
            << dlg.PreviewText->text().toStdString();
        const QPixmap shown = dlg.PreviewImage->pixmap();
        if (row.shown.isEmpty()) {
            EXPECT_TRUE(shown.isNull()) << row.path.toStdString();
            continue;
        }
        ASSERT_EQ(shown.size(), row.shown) << row.path.toStdString();
        const QRgb got = shown.toImage().pixel(row.shown.width() / 2, row.shown.height() / 2);
        EXPECT_LE(std::abs(qRed(got) - qRed(row.colour)) + std::abs(qGreen(got) - qGreen(row.colour))
                + std::abs(qBlue(got) - qBlue(row.colour)),
            20)
            << row.path.toStdString();
    }
    // A name that is no file has no preview.
    auto *name = dlg.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QStringLiteral("nothing.jpg"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.previewedFile().endsWith(QLatin1String("nothing.jpg")); }, 10000));
    EXPECT_TRUE(dlg.PreviewImage->pixmap().isNull());
    EXPECT_TRUE(dlg.PreviewText->text().isEmpty() || !dlg.PreviewText->text().contains(QLatin1String("pixels")));
}

} // namespace
