#include "FormHarness.h"
#include "ImageList.h"
#include "PictureView.h"

#include <QAction>
#include <QActionGroup>
#include <QLayout>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qln::test;

namespace {

QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

struct StyleCase
{
    int style;
    Qt::CursorShape pointer; // what the picture view asks the desktop for
    int image; // -1: none
};

class CursorStyle : public ::testing::TestWithParam<StyleCase>
{
};

TEST_P(CursorStyle, UpdateCursorSetsPointerCheckMarkAndImages)
{
    const StyleCase c = GetParam();
    FormHarness h;
    TForm1 &f = h.form();
    ui(f).OptionsCursor[c.style == 8 ? 0 : 8]->trigger(); // start from some other style
    ui(f).OptionsCursor[c.style]->trigger();

    EXPECT_EQ(ui(f).CursorStyle, c.style);
    EXPECT_EQ(ui(f).CursorGroup->checkedAction(), ui(f).OptionsCursor[size_t(c.style)]);
    int checked = 0;
    for (QAction *a : ui(f).OptionsCursorStyleItem->actions())
        checked += a->isChecked();
    EXPECT_EQ(checked, 1);

    const QIcon menuIcon = ui(f).OptionsCursorStyleItem->menuAction()->icon();
    if (c.image < 0) {
        EXPECT_TRUE(menuIcon.isNull());
        EXPECT_TRUE(ui(f).ToolButton24->icon().isNull());
        EXPECT_FALSE(ui(f).Image1->testAttribute(Qt::WA_SetCursor)) << "the desktop's own pointer";
    } else {
        const QImage expected = iconImage(qln::imageListIcon(c.image));
        EXPECT_FALSE(expected.isNull());
        EXPECT_EQ(iconImage(menuIcon), expected);
        EXPECT_EQ(iconImage(ui(f).ToolButton24->icon()), expected);
        EXPECT_EQ(ui(f).Image1->cursor().shape(), c.pointer);
    }
    if (c.pointer == Qt::BitmapCursor) {
        EXPECT_EQ(ui(f).Image1->cursor().hotSpot(), c.style <= 2 ? QPoint(10, 7) : QPoint(15, 15));
    }
    EXPECT_FALSE(ui(f).StringGrid1->testAttribute(Qt::WA_SetCursor)) << "only the picture changes its pointer";
}

INSTANTIATE_TEST_SUITE_P(Styles, CursorStyle,
    ::testing::Values(StyleCase { 0, Qt::ArrowCursor, -1 }, StyleCase { 8, Qt::BlankCursor, 38 },
        StyleCase { 1, Qt::BitmapCursor, 31 }, StyleCase { 3, Qt::BlankCursor, 33 },
        StyleCase { 13, Qt::BitmapCursor, 43 }),
    [](const auto &info) { return "Style" + std::to_string(info.param.style); });

// Style 0 has no image: the button shows nothing, at its usual size, and the buttons after it stay put.
TEST(CursorStyles, TheToolbarButtonWithoutAnImageKeepsItsSizeAndShowsNoText)
{
    FormHarness h;
    TForm1 &f = h.form();
    QWidget *next = ui(f).ToolBar1->widgetForAction(ui(f).OptionsSetScale);
    ASSERT_NE(next, nullptr);
    const auto settle = [&] {
        ui(f).ToolBar1->layout()->activate();
        QCoreApplication::processEvents();
    };
    ui(f).OptionsCursor[8]->trigger();
    settle();
    const QSize withImage = ui(f).ToolButton24->size();
    const int nextX = next->x();
    ui(f).OptionsCursor[0]->trigger();
    settle();
    EXPECT_EQ(ui(f).ToolButton24->size(), withImage);
    EXPECT_EQ(next->x(), nextX);
    EXPECT_EQ(ui(f).ToolButton24->accessibleName(), QStringLiteral("Cursor Style"));
    // Nothing dark is drawn on the button: no caption, no image.
    const QImage shot = ui(f).ToolButton24->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width() - 14; ++x) // the drop-down arrow at the right edge is drawn
            dark += qGray(shot.pixel(x, y)) < 100;
    EXPECT_EQ(dark, 0);
}

TEST(CursorStyles, BeforeTheSettingsTheWindowShowsItsDesignState)
{
    TForm1 f; // never shown, so the settings are not read
    EXPECT_EQ(ui(f).CursorGroup->checkedAction(), ui(f).OptionsCursor[1]);
    const QImage whiteArrow = iconImage(qln::imageListIcon(31));
    EXPECT_EQ(iconImage(ui(f).ToolButton24->icon()), whiteArrow);
    EXPECT_EQ(iconImage(ui(f).OptionsCursorStyleItem->menuAction()->icon()), whiteArrow);
    EXPECT_FALSE(ui(f).Image1->testAttribute(Qt::WA_SetCursor));
}

TEST(CursorStyles, MenuCaptionsHintsAndImages)
{
    FormHarness h;
    TForm1 &f = h.form();
    const char *const captions[] = { "Default", "White Arrow", "Black Arrow", "Small Cross", "Large Cross", "Small x",
        "Large X", "Crosshair 1", "Crosshair 2", "Crosshair 3", "White Cross", "Black Cross", "White X", "Black X" };
    const QList<QAction *> items = ui(f).OptionsCursorStyleItem->actions();
    ASSERT_EQ(items.size(), 14);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(items[i], ui(f).OptionsCursor[size_t(i)]);
        EXPECT_EQ(items[i]->text(), QString::fromUtf8(captions[i]));
        EXPECT_EQ(items[i]->statusTip(), QStringLiteral("Change cursor to ") + QString::fromUtf8(captions[i]));
        EXPECT_EQ(items[i]->icon().isNull(), i == 0);
    }
    EXPECT_EQ(ui(f).OptionsMenu->actions().first(), ui(f).OptionsCursorStyleItem->menuAction());
    EXPECT_EQ(ui(f).OptionsCursorStyleItem->menuAction()->statusTip(), QStringLiteral("Change style of screen cursor"));
    // Choosing from the menu goes through the action.
    ui(f).OptionsCursor[5]->trigger();
    EXPECT_EQ(ui(f).CursorStyle, 5);
    EXPECT_TRUE(ui(f).OptionsCursor[5]->isChecked());
}

TEST(CursorStyles, StyleStaysThroughANewDocumentAndZoom)
{
    FormHarness h;
    TForm1 &f = h.form();
    ui(f).OptionsCursor[2]->trigger();
    ui(f).FileNew1->trigger();
    ui(f).ViewZoomIn1->trigger();
    EXPECT_EQ(ui(f).CursorStyle, 2);
    EXPECT_EQ(ui(f).Image1->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(ui(f).Image1->cursor().hotSpot(), QPoint(10, 7));
    EXPECT_TRUE(ui(f).OptionsCursor[2]->isChecked());
}

TEST(CursorStyles, ClickOnTheButtonDropsTheMenu)
{
    FormHarness h;
    TForm1 &f = h.form();
    bool shown = false;
    QTimer::singleShot(50, [&] {
        shown = ui(f).OptionsCursorStyleItem->isVisible();
        ui(f).OptionsCursorStyleItem->close();
    });
    ui(f).ToolButton24->click();
    EXPECT_TRUE(shown);
}

TEST(CursorStyles, ARestingPointerTakesTheNewShapeAtOnce)
{
    FormHarness h;
    TForm1 &f = h.form();
    ui(f).OptionsCursor[0]->trigger();
    const QPoint at(120, 90);
    QCursor::setPos(ui(f).Image1->mapToGlobal(at));
    QTest::qWait(20);
    auto shown = [&] { return ui(f).Image1->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    EXPECT_EQ(shown().pixel(at), qRgb(255, 255, 255));

    ui(f).OptionsCursor[3]->trigger(); // Small Cross: inverting, so the view draws it over the white page
    QImage img = shown();
    for (int d = -9; d <= 9; ++d) {
        EXPECT_EQ(img.pixel(at + QPoint(d, 0)), qRgb(0, 0, 0)) << d;
        EXPECT_EQ(img.pixel(at + QPoint(0, d)), qRgb(0, 0, 0)) << d;
    }
    EXPECT_EQ(img.pixel(at + QPoint(10, 0)), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(at + QPoint(3, 3)), qRgb(255, 255, 255));
    EXPECT_EQ(f.document().picture().pixel(at), qRgb(255, 255, 255)) << "the shape is never drawn into the picture";

    h.move(200, 150);
    img = shown();
    EXPECT_EQ(img.pixel(at + QPoint(5, 0)), qRgb(255, 255, 255)) << "the old place is cleaned up";
    EXPECT_EQ(img.pixel(QPoint(205, 150)), qRgb(0, 0, 0));

    ui(f).OptionsCursor[10]->trigger(); // White Cross is a desktop pointer; nothing is drawn over the picture
    EXPECT_EQ(shown().pixel(QPoint(205, 150)), qRgb(255, 255, 255));
}

} // namespace
