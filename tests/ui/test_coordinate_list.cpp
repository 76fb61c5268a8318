// The coordinate list on big pictures: columns as wide as the largest texts, the list widening to hold them,
// whole rows, and a new picture shown from its top-left corner.
#include "CoordinateGrid.h"
#include "FormHarness.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <gtest/gtest.h>

using namespace qln::test;

namespace {

class ListFont : public ::testing::TestWithParam<qreal>
{
protected:
    void SetUp() override
    {
        desktopFont = QApplication::font();
        if (GetParam() > 0) {
            QFont f = desktopFont;
            f.setPointSizeF(GetParam());
            QApplication::setFont(f);
        }
        h = std::make_unique<FormHarness>();
    }
    void TearDown() override
    {
        h.reset();
        QApplication::setFont(desktopFont);
    }
    QFont desktopFont;
    std::unique_ptr<FormHarness> h;
};

// Every cell's text fits its column, and every column fits the list: nothing is hidden sideways.
void expectWholeCells(TForm1 &f, const char *where)
{
    QTableView *grid = ui(f).StringGrid1;
    const QFontMetrics fm = grid->fontMetrics();
    const int columns = grid->model()->columnCount();
    int right = 0;
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QString text = grid->model()->index(r, c).data().toString();
            EXPECT_LE(2 + fm.horizontalAdvance(text), grid->columnWidth(c))
                << where << ": column " << c << " cuts \"" << text.toStdString() << "\"";
        }
        right = grid->columnViewportPosition(c) + grid->columnWidth(c);
    }
    EXPECT_LE(right, grid->viewport()->width()) << where << ": a column runs past the list";
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << where;
}

TEST_P(ListFont, ColumnsHoldFiveDigitValuesAndTheSplitterWidensThem)
{
    TForm1 &f = h->form();
    for (const QSize size : { QSize(30000, 40), QSize(40, 30000) }) {
        QImage strip(size, QImage::Format_RGB888);
        strip.fill(Qt::white);
        if (f.document().pointCount() > 0)
            h->dialogs.answers.push_back(QMessageBox::No);
        ASSERT_TRUE(h->open(writeBmp(strip, h->dir.path(), QStringLiteral("s%1.bmp").arg(size.width()))));
        h->click(size.width() - 1, 0); // the largest X and Y this picture has
        h->click(size.width() / 3, size.height() / 3);
        QCoreApplication::processEvents();
        ASSERT_EQ(h->gridText(0, 0), QString::number(size.width()));
        ASSERT_EQ(h->gridText(0, 1), QString::number(size.height()));
        expectWholeCells(f, size.width() > size.height() ? "wide picture" : "tall picture");
    }
    // Dragging the splitter right gives the columns the room, alike.
    const int before0 = ui(f).StringGrid1->columnWidth(0);
    const int before1 = ui(f).StringGrid1->columnWidth(1);
    const QList<int> sizes = ui(f).Splitter1->sizes();
    ui(f).Splitter1->setSizes({ sizes[0] + 120, sizes[1] - 120 });
    QCoreApplication::processEvents();
    EXPECT_GE(ui(f).StringGrid1->columnWidth(0), before0 + 50);
    EXPECT_GE(ui(f).StringGrid1->columnWidth(1), before1 + 50);
    EXPECT_LE(std::abs(ui(f).StringGrid1->columnWidth(0) - ui(f).StringGrid1->columnWidth(1)),
        std::abs(before0 - before1) + 1);
    expectWholeCells(f, "widened");
    // The list cannot be dragged narrower than its columns need.
    ui(f).Splitter1->setSizes({ 20, sizes[0] + sizes[1] - 20 });
    QCoreApplication::processEvents();
    expectWholeCells(f, "narrowed");
}

INSTANTIATE_TEST_SUITE_P(Fonts, ListFont, ::testing::Values(0.0, 11.0, 14.0),
    [](const auto &info) { return "Font" + std::to_string(int(info.param)); });

// However tall the list, once it has scrolled it shows whole rows, the newest at the bottom.
TEST(CoordinateList, ShowsWholeRowsWithTheNewestAtTheBottom)
{
    FormHarness h;
    TForm1 &f = h.form();
    f.showNormal();
    f.setWindowState(Qt::WindowNoState);
    QTableView *grid = ui(f).StringGrid1;
    for (const int height : { 500, 509, 517, 526 }) {
        f.resize(900, height);
        QCoreApplication::processEvents();
        const int row = grid->rowHeight(0);
        const int visible = grid->viewport()->height() / row;
        EXPECT_EQ(grid->viewport()->height() % row, 0) << height;
        while (f.document().pointCount() < visible + 4)
            h.click(10 + f.document().pointCount(), 10);
        QCoreApplication::processEvents();
        const int top = grid->rowAt(0);
        const int last = grid->model()->rowCount() - 1;
        EXPECT_EQ(grid->rowViewportPosition(top), 0) << "the top row is whole at height " << height;
        EXPECT_EQ(grid->rowViewportPosition(last) + row, grid->viewport()->height())
            << "the newest row is the bottom one at height " << height;
        EXPECT_EQ(last - top + 1, visible) << height;
        ui(f).EditUndo1->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->rowViewportPosition(grid->rowAt(0)), 0) << "after undo at height " << height;
        EXPECT_EQ(grid->rowViewportPosition(last - 1) + row, grid->viewport()->height()) << height;
    }
}

// A new picture, opened or pasted, is shown from its top-left corner whatever the last one was scrolled to.
TEST(CoordinateList, ANewPictureStartsAtItsTopLeftCorner)
{
    FormHarness h;
    TForm1 &f = h.form();
    QImage big(2000, 1800, QImage::Format_RGB888);
    big.fill(Qt::white);
    ASSERT_TRUE(h.open(writeBmp(big, h.dir.path(), QStringLiteral("one.bmp"))));
    QScrollBar *hbar = ui(f).ScrollBox1->horizontalScrollBar();
    QScrollBar *vbar = ui(f).ScrollBox1->verticalScrollBar();
    const auto scrollAway = [&] {
        hbar->setValue(493);
        vbar->setValue(377);
        ASSERT_EQ(hbar->value(), 493);
        ASSERT_EQ(vbar->value(), 377);
    };
    scrollAway();
    ASSERT_TRUE(h.open(writeBmp(big, h.dir.path(), QStringLiteral("two.bmp"))));
    EXPECT_EQ(hbar->value(), 0);
    EXPECT_EQ(vbar->value(), 0);
    scrollAway();
    ASSERT_TRUE(h.paste(big));
    EXPECT_EQ(hbar->value(), 0);
    EXPECT_EQ(vbar->value(), 0);
}

} // namespace
