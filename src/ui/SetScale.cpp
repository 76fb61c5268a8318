#include "SetScale.h"

#include "Common.h"
#include "Document.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace {

const char *const kHintProperty = "qlnHint";

const char *const kUnits[] = { "Mils", "Inches", "Feet", "Yards", "Miles", "Micrometers", "Millimeters", "Centimeters",
    "Kilometers", "Light Years", "Parsecs" };

QString resultLine(const QString &value, const QString &what)
{
    return QStringLiteral("Calculated Scale:  ") + value + QLatin1Char(' ') + what;
}

} // namespace

TLabeledEdit::TLabeledEdit(const QString &caption, QWidget *parent)
    : QLineEdit(parent)
    , EditLabel(new QLabel(caption, parent))
{
    EditLabel->setBuddy(this);
}

void TLabeledEdit::placeAt(int x, int y, int width, int height)
{
    setGeometry(x, y, width, height);
    // The edits keep their places; where this desktop's font is wider than the room left of an edit,
    // the caption takes a narrower face, then a smaller size, rather than running off the dialog.
    const int room = x - 3 - 4;
    QFont font = EditLabel->font();
    if (QFontMetrics(font).horizontalAdvance(EditLabel->text()) > room) {
        font.setFamily(QStringLiteral("DejaVu Sans Condensed"));
        font.setStretch(QFont::SemiCondensed);
    }
    while (QFontMetrics(font).horizontalAdvance(EditLabel->text()) > room && font.pointSizeF() > 6.0)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    EditLabel->setFont(font);
    EditLabel->adjustSize();
    EditLabel->move(x - 3 - EditLabel->width(), y + (height - EditLabel->height()) / 2);
}

TSetScaleForm::TSetScaleForm(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Set Scale"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    setModal(false);
    setFixedSize(369, 262);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(7, 59, 351, 47);
    Bevel2 = new QFrame(this);
    Bevel2->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel2->setGeometry(7, 163, 351, 47);

    LabeledEdit1 = new TLabeledEdit(QStringLiteral("Distance in Pixels: "), this);
    LabeledEdit1->placeAt(102, 26, 98, 24);
    LabeledEdit2 = new TLabeledEdit(QStringLiteral("True Distance: "), this);
    LabeledEdit2->placeAt(102, 72, 98, 24);

    auto button = [this](const char *text, const char *hint, int x, int y, int w, int h) {
        auto *b = new QPushButton(QString::fromUtf8(text), this);
        b->setGeometry(x, y, w, h);
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setProperty(kHintProperty, QString::fromUtf8(hint));
        return b;
    };
    CalcScaleButton = button("Calculate Scale", "Calculate scale using numbers shown", 59, 124, 91, 20);
    OKButton = button("&OK", "Save Settings", 44, 229, 61, 20);
    CancelButton = button("&Cancel", "Cancel Settings", 154, 229, 61, 20);
    HelpButton = button("&Help", "Help", 265, 229, 61, 20);
    ResetButton = button("Reset Scale", "Reset scale to pixels", 208, 124, 92, 20);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    for (const char *unit : kUnits)
        ComboBox1->addItem(QString::fromLatin1(unit));
    ComboBox1->setCurrentIndex(1);
    ComboBox1->setGeometry(228, 72, 117, ComboBox1->sizeHint().height());

    auto resultLabel = [this](int y) {
        auto *l = new QLabel(QStringLiteral("Calculated Scale: "), this);
        l->setGeometry(20, y, 319, 20);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    Label1 = resultLabel(163);
    Label2 = resultLabel(189);

    setTabOrder(LabeledEdit1, LabeledEdit2);
    setTabOrder(LabeledEdit2, CalcScaleButton);
    setTabOrder(CalcScaleButton, OKButton);
    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, HelpButton);
    setTabOrder(HelpButton, ResetButton);
    setTabOrder(ResetButton, ComboBox1);

    connect(CalcScaleButton, &QPushButton::clicked, this, &TSetScaleForm::CalcScaleButtonClick);
    connect(ResetButton, &QPushButton::clicked, this, &TSetScaleForm::ResetButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TSetScaleForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TSetScaleForm::CancelButtonClick);
    connect(HelpButton, &QPushButton::clicked, this, &TSetScaleForm::HelpButtonClick);
}

QString TSetScaleForm::hintOf(const QWidget *control)
{
    return control->property(kHintProperty).toString();
}

void TSetScaleForm::CalcScaleButtonClick()
{
    const std::optional<long double> pixels = qln::ParseScaleNumber(LabeledEdit1->text());
    const std::optional<long double> trueDistance = qln::ParseScaleNumber(LabeledEdit2->text());
    if (!pixels || !trueDistance)
        return;
    SavedPixelText = LabeledEdit1->text();
    if (*pixels == 0.0L || *trueDistance == 0.0L)
        return;
    // A quotient beyond the extended range either way could be neither shown nor applied.
    const long double scale = *trueDistance / *pixels;
    if (!std::isfinite(scale) || scale == 0.0L || !std::isfinite(1.0L / scale))
        return;
    PendingScale = scale;
    if (m_document)
        m_document->setScaleSet(true);
    const QString unit = ComboBox1->currentText();
    PendingUnit = unit;
    Label1->setText(resultLine(qln::FormatMeasurement(PendingScale), unit + QStringLiteral(" per Pixel")));
    Label2->setText(resultLine(
        qln::FormatMeasurement(1.0L / PendingScale), QStringLiteral("Pixels per ") + qln::SingularUnit(unit)));
}

void TSetScaleForm::ResetButtonClick()
{
    if (m_document)
        m_document->setScaleSet(true);
    LabeledEdit1->setText(SavedPixelText);
    LabeledEdit2->clear();
    Label1->setText(QStringLiteral("Calculated Scale:  "));
    Label2->setText(QStringLiteral("Calculated Scale:  "));
    PendingScale = 1.0L;
    PendingUnit = QStringLiteral("Pixels");
}

void TSetScaleForm::OKButtonClick()
{
    CalcScaleButtonClick();
    if (m_document && m_document->scaleSet())
        m_document->setScale({ PendingScale, PendingUnit });
    emit okPressed();
    accept();
}

void TSetScaleForm::CancelButtonClick()
{
    reject();
}

void TSetScaleForm::HelpButtonClick()
{
    emit helpRequested();
}

void TSetScaleForm::keyPressEvent(QKeyEvent *event)
{
    // No button answers Enter or Escape.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TSetScaleForm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        const QScreen *screen = (parentWidget() ? parentWidget()->screen() : nullptr);
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
}
