// The status line on big pictures, at the desktop's font and a larger one, in wide and narrow windows.
// Run once as it is and once with QT_SCALE_FACTOR=2, where a 1600-pixel screen leaves 800 units.
#include "ChartAxes.h"
#include "FormHarness.h"
#include "StatusLine.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace qln::test;

namespace {

struct Case
{
    qreal fontPoints; // 0: the desktop's own
    int windowWidth;
    const char *unit;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.fontPoints << " pt, " << c.windowWidth << " wide, " << c.unit;
}

class StatusPanels : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        desktopFont = QApplication::font();
        if (GetParam().fontPoints > 0) {
            QFont f = desktopFont;
            f.setPointSizeF(GetParam().fontPoints);
            QApplication::setFont(f);
        }
        h = std::make_unique<FormHarness>();
    }
    void TearDown() override
    {
        h.reset();
        QApplication::setFont(desktopFont);
    }
    TForm1 &form() { return h->form(); }
    void narrowTo(int width)
    {
        form().showNormal();
        form().setWindowState(Qt::WindowNoState);
        form().resize(width, 500);
        QCoreApplication::processEvents();
        form().statusBar()->layout()->activate();
        QCoreApplication::processEvents();
    }
    // Every panel shows its number whole; only what follows a measurement's number may be shortened.
    void expectWhole(const char *where)
    {
        const int lineWidth = ui(form()).StatusLine1->width();
        int right = -1;
        for (int i = 0; i < 5; ++i) {
            const PanelLabel *p = ui(form()).StatusPanels[size_t(i)];
            const QString shown = p->shownText();
            const int room = p->contentsRect().width();
            if (i == 0)
                continue; // the hint may go
            EXPECT_LE(p->fontMetrics().horizontalAdvance(shown), room)
                << where << ": panel " << i << " cuts \"" << shown.toStdString() << "\"";
            if (i >= 3)
                EXPECT_EQ(shown, p->text()) << where << ": panel " << i;
            else
                EXPECT_TRUE(shown.startsWith(p->wholePart()))
                    << where << ": panel " << i << " \"" << shown.toStdString() << "\"";
            EXPECT_GT(p->x(), right) << where << ": panel " << i << " overlaps the one before";
            right = p->geometry().right();
            EXPECT_LE(right, lineWidth) << where << ": panel " << i << " runs off the line";
        }
    }

    QFont desktopFont;
    std::unique_ptr<FormHarness> h;
};

TEST_P(StatusPanels, NoPanelCutsADigitOnA30000PixelPicture)
{
    const Case c = GetParam();
    narrowTo(c.windowWidth);
    for (const QSize size : { QSize(30000, 40), QSize(40, 30000) }) {
        QImage strip(size, QImage::Format_RGB888);
        strip.fill(Qt::white);
        if (form().document().pointCount() > 0)
            h->dialogs.answers.push_back(QMessageBox::No); // the points of the last picture go
        ASSERT_TRUE(h->open(writeBmp(strip, h->dir.path(), QStringLiteral("strip%1.bmp").arg(size.width()))));
        TForm1 &f = form();
        // Points far apart and nearly on one line: the longest distance, a radius in scientific notation.
        ui(f).ScrollBox1->horizontalScrollBar()->setValue(0);
        ui(f).ScrollBox1->verticalScrollBar()->setValue(0);
        h->click(0, 0);
        h->click(size.width() / 2, size.height() / 2 - 1);
        h->click(size.width() - 1, size.height() - 1);
        if (QLatin1String(c.unit) != QLatin1String("Pixels"))
            f.document().setScale({ 1.0e-7L / 3.0L, QString::fromLatin1(c.unit) });
        // The pointer on the corner with the largest numbers.
        h->move(size.width() - 1, 0);
        const QString xy = QStringLiteral("%1, %2  ").arg(size.width()).arg(size.height());
        EXPECT_EQ(f.panelText(StatusPanel::Cursor), xy);
        EXPECT_TRUE(f.panelText(StatusPanel::Distance).startsWith(QLatin1String("Distance: ")))
            << f.panelText(StatusPanel::Distance).toStdString();
        EXPECT_GT(f.panelText(StatusPanel::Distance).size(), 16) << f.panelText(StatusPanel::Distance).toStdString();
        QCoreApplication::processEvents();
        expectWhole(
            qPrintable(QStringLiteral("%1 x %2 at %3 wide").arg(size.width()).arg(size.height()).arg(c.windowWidth)));
        // Room for every position on this picture, not just this one.
        const PanelLabel *cursor = ui(f).StatusPanels[size_t(StatusPanel::Cursor)];
        EXPECT_GE(cursor->contentsRect().width(),
            cursor->fontMetrics().horizontalAdvance(
                QStringLiteral("%1, %2  ")
                    .arg(QString(QString::number(size.width()).size(), QLatin1Char('8')),
                        QString(QString::number(size.height() + 2).size(), QLatin1Char('8')))));
    }
}

// In a wide window every panel has at least its designed width; the hint gives up width before anything
// else, and a measurement gives up its unit name before its number.
TEST_P(StatusPanels, TheHintGivesWayFirstAndDesignedWidthsAreTheLeast)
{
    const Case c = GetParam();
    TForm1 &f = form();
    narrowTo(c.windowWidth);
    h->click(10, 10);
    h->click(200, 120);
    h->click(300, 40);
    f.document().setScale({ 0.0125L, QString::fromLatin1(c.unit) });
    QCoreApplication::processEvents();
    const int designed[5] = { 390, 220, 220, 100, 70 };
    int wanted = 0;
    for (int i = 1; i < 5; ++i)
        wanted += ui(f).StatusPanels[size_t(i)]->width();
    const bool roomForAll = ui(f).StatusLine1->width() >= 390 + wanted + 4 * StatusLine::kGap;
    for (int i = 1; i < 5; ++i) {
        const PanelLabel *p = ui(f).StatusPanels[size_t(i)];
        if (p->shownText() == p->text()) { // not shortened: at its designed width at least
            EXPECT_GE(p->width(), designed[i]) << "panel " << i << " at " << c.windowWidth;
        }
    }
    if (roomForAll) {
        EXPECT_EQ(ui(f).StatusPanels[size_t(StatusPanel::Hint)]->width(), 390);
    } else {
        EXPECT_LT(ui(f).StatusPanels[size_t(StatusPanel::Hint)]->width(), 390) << "the hint panel gives up width first";
        // Radius and distance are shortened only once the hint has nothing more to give.
        const bool shortened
            = ui(f).StatusPanels[size_t(StatusPanel::Radius)]->shownText() != f.panelText(StatusPanel::Radius)
            || ui(f).StatusPanels[size_t(StatusPanel::Distance)]->shownText() != f.panelText(StatusPanel::Distance);
        if (shortened) {
            EXPECT_EQ(ui(f).StatusPanels[size_t(StatusPanel::Hint)]->width(), 0);
            EXPECT_TRUE(ui(f).StatusPanels[size_t(StatusPanel::Distance)]->shownText().endsWith(QChar(0x2026)))
                << ui(f).StatusPanels[size_t(StatusPanel::Distance)]->shownText().toStdString();
        }
    }
    expectWhole(qPrintable(QStringLiteral("%1 wide").arg(c.windowWidth)));
}

// With chart axes the values panel follows X/Y. Where the line cannot hold it whole after the hint, radius
// and distance have given all they may, it takes no room at all rather than show the first digits of a value.
TEST_P(StatusPanels, ChartValuesShowWholeOrNotAtAll)
{
    const Case c = GetParam();
    narrowTo(c.windowWidth);
    QImage wide(QSize(12000, 3000), QImage::Format_RGB888);
    wide.fill(Qt::white);
    ASSERT_TRUE(h->open(writeBmp(wide, h->dir.path(), QStringLiteral("wide.bmp"))));
    TForm1 &f = form();
    h->click(0, 0);
    h->click(200, 120);
    h->click(300, 40);
    f.document().setScale({ 1.0e-7L / 3.0L, QString::fromLatin1(c.unit) });
    qln::ChartAxesReference r;
    r.pixels = { QPointF(48, 340), QPointF(598, 340), QPointF(48, 340), QPointF(48, 40) };
    r.values = { -1234567.5, 1234567.25, 0.000001, 0.000002 };
    f.document().setChartAxes(*qln::ChartAxes::make(r));
    h->move(11999, 2999); // the longest values: the far corner
    QCoreApplication::processEvents();
    const PanelLabel *values = ui(f).StatusPanels[size_t(StatusPanel::ChartValues)];
    ASSERT_FALSE(values->isHidden());
    ASSERT_FALSE(values->text().isEmpty());
    const int lineWidth = ui(f).StatusLine1->width();
    const bool inSight = values->x() < lineWidth;
    if (inSight) {
        EXPECT_LE(values->geometry().right(), lineWidth) << "\"" << values->text().toStdString() << "\" runs off";
        EXPECT_LE(values->fontMetrics().horizontalAdvance(values->text()), values->contentsRect().width())
            << values->text().toStdString();
    }
    if (c.windowWidth >= 1600) {
        EXPECT_TRUE(inSight) << "room for the values in a wide window";
    }
    expectWhole(qPrintable(QStringLiteral("with values, %1 wide").arg(c.windowWidth)));
}

INSTANTIATE_TEST_SUITE_P(Widths, StatusPanels,
    ::testing::Values(Case { 0, 1600, "Pixels" }, Case { 0, 800, "Pixels" }, Case { 11, 800, "Pixels" },
        Case { 11, 800, "Light Years as the crow flies" }, Case { 0, 620, "Light Years as the crow flies" },
        Case { 13, 1600, "Millimeters" }),
    [](const auto &info) {
        return "Font" + std::to_string(int(info.param.fontPoints)) + "Width" + std::to_string(info.param.windowWidth)
            + (QLatin1String(info.param.unit) == QLatin1String("Pixels") ? "" : "LongUnit");
    });

} // namespace
