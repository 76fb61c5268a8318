#include "MyUtil.h"
#include "OutputTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

using qln::test::OutputHarness;

namespace {

constexpr double kPxPerPt = 600.0 / 72.0;

struct Word
{
    QString text;
    double x0, y0, x1, y1; // printer pixels at 600 dpi
};
using Page = std::vector<Word>;

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every word of every page with its box, as poppler reads the file.
std::vector<Page> readPdfWords(const QString &pdf)
{
    const QString html = run(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    std::vector<Page> pages;
    static const QRegularExpression tag(QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                       "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            pages.emplace_back();
            continue;
        }
        if (pages.empty())
            continue;
        pages.back().push_back(
            { m.captured(5), m.captured(1).toDouble() * kPxPerPt, m.captured(2).toDouble() * kPxPerPt,
                m.captured(3).toDouble() * kPxPerPt, m.captured(4).toDouble() * kPxPerPt });
    }
    return pages;
}

// The words of a page grouped into lines by their top edge, in order down the page.
std::vector<std::vector<Word>> linesOf(Page page)
{
    // poppler lists the words in its own reading order, which may run down columns.
    std::sort(page.begin(), page.end(),
        [](const Word &a, const Word &b) { return std::abs(a.y0 - b.y0) > 2.0 ? a.y0 < b.y0 : a.x0 < b.x0; });
    std::vector<std::vector<Word>> lines;
    for (const Word &w : page) {
        if (lines.empty() || std::abs(lines.back().front().y0 - w.y0) > 2.0)
            lines.emplace_back();
        lines.back().push_back(w);
    }
    return lines;
}

QStringList textsOf(const std::vector<Word> &line)
{
    QStringList t;
    for (const Word &w : line)
        t << w.text;
    return t;
}

// Each accepted print dialog sends its job to the next PDF file, at 600 dpi on the whole sheet.
struct PdfJobs
{
    QString folder;
    QStringList files;
    void attach(qln::test::RecordingDialogs &d)
    {
        d.onPrinter = [this](QPrinter &printer) {
            files << folder + QStringLiteral("/job%1.pdf").arg(files.size() + 1);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(files.last());
            printer.setResolution(600);
            printer.setFullPage(true);
            printer.setPageSize(QPageSize(QPageSize::A4));
        };
    }
};

void addPoints(OutputHarness &h, const std::vector<std::pair<int, int>> &texts)
{
    for (auto [x, y] : texts) {
        qln::TPointData p;
        p.xText = x;
        p.yText = y;
        h.form().document().replayPoint(p);
    }
}

const QString kListQuestion = QStringLiteral("Do you want to print list of coordinates?");
const QString kImageQuestion = QStringLiteral("Do you want to print image?");

TEST(PrintList, LinesAtTheirPixelRowsAndFieldsOfSeven)
{
    OutputHarness h;
    PdfJobs jobs { h.dir.path(), {} };
    jobs.attach(h.rec);
    addPoints(h, { { 1, 1 }, { 250, 1043 }, { 12345678, 7 } });
    h.rec.answers = { QMessageBox::Yes, QMessageBox::No };
    h.rec.printerAnswers = { true };
    const QString dateBefore = qln::PrintDateTimeLine(QDateTime::currentDateTime(), QLocale());
    ui(h.form()).FilePrint1->trigger();
    const QString dateAfter = qln::PrintDateTimeLine(QDateTime::currentDateTime(), QLocale());

    ASSERT_EQ(jobs.files.size(), 1);
    const auto pages = readPdfWords(jobs.files[0]);
    ASSERT_EQ(pages.size(), 1u);
    const auto lines = linesOf(pages[0]);
    ASSERT_EQ(lines.size(), 5u);
    // Title, date and point lines at 100 + k x 105 (h = 100 at 600 dpi), all from x = 100.
    const double tops[] = { 100, 310, 520, 625, 730 };
    for (size_t k = 0; k < lines.size(); ++k)
        EXPECT_NEAR(lines[k].front().y0, tops[k], 1.5) << "line " << k;
    EXPECT_EQ(textsOf(lines[0]).join(QLatin1Char(' ')), h.form().windowTitle().simplified());
    EXPECT_NEAR(lines[0].front().x0, 100, 1.5);
    const QString date = textsOf(lines[1]).join(QLatin1Char(' '));
    EXPECT_TRUE(date == dateBefore.simplified() || date == dateAfter.simplified()) << date.toStdString();
    EXPECT_NEAR(lines[1].front().x0, 100, 1.5);

    // Right-aligned fields of seven characters; a longer text pushes the next field on.
    ASSERT_EQ(textsOf(lines[2]), (QStringList { QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1") }));
    const double cw = (lines[2][0].x1 - 100) / 7.0;
    EXPECT_NEAR((lines[2][0].x1 - lines[2][0].x0), cw, 0.5) << "one character";
    const std::vector<std::pair<QStringList, std::vector<int>>> rows
        = { { { QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1") }, { 7, 14, 21 } },
              { { QStringLiteral("2"), QStringLiteral("250"), QStringLiteral("1043") }, { 7, 14, 21 } },
              // no separator but the padding: the long X runs into the point number
              { { QStringLiteral("312345678"), QStringLiteral("7") }, { 15, 22 } } };
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto &line = lines[2 + r];
        ASSERT_EQ(textsOf(line), rows[r].first);
        for (size_t f = 0; f < rows[r].second.size(); ++f)
            EXPECT_NEAR(line[f].x1, 100 + rows[r].second[f] * cw, 1.5) << "row " << r << " field " << f;
    }
}

TEST(PrintList, LongListGoesOnOverPagesWithTitleAndDate)
{
    OutputHarness h;
    PdfJobs jobs { h.dir.path(), {} };
    jobs.attach(h.rec);
    std::vector<std::pair<int, int>> texts;
    for (int i = 1; i <= 150; ++i)
        texts.emplace_back(10 * i, 20 * i);
    addPoints(h, texts);
    h.rec.answers = { QMessageBox::Yes, QMessageBox::No };
    h.rec.printerAnswers = { true };
    ui(h.form()).FilePrint1->trigger();

    ASSERT_EQ(jobs.files.size(), 1);
    const auto pages = readPdfWords(jobs.files[0]);
    ASSERT_GE(pages.size(), 2u);
    const double pageHeight = 297.0 / 25.4 * 600;
    int next = 1;
    for (size_t p = 0; p < pages.size(); ++p) {
        const auto lines = linesOf(pages[p]);
        ASSERT_GE(lines.size(), 3u) << "page " << p;
        EXPECT_EQ(textsOf(lines[0]).join(QLatin1Char(' ')), h.form().windowTitle().simplified());
        EXPECT_NEAR(lines[0].front().y0, 100, 1.5);
        EXPECT_NEAR(lines[1].front().y0, 310, 1.5);
        for (size_t k = 2; k < lines.size(); ++k, ++next) {
            EXPECT_EQ(textsOf(lines[k]),
                (QStringList { QString::number(next), QString::number(10 * next), QString::number(20 * next) }));
            EXPECT_NEAR(lines[k].front().y0, 100 + 105.0 * (k + 2), 1.5);
            EXPECT_LT(lines[k].front().y1, pageHeight);
        }
    }
    EXPECT_EQ(next, 151) << "every point printed once, in order";
}

// Which questions come, and which jobs are printed, for each document state and answer.
struct QuestionCase
{
    const char *name;
    bool openPicture;
    bool newAfterOpen;
    int points;
    std::vector<QMessageBox::StandardButton> answers;
    std::vector<bool> printerAnswers;
    QStringList asked;
    QStringList jobs; // "list" or "image", in order
};

class PrintQuestions : public ::testing::TestWithParam<QuestionCase>
{
};

TEST_P(PrintQuestions, OfferEachJobByItsOwnQuestionAndDialog)
{
    const QuestionCase &c = GetParam();
    OutputHarness h;
    PdfJobs jobs { h.dir.path(), {} };
    jobs.attach(h.rec);
    if (c.openPicture) {
        ASSERT_TRUE(
            h.open(qln::test::writeBmp(qln::test::patternPicture(40, 30), h.dir.path(), QStringLiteral("a.bmp"))));
    }
    if (c.newAfterOpen)
        ui(h.form()).FileNew1->trigger();
    for (int i = 0; i < c.points; ++i)
        h.recordMarked(5 + 3 * i, 5, 0x0000FF);
    h.rec.answers.assign(c.answers.begin(), c.answers.end());
    h.rec.printerAnswers.assign(c.printerAnswers.begin(), c.printerAnswers.end());
    ui(h.form()).FilePrint1->trigger();

    EXPECT_EQ(h.rec.asked, c.asked);
    for (const auto &a : h.rec.askCalls) {
        EXPECT_EQ(a.title, QStringLiteral("Confirm"));
        EXPECT_EQ(a.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }
    EXPECT_TRUE(h.rec.answers.empty() && h.rec.printerAnswers.empty()) << "a question or dialog was skipped";
    ASSERT_EQ(jobs.files.size(), c.jobs.size());
    for (int j = 0; j < c.jobs.size(); ++j) {
        const QString images = run(QStringLiteral("pdfimages"), { QStringLiteral("-list"), jobs.files[j] });
        const QString text = run(QStringLiteral("pdftotext"), { jobs.files[j], QStringLiteral("-") });
        if (c.jobs[j] == QStringLiteral("list")) {
            EXPECT_TRUE(text.contains(QStringLiteral("QLN"))) << "job " << j;
        } else {
            EXPECT_FALSE(text.contains(QStringLiteral("QLN"))) << "job " << j;
            // One row per stored picture below the two header lines (the encoding column may read "image" too).
            const QStringList rows = images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
            EXPECT_EQ(rows.size(), 1) << images.toStdString();
        }
    }
    EXPECT_TRUE(h.rec.informed.isEmpty());
}

const auto Y = QMessageBox::Yes;
const auto N = QMessageBox::No;
const auto C = QMessageBox::Cancel;

INSTANTIATE_TEST_SUITE_P(States, PrintQuestions,
    ::testing::Values(QuestionCase { "NothingToPrint", false, false, 0, {}, {}, {}, {} },
        QuestionCase { "PictureNoPoints", true, false, 0, { Y }, { true }, { kImageQuestion }, { "image" } },
        QuestionCase { "PointsOnBlankPage", false, false, 2, { Y, Y }, { true, true },
            { kListQuestion, kImageQuestion }, { "list", "image" } },
        QuestionCase { "BlankPageAfterAnOpen", true, true, 0, { Y }, { true }, { kImageQuestion }, { "image" } },
        QuestionCase { "CancelOnListStillOffersImage", false, false, 1, { C, Y }, { true },
            { kListQuestion, kImageQuestion }, { "image" } },
        QuestionCase { "ListDialogCancelled", false, false, 1, { Y, Y }, { false, true },
            { kListQuestion, kImageQuestion }, { "image" } },
        QuestionCase {
            "ImageDeclined", false, false, 1, { Y, N }, { true }, { kListQuestion, kImageQuestion }, { "list" } },
        QuestionCase { "ImageDialogCancelled", true, false, 0, { Y }, { false }, { kImageQuestion }, {} }),
    [](const ::testing::TestParamInfo<QuestionCase> &info) { return std::string(info.param.name); });

TEST(PrintImage, WholePictureInOneTransferFittedToTheTopLeft)
{
    OutputHarness h;
    PdfJobs jobs { h.dir.path(), {} };
    jobs.attach(h.rec);
    QImage halves(400, 100, QImage::Format_RGB888);
    halves.fill(Qt::blue);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            halves.setPixel(x, y, qRgb(255, 0, 0));
    ASSERT_TRUE(h.open(qln::test::writeBmp(halves, h.dir.path(), QStringLiteral("wide.bmp"))));
    h.rec.answers = { QMessageBox::Yes };
    h.rec.printerAnswers = { true };
    ui(h.form()).FilePrint1->trigger();
    ASSERT_EQ(jobs.files.size(), 1);

    // One picture at its own 400 x 100 pixels: the printer layer does the scaling.
    const QStringList imageRows
        = run(QStringLiteral("pdfimages"), { QStringLiteral("-list"), jobs.files[0] }).split(QLatin1Char('\n')).mid(2);
    ASSERT_GE(imageRows.size(), 1);
    const QStringList cols = imageRows[0].simplified().split(QLatin1Char(' '));
    ASSERT_GE(cols.size(), 5);
    EXPECT_EQ(cols[3], QStringLiteral("400"));
    EXPECT_EQ(cols[4], QStringLiteral("100"));
    EXPECT_TRUE(imageRows.size() == 1 || imageRows[1].trimmed().isEmpty()) << "more than one transfer";

    // On the sheet: the page width, a quarter of it high, from the top-left corner.
    const QString png = h.dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
            jobs.files[0], png });
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    const int w = page.width();
    const int imgH = w / 4;
    EXPECT_GT(qRed(page.pixel(w / 4, imgH / 2)), 200);
    EXPECT_LT(qBlue(page.pixel(w / 4, imgH / 2)), 60);
    EXPECT_GT(qBlue(page.pixel(3 * w / 4, imgH / 2)), 200);
    EXPECT_LT(qRed(page.pixel(3 * w / 4, imgH / 2)), 60);
    EXPECT_NE(page.pixel(w - 2, 1), qRgb(255, 255, 255)) << "reaches the right edge";
    EXPECT_EQ(page.pixel(w / 2, imgH + 3), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(w / 4, page.height() / 2), qRgb(255, 255, 255));
}

// The printed picture keeps its exact pixels, markers included: read back out of the PDF, it is the document's.
TEST(PrintImage, MarkersKeepTheirExactColoursInThePrintedFile)
{
    OutputHarness h;
    PdfJobs jobs { h.dir.path(), {} };
    jobs.attach(h.rec);
    QImage scan(120, 80, QImage::Format_RGB888);
    scan.fill(qRgb(250, 250, 245));
    for (int x = 0; x < scan.width(); ++x)
        scan.setPixel(x, 40, qRgb(20, 20, 90));
    ASSERT_TRUE(h.open(qln::test::writeBmp(scan, h.dir.path(), QStringLiteral("scan.bmp"))));
    ui(h.form()).OptionsPoint[0]->trigger(); // a single pixel
    h.rec.colors.push_back(QColor(255, 0, 0)); // pure red
    ui(h.form()).OptionsColor1->trigger();
    for (const QPoint at : { QPoint(10, 10), QPoint(60, 40), QPoint(119, 79) })
        h.click(at.x(), at.y());
    ASSERT_EQ(h.form().document().pointCount(), 3);
    const QImage marked = h.form().document().picture().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(marked.pixel(60, 40), qRgb(255, 0, 0));
    h.rec.answers = { QMessageBox::No, QMessageBox::Yes };
    h.rec.printerAnswers = { true };
    ui(h.form()).FilePrint1->trigger();
    ASSERT_EQ(jobs.files.size(), 1);

    const QString list = run(QStringLiteral("pdfimages"), { QStringLiteral("-list"), jobs.files[0] });
    EXPECT_FALSE(list.contains(QLatin1String(" jpeg "))) << list.toStdString();
    const QString prefix = h.dir.filePath(QStringLiteral("printed"));
    run(QStringLiteral("pdfimages"), { QStringLiteral("-png"), jobs.files[0], prefix });
    const QImage printed = QImage(prefix + QStringLiteral("-000.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(printed.size(), marked.size()) << list.toStdString();
    int differing = 0;
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x)
            differing += printed.pixel(x, y) != marked.pixel(x, y);
    EXPECT_EQ(differing, 0);
    for (const QPoint at : { QPoint(10, 10), QPoint(60, 40), QPoint(119, 79) })
        EXPECT_EQ(printed.pixel(at), qRgb(255, 0, 0)) << at.x() << "," << at.y();
}

// The real print dialog, whose own question about a file that is there is the only one asked.
class RealPrinterDialogs : public qln::test::RecordingDialogs
{
public:
    bool choosePrinter(QWidget *parent, QPrinter &printer, const QString &title) override
    {
        ++printerCalls;
        return qln::UserDialogs::choosePrinter(parent, printer, title);
    }
};

TEST(PrintIntoExistingFile, AsksOnceInThePrintDialog)
{
    OutputHarness h;
    RealPrinterDialogs real;
    qln::setUserDialogs(&real);
    addPoints(h, { { 3, 4 } });
    const QString file = h.dir.filePath(QStringLiteral("list.pdf"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    real.answers = { QMessageBox::Yes, QMessageBox::No };
    QStringList shown; // the boxes other than ours, in order
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dlg = qobject_cast<QPrintDialog *>(modal)) {
            if (dlg->property("qlnSeen").toBool())
                return;
            dlg->setProperty("qlnSeen", true);
            shown << QStringLiteral("print dialog");
            if (shown.count(QStringLiteral("print dialog")) > 1) {
                QTimer::singleShot(0, dlg, &QDialog::reject);
                return;
            }
            // The user types the name of a file that is there and presses Print: the dialog checks the
            // name on that button, not in accept().
            auto *name = dlg->findChild<QLineEdit *>(QStringLiteral("filename"));
            auto *buttons = dlg->findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly);
            if (!name || !buttons || !buttons->button(QDialogButtonBox::Ok)) {
                ADD_FAILURE() << "the print dialog has no file name field or Print button";
                dlg->reject();
                return;
            }
            name->setText(file);
            QPushButton *print = buttons->button(QDialogButtonBox::Ok);
            QTimer::singleShot(0, print, [print] { print->click(); });
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            shown << box->text();
            box->button(QMessageBox::Yes)->click();
        }
    });
    driver.start();
    ui(h.form()).FilePrint1->trigger();
    driver.stop();
    qln::setUserDialogs(&h.rec);

    EXPECT_EQ(real.asked, (QStringList { kListQuestion, kImageQuestion }));
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1String(" | ")).toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("print dialog"));
    EXPECT_TRUE(shown[1].contains(QStringLiteral("already exists"))) << shown[1].toStdString();
    EXPECT_TRUE(qln::test::fileBytes(file).startsWith("%PDF")) << "the list replaced the old file";
    EXPECT_TRUE(real.informed.isEmpty());
}

TEST(PrintErrors, PrinterFailureIsShownAndEndsTheOperation)
{
    OutputHarness h;
    addPoints(h, { { 1, 1 } });
    h.rec.onPrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(h.dir.filePath(QStringLiteral("no-such-folder/out.pdf")));
    };
    h.rec.answers = { QMessageBox::Yes };
    h.rec.printerAnswers = { true };
    ui(h.form()).FilePrint1->trigger();
    EXPECT_EQ(h.rec.asked, QStringList { kListQuestion }) << "the image job is not offered after a failure";
    ASSERT_EQ(h.rec.informed.size(), 1);
    EXPECT_TRUE(h.rec.informed[0].contains(QStringLiteral("out.pdf"))) << h.rec.informed[0].toStdString();
}

} // namespace
