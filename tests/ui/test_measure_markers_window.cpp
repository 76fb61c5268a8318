#include "Common.h"
#include "FormHarness.h"
#include "ImageList.h"
#include "PictureView.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qln::test;

namespace {

QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Counts the pixels of a colour and checks they all lie within two pixels of (x, y).
int countNear(const QImage &img, QRgb colour, int x, int y, bool *allNear)
{
    int n = 0;
    *allNear = true;
    for (int py = 0; py < img.height(); ++py)
        for (int px = 0; px < img.width(); ++px)
            if (img.pixel(px, py) == colour) {
                ++n;
                if (std::abs(px - x) > 2 || std::abs(py - y) > 2)
                    *allNear = false;
            }
    return n;
}

// The test library reads a press at (0, 0) as one at the widget's middle: send this one by hand.
void pressAtOrigin(TForm1 &f)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0), ui(f).Image1->mapToGlobal(QPointF(0, 0)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ui(f).Image1, &press);
}

// Remembers the colour each dialog opened on and answers from the queue.
class ColorDialogs : public ScriptedDialogs
{
public:
    QList<QColor> openedOn;
    QColor pickColor(QWidget *parent, const QColor &initial) override
    {
        openedOn << initial;
        return ScriptedDialogs::pickColor(parent, initial);
    }
};

TEST(MarkersWindow, DesignStateAndStyleActions)
{
    FormHarness h;
    TForm1 &f = h.form();
    EXPECT_EQ(ui(f).PointStyle, 1);
    EXPECT_EQ(ui(f).PointColor, 255);
    EXPECT_TRUE(ui(f).OptionsPoint[1]->isChecked());
    EXPECT_EQ(iconImage(ui(f).ToolButton20->icon()), iconImage(qln::imageListIcon(23)));
    EXPECT_EQ(iconImage(ui(f).OptionsColor1->icon()).pixel(8, 8), qRgb(255, 0, 0));
    EXPECT_EQ(ui(f).OptionsPointStyleItem->title(), QStringLiteral("Point Style"));
    EXPECT_EQ(ui(f).OptionsPointStyleItem->actions().size(), 8);

    const char *captions[]
        = { "Single", "Small +", "Large +", "Small x", "Large X", "Sm Block", "Lg Block", "Diamond" };
    for (int i = 0; i < 8; ++i) {
        QAction *a = ui(f).OptionsPoint[size_t(i)];
        EXPECT_EQ(a->text(), QString::fromLatin1(captions[i]));
        EXPECT_EQ(a->actionGroup(), ui(f).PointGroup);
        EXPECT_EQ(ui(f).OptionsPointStyleItem->actions().at(i), a) << "submenu in style order";
        a->trigger();
        EXPECT_EQ(ui(f).PointStyle, i);
        for (int j = 0; j < 8; ++j)
            EXPECT_EQ(ui(f).OptionsPoint[size_t(j)]->isChecked(), i == j) << "style " << i << ", action " << j;
        const QImage expected = qln::markerStyleIcon(i, 16);
        EXPECT_EQ(iconImage(qln::imageListIcon(22 + i)), expected) << "slot " << 22 + i;
        EXPECT_EQ(iconImage(ui(f).ToolButton20->icon()), expected) << "style " << i;
        EXPECT_EQ(iconImage(ui(f).OptionsPointStyleItem->icon()), expected) << "style " << i;
        EXPECT_EQ(iconImage(a->icon()), expected) << "style " << i;
    }
    EXPECT_EQ(ui(f).OptionsPoint[7]->toolTip(), QStringLiteral("Change screen point to Diamond"));
    EXPECT_EQ(ui(f).OptionsPoint[7]->statusTip(), QStringLiteral("Change screen point to Diamond"));

    // A stored style that names no pattern falls back to the default, whatever style was in force.
    for (const char *bad : { "8", "200", "-1" }) {
        FormHarness stored(QStringLiteral("[SETTINGS]\nSTARTUP TIPS=0\nPOINT STYLE=%1\n").arg(QLatin1String(bad)));
        EXPECT_EQ(ui(stored.form()).PointStyle, 1) << bad;
        EXPECT_TRUE(ui(stored.form()).OptionsPoint[1]->isChecked()) << bad;
        EXPECT_EQ(iconImage(ui(stored.form()).ToolButton20->icon()), qln::markerStyleIcon(1, 16)) << bad;
    }
}

TEST(MarkersWindow, RestyledPointsDrawTheirOwnPatternAndUndoWithoutATrace)
{
    FormHarness h;
    TForm1 &f = h.form();
    const QString path = writeBmp(patternPicture(120, 90), h.dir.path(), QStringLiteral("m.bmp"));
    ASSERT_TRUE(h.open(path));
    const QImage before = f.document().picture().copy();

    ui(f).OptionsPoint[1]->trigger(); // Small +
    h.click(30, 30);
    const QImage afterCross = f.document().picture().copy();
    ui(f).OptionsPoint[7]->trigger(); // Diamond, overlapping the cross
    h.click(32, 31);
    bool near = false;
    EXPECT_EQ(countNear(f.document().picture(), qRgb(255, 0, 0), 32, 31, &near), 13 + 3)
        << "the diamond and what it left of the cross";
    for (const QPoint p : { QPoint(29, 30), QPoint(30, 29), QPoint(30, 30) })
        EXPECT_EQ(f.document().picture().pixel(p), qRgb(255, 0, 0)) << "the earlier cross keeps its look";
    int changedOutside = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
            if (std::abs(x - 32) > 2 || std::abs(y - 31) > 2)
                changedOutside += f.document().picture().pixel(x, y) != afterCross.pixel(x, y);
    EXPECT_EQ(changedOutside, 0);

    ui(f).EditUndo1->trigger();
    EXPECT_EQ(f.document().picture(), afterCross);
    ui(f).EditUndo1->trigger();
    EXPECT_EQ(f.document().picture(), before);
}

TEST(MarkersWindow, DiamondInTheDefaultColourSetsThirteenRedPixels)
{
    FormHarness h;
    TForm1 &f = h.form();
    ui(f).OptionsPoint[7]->trigger();
    h.click(100, 80);
    bool near = false;
    EXPECT_EQ(countNear(f.document().picture(), qRgb(255, 0, 0), 100, 80, &near), 13);
    EXPECT_TRUE(near);
    // The large block on the corner pixel: only the quarter inside the picture.
    ui(f).OptionsPoint[6]->trigger();
    pressAtOrigin(f);
    ASSERT_EQ(f.document().pointCount(), 2);
    int red = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            red += f.document().picture().pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_EQ(red, 9);
    EXPECT_EQ(f.document().picture().pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_NE(f.document().picture().pixel(3, 0), qRgb(255, 0, 0));
}

TEST(MarkersWindow, ColourDialogOpensOnTheLastChoiceAndCancelChangesNothing)
{
    // The settings file's colour is in force, but the dialog opens on the colour last chosen in it.
    FormHarness h(QStringLiteral("[SETTINGS]\nSTARTUP TIPS=0\nPOINT COLOR=0x00FF00\n"));
    TForm1 &f = h.form();
    ColorDialogs dialogs;
    qln::setUserDialogs(&dialogs);
    ASSERT_EQ(ui(f).PointColor, 0x00FF00);
    EXPECT_EQ(iconImage(ui(f).OptionsColor1->icon()).pixel(8, 8), qRgb(0, 255, 0));

    dialogs.colors.push_back(QColor(0, 128, 255));
    ui(f).OptionsColor1->trigger();
    EXPECT_EQ(ui(f).PointColor, 0xFF8000);
    // The swatch follows at once, before any point is drawn.
    const QImage swatch = iconImage(ui(f).OptionsColor1->icon());
    EXPECT_EQ(swatch.pixel(0, 0), qRgb(0, 128, 255));
    EXPECT_EQ(swatch.pixel(15, 15), qRgb(0, 128, 255));
    EXPECT_EQ(iconImage(qln::imageListIcon(21)), swatch);

    ui(f).OptionsColor1->trigger(); // cancelled
    EXPECT_EQ(ui(f).PointColor, 0xFF8000);
    EXPECT_EQ(iconImage(ui(f).OptionsColor1->icon()).pixel(8, 8), qRgb(0, 128, 255));

    ASSERT_EQ(dialogs.openedOn.size(), 2);
    EXPECT_EQ(dialogs.openedOn[0], QColor(Qt::black)) << "black the first time, not the settings file's colour";
    EXPECT_EQ(dialogs.openedOn[1], QColor(0, 128, 255)) << "the colour last chosen in the dialog";

    h.click(40, 40);
    EXPECT_EQ(f.document().picture().pixel(40, 40), qRgb(0, 128, 255));
    qln::setUserDialogs(&h.dialogs);
}

TEST(MarkersWindow, StyleAndColourSurviveANewDocument)
{
    FormHarness h;
    TForm1 &f = h.form();
    ui(f).OptionsPoint[4]->trigger();
    h.dialogs.colors.push_back(QColor(0x56, 0x34, 0x12));
    ui(f).OptionsColor1->trigger();
    h.click(20, 20);
    h.dialogs.answers.push_back(QMessageBox::No);
    ui(f).FileNew1->trigger();
    EXPECT_EQ(ui(f).PointStyle, 4);
    EXPECT_TRUE(ui(f).OptionsPoint[4]->isChecked());
    EXPECT_EQ(iconImage(ui(f).ToolButton20->icon()), qln::markerStyleIcon(4, 16));
    EXPECT_EQ(ui(f).PointColor, 0x123456);
    EXPECT_EQ(iconImage(ui(f).OptionsColor1->icon()).pixel(8, 8), qRgb(0x56, 0x34, 0x12));
}

TEST(MarkersWindow, SystemColourFromTheSettingsIsResolvedWhenDrawn)
{
    // 0xFF000008 names the window text colour.
    FormHarness h(QStringLiteral("[SETTINGS]\nSTARTUP TIPS=0\nPOINT COLOR=0xFF000008\n"));
    TForm1 &f = h.form();
    ASSERT_EQ(ui(f).PointColor, int32_t(0xFF000008u));
    h.click(50, 50);
    EXPECT_EQ(f.document().picture().pixelColor(50, 50).rgb(), QApplication::palette().color(QPalette::Text).rgb());
}

TEST(MarkersWindow, TheButtonBodyDropsTheStyleMenu)
{
    FormHarness h;
    TForm1 &f = h.form();
    EXPECT_EQ(ui(f).ToolButton20->menu(), ui(f).OptionsPointStyleItem);
    QWidget *shown = nullptr;
    QTimer::singleShot(50, [&] {
        shown = QApplication::activePopupWidget();
        if (shown)
            shown->close();
    });
    QTest::mouseClick(ui(f).ToolButton20, Qt::LeftButton, Qt::NoModifier, QPoint(4, ui(f).ToolButton20->height() / 2));
    QTest::qWait(100);
    EXPECT_EQ(shown, ui(f).OptionsPointStyleItem);
}

} // namespace
