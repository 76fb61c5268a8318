#include "FormHarness.h"
#include "PictureView.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QLabel>
#include <QTableView>
#include <gtest/gtest.h>

using namespace qln::test;

// A screen reader reaches the status line, the coordinate cells and the picture by their texts.
TEST(Accessibility, StatusPanelsCellsAndPictureExposeTheirTexts)
{
    FormHarness h;
    TForm1 &f = h.form();
    h.click(30, 40);
    h.click(50, 60);

    QAccessibleInterface *panel = QAccessible::queryAccessibleInterface(f.StatusPanels[3]);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(QAccessible::Name), f.panelText(3));

    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(f.StringGrid1);
    ASSERT_NE(grid, nullptr);
    QAccessibleTableInterface *table = grid->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 2);
    QAccessibleInterface *cell = table->cellAt(1, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("51"));
    QAccessibleInterface *yCell = table->cellAt(1, 1);
    ASSERT_NE(yCell, nullptr);
    EXPECT_EQ(yCell->text(QAccessible::Name), QString::number(f.document().height() - 60));

    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(f.Image1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text(QAccessible::Name), QStringLiteral("Picture"));
    EXPECT_FALSE(view->text(QAccessible::Description).isEmpty());
}
