#include "FormHarness.h"
#include "PictureView.h"
#include "SetScaleAccess.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace qln::test;

// A screen reader reaches the status line, the coordinate cells and the picture by their texts.
TEST(Accessibility, StatusPanelsCellsAndPictureExposeTheirTexts)
{
    FormHarness h;
    TForm1 &f = h.form();
    h.click(30, 40);
    h.click(50, 60);

    QAccessibleInterface *panel
        = QAccessible::queryAccessibleInterface(ui(f).StatusPanels[size_t(StatusPanel::Points)]);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(QAccessible::Name), f.panelText(StatusPanel::Points));

    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(ui(f).StringGrid1);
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

    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(ui(f).Image1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text(QAccessible::Name), QStringLiteral("Picture"));
    EXPECT_FALSE(view->text(QAccessible::Description).isEmpty());
}

// Every control a screen reader lands on has a name of its own, not its value or a number.
TEST(Accessibility, ToolbarListColumnsAndUnitBoxAreNamed)
{
    FormHarness h;
    TForm1 &f = h.form();
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(ui(f).ToolBar1);
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(bar->childCount(), 20);
    for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface *c = bar->child(i);
        const bool separator = c->object() && c->object()->inherits("QToolBarSeparator");
        if (!separator) {
            EXPECT_FALSE(c->text(QAccessible::Name).isEmpty())
                << "toolbar child " << i << " " << (c->object() ? c->object()->metaObject()->className() : "");
        }
    }

    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(ui(f).StringGrid1)->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columnDescription(0), QStringLiteral("X"));
    EXPECT_EQ(table->columnDescription(1), QStringLiteral("Y"));

    // Combo boxes read their text as their name here, so their name comes from the label they are given.
    const auto labelOf = [](QWidget *w) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        const auto labels = iface->relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
    };
    EXPECT_EQ(labelOf(ui(*ui(f).SetScaleForm).ComboBox1), QStringLiteral("Unit"));
    EXPECT_EQ(labelOf(ui(f).ComboBox1), QStringLiteral("Zoom"));
    EXPECT_EQ(labelOf(ui(*ui(f).SetScaleForm).LabeledEdit2), QStringLiteral("True Distance: "));
}
