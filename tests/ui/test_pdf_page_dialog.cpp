// The page dialog used as a person would: page and resolution chosen, typed and refused, on a
// three-page file made here.
#include "FormHarness.h"
#include "PdfFixtures.h"
#include "PdfPageDialog.h"

#include "codecs/PdfWorker.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

struct ThreePages
{
    QTemporaryDir dir;
    std::unique_ptr<qln::PdfFile> file;
    ThreePages()
    {
        const QString path = writePdf(dir.filePath(QStringLiteral("three.pdf")),
            { { QSizeF(612, 792), QPointF(72, 72) }, { QSizeF(792, 612), QPointF(600, 400) },
                { QSizeF(300, 200), QPointF(10, 100) } },
            false);
        QString error;
        file = qln::PdfFile::open(path, &error);
        EXPECT_TRUE(file) << error.toStdString();
    }
};

QString sizeText(int w, int h)
{
    const QLocale loc;
    return QStringLiteral("%1 x %2 pixels").arg(loc.toString(w), loc.toString(h));
}

void type(PdfPageDialog &d, const QString &text)
{
    QLineEdit *edit = d.dpiBox()->lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

TEST(PdfPageDialog, OffersEveryPageAndTheResolutionsWithThreeHundredFirst)
{
    ThreePages pdf;
    ASSERT_TRUE(pdf.file);
    PdfPageDialog d(*pdf.file, QStringLiteral("/some/where/three.pdf"));
    EXPECT_EQ(d.pageBox()->minimum(), 1);
    EXPECT_EQ(d.pageBox()->maximum(), 3);
    QStringList offered;
    for (int i = 0; i < d.dpiBox()->count(); ++i)
        offered << d.dpiBox()->itemText(i);
    EXPECT_EQ(offered, QStringList({ "72", "150", "300", "600", "1200" }));
    EXPECT_EQ(d.page(), 1);
    EXPECT_EQ(d.dpi(), 300);
    EXPECT_TRUE(d.sizeLabel()->text().contains(sizeText(2550, 3300))) << d.sizeLabel()->text().toStdString();
    EXPECT_TRUE(d.sizeLabel()->text().contains(QStringLiteral("25 MB")));
    EXPECT_TRUE(d.okButton()->isEnabled());

    // Each page shows its own thumbnail and size: the landscape page is wider than high, its square low right.
    struct Case
    {
        int page;
        QSize size;
        QPointF square; // its centre, as a share of the page
    };
    for (const Case &c : { Case { 1, QSize(2550, 3300), QPointF(108.0 / 612, 108.0 / 792) },
             Case { 2, QSize(3300, 2550), QPointF(636.0 / 792, 436.0 / 612) },
             Case { 3, QSize(1250, 833), QPointF(46.0 / 300, 136.0 / 200) } }) {
        SCOPED_TRACE(c.page);
        d.pageBox()->setValue(c.page);
        EXPECT_TRUE(d.sizeLabel()->text().contains(sizeText(c.size.width(), c.size.height())))
            << d.sizeLabel()->text().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.hasThumbnail(c.page); }, 10000));
        const QImage thumb = d.thumbnailLabel()->pixmap().toImage();
        ASSERT_FALSE(thumb.isNull());
        EXPECT_EQ(std::max(thumb.width(), thumb.height()), PdfPageDialog::kThumbnailSide);
        EXPECT_EQ(thumb.width() > thumb.height(), c.size.width() > c.size.height());
        EXPECT_EQ(thumb.pixel(int(c.square.x() * thumb.width()), int(c.square.y() * thumb.height())) & 0xffffff, 0u);
        EXPECT_EQ(thumb.pixel(thumb.width() / 2, 2) & 0xffffff, 0xffffffu);
    }
    d.pageBox()->setValue(9);
    EXPECT_EQ(d.page(), 3);
}

// With the program's windows up, sizes read like the coordinates beside them: no thousands separator.
TEST(PdfPageDialog, SizesShowWithoutThousandsSeparators)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    qln::test::FormHarness h;
    ThreePages pdf;
    ASSERT_TRUE(pdf.file);
    PdfPageDialog d(*pdf.file, QStringLiteral("/some/where/three.pdf"));
    EXPECT_TRUE(d.sizeLabel()->text().contains(QStringLiteral("2550 x 3300 pixels")))
        << d.sizeLabel()->text().toStdString();
    QLocale::setDefault(QLocale::system());
}

TEST(PdfPageDialog, TypedResolutionsFrom36To2400)
{
    ThreePages pdf;
    ASSERT_TRUE(pdf.file);
    PdfPageDialog d(*pdf.file, QStringLiteral("three.pdf"));
    struct Case
    {
        const char *typed;
        int dpi; // 0: not a resolution the dialog takes
        const char *shown;
    };
    for (const Case &c : { Case { "36", 36, "306 x 396" }, Case { "2400", 2400, "20,400 x 26,400" },
             Case { "35", 0, "Type a resolution" }, Case { "97", 97, "825 x 1,067" },
             Case { "", 0, "Type a resolution" }, Case { "2401", 0, "Type a resolution" } }) {
        SCOPED_TRACE(c.typed);
        type(d, QString::fromLatin1(c.typed));
        EXPECT_EQ(d.dpi(), c.dpi);
        QString shown = QString::fromLatin1(c.shown);
        if (c.dpi > 0) {
            const QSize px = pdf.file->pixelSize(1, c.dpi);
            shown = sizeText(px.width(), px.height());
        }
        EXPECT_TRUE(d.sizeLabel()->text().contains(shown)) << d.sizeLabel()->text().toStdString();
        EXPECT_EQ(d.okButton()->isEnabled(), c.dpi > 0);
    }
}

TEST(PdfPageDialog, ABeyondTheLimitsChoiceIsRefusedAndTheLargestThatFitsOffered)
{
    ThreePages pdf;
    ASSERT_TRUE(pdf.file);
    qln::PictureLimits limits;
    limits.maxSide = 1000;
    limits.maxBytes = qint64(1) << 40;
    PdfPageDialog d(*pdf.file, QStringLiteral("three.pdf"), nullptr, limits);
    d.show();
    EXPECT_FALSE(d.okButton()->isEnabled());
    EXPECT_TRUE(d.sizeLabel()->text().contains(QStringLiteral("90 dpi"))) << d.sizeLabel()->text().toStdString();
    ASSERT_TRUE(d.useLargestButton()->isVisible());
    QTest::mouseClick(d.useLargestButton(), Qt::LeftButton);
    EXPECT_EQ(d.dpi(), 90);
    EXPECT_TRUE(d.okButton()->isEnabled());
    EXPECT_FALSE(d.useLargestButton()->isVisible());
    EXPECT_TRUE(d.sizeLabel()->text().contains(sizeText(765, 990)));
    // The small third page fits at 200 dpi (833 x 556); back on the first the refusal returns.
    d.pageBox()->setValue(3);
    type(d, QStringLiteral("200"));
    EXPECT_TRUE(d.okButton()->isEnabled());
    d.pageBox()->setValue(1);
    EXPECT_FALSE(d.okButton()->isEnabled());
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

// A page of one huge image takes Poppler seconds even for its thumbnail: the dialog comes up and answers
// meanwhile, the thumbnail shows when it is drawn, and a dialog closed before that does not wait for it.
TEST(PdfPageDialog, AnswersAtOnceWhileAHugePagesThumbnailIsDrawn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.pdf"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(hugeImagePage(30000));
    }
    ASSERT_LT(QFileInfo(path).size(), 100 * 1024);
    QString error;
    const auto file = qln::PdfFile::open(path, &error);
    ASSERT_TRUE(file) << error.toStdString();

    QElapsedTimer clock;
    clock.start();
    {
        // Closed at once: neither the dialog nor its end waits for the drawing.
        PdfPageDialog gone(*file, path);
        gone.show();
        QTest::keyClick(&gone, Qt::Key_Escape);
    }
    EXPECT_LT(clock.restart(), 100);

    PdfPageDialog d(*file, path);
    d.show();
    EXPECT_LT(clock.restart(), 100);
    // Still being drawn: the figures below are taken while the worker is busy with it.
    ASSERT_FALSE(d.hasThumbnail(1));
    EXPECT_TRUE(d.thumbnailLabel()->pixmap().isNull());

    type(d, QStringLiteral("150"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.sizeLabel()->text().contains(sizeText(1275, 1650))) << d.sizeLabel()->text().toStdString();
    d.pageBox()->setValue(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.page(), 2);
    EXPECT_TRUE(d.okButton()->isEnabled());
    EXPECT_LT(clock.restart(), 100);
    ASSERT_FALSE(d.hasThumbnail(1));

    // Then the first page's thumbnail comes (all black, as its image), and after it the second page's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.hasThumbnail(1) && d.hasThumbnail(2); }, 240000));
    const QImage small = d.thumbnailLabel()->pixmap().toImage();
    ASSERT_FALSE(small.isNull());
    EXPECT_EQ(small.pixel(small.width() / 2, small.height() / 2) & 0xffffff, 0xffffffu);
    EXPECT_EQ(small.pixel(small.width() * 108 / 612, small.height() * 108 / 792) & 0xffffff, 0u);
    d.pageBox()->setValue(1);
    const QImage huge = d.thumbnailLabel()->pixmap().toImage();
    ASSERT_FALSE(huge.isNull());
    EXPECT_EQ(huge.pixel(huge.width() / 2, huge.height() / 2) & 0xffffff, 0u);
    // The first dialog's drawing ended on its own, with nobody to show it to.
    EXPECT_TRUE(QTest::qWaitFor([] { return !qln::PdfWorker::busy(); }, 240000));
}
