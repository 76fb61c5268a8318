#include "FormHarness.h"
#include "HelpUnit.h"
#include "SetScaleAccess.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qln::test;

namespace {

const QString kBlankResult = QStringLiteral("Calculated Scale: ");
const QString kResetResult = QStringLiteral("Calculated Scale:  ");

class ScaleDialogTest : public ::testing::Test
{
protected:
    FormHarness h;
    TForm1 &f = h.form();
    TSetScaleForm &dialog = *ui(f).SetScaleForm;
    const SetScaleAccess d = ui(dialog);

    // Two points 250 pixels apart, then the dialog.
    void recordAndOpen()
    {
        h.click(20, 30);
        h.click(270, 30);
        ui(f).OptionsSetScale->trigger();
    }
    // As a person types it: the old text selected and replaced key by key, then on to the next control.
    void typeUnit(const QString &unit)
    {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        d.ComboBox1->setFocus();
        QTest::keyClick(d.ComboBox1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d.ComboBox1, Qt::Key_Delete);
        QTest::keyClicks(d.ComboBox1, unit);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    void calibrate(const QString &trueDistance, const QString &unit)
    {
        QTest::keyClicks(d.LabeledEdit2, trueDistance);
        typeUnit(unit);
        QTest::mouseClick(d.CalcScaleButton, Qt::LeftButton);
    }
};

TEST_F(ScaleDialogTest, LayoutTextsAndTabOrder)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set Scale"));
    EXPECT_EQ(dialog.size(), QSize(369, 262));
    EXPECT_FALSE(dialog.isModal());
    struct Row
    {
        QWidget *w;
        const char *text;
        QRect geometry;
    };
    const Row rows[] = {
        { d.CalcScaleButton, "Calculate Scale", { 59, 124, 91, 20 } },
        { d.OKButton, "&OK", { 44, 229, 61, 20 } },
        { d.CancelButton, "&Cancel", { 154, 229, 61, 20 } },
        { d.HelpButton, "&Help", { 265, 229, 61, 20 } },
        { d.ResetButton, "Reset Scale", { 208, 124, 92, 20 } },
        { d.LabeledEdit1, "", { 102, 26, 98, 24 } },
        { d.LabeledEdit2, "", { 102, 72, 98, 24 } },
        { d.Label1, "Calculated Scale: ", { 20, 163, 319, 20 } },
        { d.Label2, "Calculated Scale: ", { 20, 189, 319, 20 } },
        { d.Bevel1, "", { 7, 59, 351, 47 } },
        { d.Bevel2, "", { 7, 163, 351, 47 } },
    };
    for (const Row &r : rows) {
        if (auto *b = qobject_cast<QPushButton *>(r.w)) {
            // A button may be wider than laid out, about the same middle, where its text needs the room.
            EXPECT_NEAR(b->geometry().center().x(), r.geometry.center().x(), 1) << r.text;
            EXPECT_EQ(b->geometry().top(), r.geometry.top()) << r.text;
            EXPECT_EQ(b->height(), r.geometry.height()) << r.text;
            EXPECT_GE(b->width(), r.geometry.width()) << r.text;
        } else {
            EXPECT_EQ(r.w->geometry(), r.geometry) << r.text;
        }
        if (auto *b = qobject_cast<QPushButton *>(r.w)) {
            EXPECT_EQ(b->text(), QString::fromLatin1(r.text));
            EXPECT_FALSE(b->isDefault() || b->autoDefault()) << r.text;
        }
        if (auto *l = qobject_cast<QLabel *>(r.w)) {
            EXPECT_EQ(l->text(), QString::fromLatin1(r.text));
        }
        EXPECT_TRUE(r.w->toolTip().isEmpty()) << "no tool tips in this dialog";
    }
    EXPECT_EQ(d.LabeledEdit1->EditLabel->text(), QStringLiteral("Distance in Pixels: "));
    EXPECT_EQ(d.LabeledEdit2->EditLabel->text(), QStringLiteral("True Distance: "));
    EXPECT_LE(d.LabeledEdit1->EditLabel->geometry().right(), 102) << "the label sits left of its edit";
    EXPECT_EQ(d.ComboBox1->geometry().topLeft(), QPoint(228, 72));
    EXPECT_EQ(d.ComboBox1->width(), 117);
    EXPECT_TRUE(d.ComboBox1->isEditable());
    QStringList units;
    for (int i = 0; i < d.ComboBox1->count(); ++i)
        units << d.ComboBox1->itemText(i);
    EXPECT_EQ(units.join(QLatin1Char(',')),
        QStringLiteral("Mils,Inches,Feet,Yards,Miles,Micrometers,Millimeters,"
                       "Centimeters,Kilometers,Light Years,Parsecs"));
    EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("Inches"));

    // The Tab key walks the controls in their designed order.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    d.LabeledEdit1->setFocus();
    const QWidget *order[] = { d.LabeledEdit1, d.LabeledEdit2, d.CalcScaleButton, d.OKButton, d.CancelButton,
        d.HelpButton, d.ResetButton, d.ComboBox1 };
    for (const QWidget *expected : order) {
        const QWidget *focused = QApplication::focusWidget();
        EXPECT_TRUE(focused == expected || (focused && focused->parentWidget() == expected))
            << "expected " << expected->metaObject()->className() << " got "
            << (focused ? focused->metaObject()->className() : "nothing");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), d.LabeledEdit1) << "and round again";
}

// Whatever the desktop's font, every caption is whole, in one face and size, and no button text touches its edges.
TEST(ScaleDialogText, CaptionsShareOneFontAndFitAndButtonsHoldTheirTexts)
{
    const QFont desktop = QApplication::font();
    for (const qreal points : { 0.0, 11.0, 13.0 }) {
        if (points > 0) {
            QFont bigger = desktop;
            bigger.setPointSizeF(points);
            QApplication::setFont(bigger);
        }
        TSetScaleForm dialog;
        const SetScaleAccess d = ui(dialog);
        const QLabel *captions[] = { d.LabeledEdit1->EditLabel, d.LabeledEdit2->EditLabel, d.Label1, d.Label2 };
        for (const QLabel *l : captions) {
            EXPECT_EQ(QFontInfo(l->font()).family(), QFontInfo(captions[0]->font()).family()) << points;
            EXPECT_EQ(QFontInfo(l->font()).pointSizeF(), QFontInfo(captions[0]->font()).pointSizeF())
                << l->text().toStdString() << " at " << points;
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->text().toStdString();
            EXPECT_GE(l->x(), 4) << l->text().toStdString() << " at " << points;
        }
        for (const TLabeledEdit *e : { d.LabeledEdit1, d.LabeledEdit2 }) {
            EXPECT_LT(e->EditLabel->geometry().right(), e->x()) << points;
            EXPECT_LE(e->geometry().right(), d.ComboBox1->x() - 4) << points;
        }
        for (const QPushButton *b : { d.CalcScaleButton, d.ResetButton, d.OKButton, d.CancelButton, d.HelpButton }) {
            const int text = b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&')));
            EXPECT_GE(b->width() - text, 12) << b->text().toStdString() << " at " << points;
            EXPECT_GE(b->x(), 0);
            EXPECT_LE(b->geometry().right(), dialog.width());
        }
        EXPECT_FALSE(d.CalcScaleButton->geometry().intersects(d.ResetButton->geometry())) << points;
    }
    QApplication::setFont(desktop);
}

TEST_F(ScaleDialogTest, TwoHundredFiftyPixelsAreTwoInches)
{
    recordAndOpen();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(d.LabeledEdit1->text(), QStringLiteral("250.00"));
    EXPECT_EQ(d.LabeledEdit2->text(), QString());
    EXPECT_EQ(dialog.focusWidget(), d.LabeledEdit2);
    calibrate(QStringLiteral("2"), QStringLiteral("Inches"));
    EXPECT_EQ(d.Label1->text(), QStringLiteral("Calculated Scale:  0.0080000 Inches per Pixel"));
    EXPECT_EQ(d.Label2->text(), QStringLiteral("Calculated Scale:  125.00 Pixels per Inch"));
    EXPECT_EQ(f.panelText(StatusPanel::Distance), QStringLiteral("Distance: 250.00 Pixels"))
        << "Calculate alone applies nothing";
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(f.panelText(StatusPanel::Distance), QStringLiteral("Distance: 2.0000 Inches"));
    EXPECT_EQ(f.document().scale().unit, QStringLiteral("Inches"));
    // The pixel distance is the one shown in the edit, so the factor is 2 / 250 exactly.
    EXPECT_EQ(f.document().scale().factor, 2.0L / 250.0L);
    // Coordinates stay in pixels.
    EXPECT_EQ(h.gridText(1, 0), QStringLiteral("271"));
}

TEST_F(ScaleDialogTest, UnitsAsTypedAndTheirSingulars)
{
    struct Row
    {
        const char *unit;
        const char *line1;
        const char *line2;
        const char *status;
    };
    const Row rows[] = {
        { "feet", "Calculated Scale:  0.0080000 feet per Pixel", "Calculated Scale:  125.00 Pixels per Foot",
            "Distance: 2.0000 feet" },
        { "Light Years", "Calculated Scale:  0.0080000 Light Years per Pixel",
            "Calculated Scale:  125.00 Pixels per Light Year", "Distance: 2.0000 Light Years" },
        { "Furlong", "Calculated Scale:  0.0080000 Furlong per Pixel", "Calculated Scale:  125.00 Pixels per Furlong",
            "Distance: 2.0000 Furlong" },
        // Beginnings and other cases of listed units stay what was typed.
        { "m", "Calculated Scale:  0.0080000 m per Pixel", "Calculated Scale:  125.00 Pixels per m",
            "Distance: 2.0000 m" },
        { "mi", "Calculated Scale:  0.0080000 mi per Pixel", "Calculated Scale:  125.00 Pixels per mi",
            "Distance: 2.0000 mi" },
        { "Inch", "Calculated Scale:  0.0080000 Inch per Pixel", "Calculated Scale:  125.00 Pixels per Inch",
            "Distance: 2.0000 Inch" },
        { "Feet", "Calculated Scale:  0.0080000 Feet per Pixel", "Calculated Scale:  125.00 Pixels per Foot",
            "Distance: 2.0000 Feet" },
    };
    h.click(20, 30);
    h.click(270, 30);
    for (const Row &r : rows) {
        ui(f).OptionsSetScale->trigger();
        calibrate(QStringLiteral("2"), QString::fromLatin1(r.unit));
        EXPECT_EQ(d.Label1->text(), QString::fromLatin1(r.line1));
        EXPECT_EQ(d.Label2->text(), QString::fromLatin1(r.line2));
        QTest::mouseClick(d.OKButton, Qt::LeftButton);
        EXPECT_EQ(f.panelText(StatusPanel::Distance), QString::fromLatin1(r.status));
    }
}

TEST_F(ScaleDialogTest, ResetThenOKGoesBackToPixels)
{
    recordAndOpen();
    calibrate(QStringLiteral("2"), QStringLiteral("Inches"));
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    ASSERT_EQ(f.document().scale().unit, QStringLiteral("Inches"));

    ui(f).OptionsSetScale->trigger();
    EXPECT_EQ(d.Label1->text(), QStringLiteral("Calculated Scale:  0.0080000 Inches per Pixel")) << "kept while set";
    d.LabeledEdit1->setText(QStringLiteral("999"));
    QTest::mouseClick(d.ResetButton, Qt::LeftButton);
    EXPECT_EQ(d.LabeledEdit1->text(), QStringLiteral("250.00")) << "the pixel text of the last good Calculate";
    EXPECT_EQ(d.LabeledEdit2->text(), QString());
    EXPECT_EQ(d.Label1->text(), kResetResult);
    EXPECT_EQ(d.Label2->text(), kResetResult);
    EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("Inches"));
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    EXPECT_EQ(f.document().scale().factor, 1.0L);
    EXPECT_EQ(f.document().scale().unit, QStringLiteral("Pixels"));
    EXPECT_EQ(f.panelText(StatusPanel::Distance), QStringLiteral("Distance: 250.00 Pixels"));
}

TEST_F(ScaleDialogTest, NothingToCalculateInAFreshDocumentAppliesNothing)
{
    const QString cases[] = { QString(), QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("1,5x") };
    for (const QString &trueDistance : cases) {
        recordAndOpen();
        const QString pixelsBefore = d.SavedPixelText;
        QTest::keyClicks(d.LabeledEdit2, trueDistance);
        QTest::mouseClick(d.CalcScaleButton, Qt::LeftButton);
        EXPECT_EQ(d.Label1->text(), kBlankResult) << trueDistance.toStdString();
        EXPECT_EQ(d.Label2->text(), kBlankResult) << trueDistance.toStdString();
        EXPECT_FALSE(f.document().scaleSet()) << trueDistance.toStdString();
        EXPECT_EQ(d.SavedPixelText, trueDistance == QStringLiteral("0") ? QStringLiteral("250.00") : pixelsBefore)
            << "only numbers that parse are remembered";
        QTest::mouseClick(d.OKButton, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(f.document().scale().factor, 1.0L) << trueDistance.toStdString();
        EXPECT_EQ(f.document().scale().unit, QStringLiteral("Pixels")) << trueDistance.toStdString();
        EXPECT_EQ(f.panelText(StatusPanel::Distance), QStringLiteral("Distance: 250.00 Pixels"));
        h.dialogs.answers.push_back(QMessageBox::No);
        ui(f).FileNew1->trigger();
    }
}

TEST_F(ScaleDialogTest, ResultsOfACancelledDialogApplyAtTheNextOK)
{
    recordAndOpen();
    calibrate(QStringLiteral("5"), QStringLiteral("Millimeters"));
    QTest::mouseClick(d.CancelButton, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(f.document().scale().unit, QStringLiteral("Pixels"));
    EXPECT_EQ(f.panelText(StatusPanel::Distance), QStringLiteral("Distance: 250.00 Pixels"));

    ui(f).OptionsSetScale->trigger();
    EXPECT_EQ(d.LabeledEdit2->text(), QString());
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    EXPECT_EQ(f.document().scale().unit, QStringLiteral("Millimeters"));
    EXPECT_EQ(f.panelText(StatusPanel::Distance), QStringLiteral("Distance: 5.0000 Millimeters"));
}

TEST_F(ScaleDialogTest, ANewDocumentReturnsToPixelsAndKeepsTheDialogsUnit)
{
    recordAndOpen();
    calibrate(QStringLiteral("2"), QStringLiteral("Yards"));
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    ASSERT_EQ(f.document().scale().unit, QStringLiteral("Yards"));
    h.dialogs.answers.push_back(QMessageBox::No);
    ui(f).FileNew1->trigger();
    EXPECT_EQ(f.document().scale().unit, QStringLiteral("Pixels"));
    EXPECT_FALSE(f.document().scaleSet());
    h.click(10, 10);
    h.click(10, 110);
    EXPECT_EQ(f.panelText(StatusPanel::Distance), QStringLiteral("Distance: 100.00 Pixels"));

    ui(f).OptionsSetScale->trigger();
    EXPECT_EQ(d.Label1->text(), kBlankResult);
    EXPECT_EQ(d.Label2->text(), kBlankResult);
    EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("Yards"));
    EXPECT_EQ(d.LabeledEdit1->text(), QStringLiteral("100.00"));
    // The pending values survive too, but with the flag cleared OK applies only its own Calculate.
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    EXPECT_EQ(f.document().scale().unit, QStringLiteral("Pixels"));
}

TEST_F(ScaleDialogTest, OpenedBeforeAnyTwoPointsAndOpenedTwice)
{
    ui(f).OptionsSetScale->trigger();
    EXPECT_EQ(d.LabeledEdit1->text(), QStringLiteral("1.0000"));
    QTest::keyClicks(d.LabeledEdit2, QStringLiteral("3"));
    // Opening again while open refills it and keeps it the one window.
    ui(f).OptionsSetScale->trigger();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(d.LabeledEdit2->text(), QString());
}

TEST_F(ScaleDialogTest, EnterAndEscapeAreNotBound)
{
    recordAndOpen();
    QTest::keyClicks(d.LabeledEdit2, QStringLiteral("2"));
    QTest::keyClick(d.LabeledEdit2, Qt::Key_Return);
    QTest::keyClick(d.LabeledEdit2, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(d.Label1->text(), kBlankResult);
    EXPECT_FALSE(f.document().scaleSet());
}

TEST_F(ScaleDialogTest, HelpButtonAsksForHelp)
{
    QSignalSpy spy(&dialog, &TSetScaleForm::helpRequested);
    recordAndOpen();
    // Whoever answers the request may show a modal window: close whatever comes up.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(20);
    QTest::mouseClick(d.HelpButton, Qt::LeftButton);
    closer.stop();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ScaleDialogTest, NegativeAndOutOfRangeNumbers)
{
    recordAndOpen();
    calibrate(QStringLiteral("-2"), QStringLiteral("Inches"));
    EXPECT_EQ(d.Label1->text(), QStringLiteral("Calculated Scale:  -8.0000E-3 Inches per Pixel"));
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    EXPECT_EQ(f.panelText(StatusPanel::Distance), QStringLiteral("Distance: -2.0000E+0 Inches"));

    // A factor beyond the extended range could be neither shown nor applied: Calculate stops.
    ui(f).OptionsSetScale->trigger();
    d.LabeledEdit1->setText(QStringLiteral("1e-4000"));
    calibrate(QStringLiteral("1e4000"), QStringLiteral("Feet"));
    EXPECT_EQ(d.Label1->text(), QStringLiteral("Calculated Scale:  -8.0000E-3 Inches per Pixel"));
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    EXPECT_EQ(f.document().scale().unit, QStringLiteral("Inches"));
}

} // namespace
