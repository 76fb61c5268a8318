#include "SetScale.h"

#include "Common.h"
#include "Document.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

const char *const kUnits[] = { QT_TRANSLATE_NOOP("TSetScaleForm", "Mils"), QT_TRANSLATE_NOOP("TSetScaleForm", "Inches"),
    QT_TRANSLATE_NOOP("TSetScaleForm", "Feet"), QT_TRANSLATE_NOOP("TSetScaleForm", "Yards"),
    QT_TRANSLATE_NOOP("TSetScaleForm", "Miles"), QT_TRANSLATE_NOOP("TSetScaleForm", "Micrometers"),
    QT_TRANSLATE_NOOP("TSetScaleForm", "Millimeters"), QT_TRANSLATE_NOOP("TSetScaleForm", "Centimeters"),
    QT_TRANSLATE_NOOP("TSetScaleForm", "Kilometers"), QT_TRANSLATE_NOOP("TSetScaleForm", "Light Years"),
    QT_TRANSLATE_NOOP("TSetScaleForm", "Parsecs") };
// The same units once more, as they follow "Pixels per ": a language with a singular of its own gives it
// here; English keeps SingularUnit's rule.
const char *const kSingularUnits[][2]
    = { QT_TRANSLATE_NOOP3("TSetScaleForm", "Mils", "singular, after \"Pixels per \""),
          QT_TRANSLATE_NOOP3("TSetScaleForm", "Inches", "singular, after \"Pixels per \""),
          QT_TRANSLATE_NOOP3("TSetScaleForm", "Feet", "singular, after \"Pixels per \""),
          QT_TRANSLATE_NOOP3("TSetScaleForm", "Yards", "singular, after \"Pixels per \""),
          QT_TRANSLATE_NOOP3("TSetScaleForm", "Miles", "singular, after \"Pixels per \""),
          QT_TRANSLATE_NOOP3("TSetScaleForm", "Micrometers", "singular, after \"Pixels per \""),
          QT_TRANSLATE_NOOP3("TSetScaleForm", "Millimeters", "singular, after \"Pixels per \""),
          QT_TRANSLATE_NOOP3("TSetScaleForm", "Centimeters", "singular, after \"Pixels per \""),
          QT_TRANSLATE_NOOP3("TSetScaleForm", "Kilometers", "singular, after \"Pixels per \""),
          QT_TRANSLATE_NOOP3("TSetScaleForm", "Light Years", "singular, after \"Pixels per \""),
          QT_TRANSLATE_NOOP3("TSetScaleForm", "Parsecs", "singular, after \"Pixels per \"") };

// The caption ends this far left of its edit, and starts at least this far in from the dialog's edge.
constexpr int kLabelGap = 3;
constexpr int kDialogMargin = 4;
// Room between a button's text and its edges, each side.
constexpr int kButtonPadding = 7;

QString singularUnit(const QString &unit)
{
    for (size_t i = 0; i < std::size(kUnits); ++i) {
        if (unit != QCoreApplication::translate("TSetScaleForm", kUnits[i]))
            continue;
        const QString singular
            = QCoreApplication::translate("TSetScaleForm", kSingularUnits[i][0], kSingularUnits[i][1]);
        return singular == QLatin1String(kUnits[i]) ? qln::SingularUnit(unit) : singular;
    }
    return qln::SingularUnit(unit);
}

QString resultLine(const QString &value, const QString &what)
{
    return QCoreApplication::translate("TSetScaleForm", "Calculated Scale:  ") + value + QLatin1Char(' ') + what;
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
    EditLabel->adjustSize();
    EditLabel->move(x - kLabelGap - EditLabel->width(), y + (height - EditLabel->height()) / 2);
}

TSetScaleForm::TSetScaleForm(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Set Scale"));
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

    LabeledEdit1 = new TLabeledEdit(tr("Distance in Pixels: "), this);
    LabeledEdit2 = new TLabeledEdit(tr("True Distance: "), this);

    auto button = [this](const QString &text, int x, int y, int w, int h) {
        auto *b = new QPushButton(text, this);
        b->setGeometry(x, y, w, h);
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    CalcScaleButton = button(tr("Calculate Scale"), 59, 124, 91, 20);
    OKButton = button(tr("&OK"), 44, 229, 61, 20);
    CancelButton = button(tr("&Cancel"), 154, 229, 61, 20);
    HelpButton = button(tr("&Help"), 265, 229, 61, 20);
    ResetButton = button(tr("Reset Scale"), 208, 124, 92, 20);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // A unit is used exactly as typed: completing "m" to "Mils" would put the wrong unit on every figure.
    // Without a completer the combo also matches a typed text to an entry only when it is the same, case included.
    ComboBox1->setCompleter(nullptr);
    // On Linux a combo box's accessible name is its text; screen readers take its name from a label.
    ComboBox1->setAccessibleName(tr("Unit"));
    auto *unitLabel = new QLabel(tr("Unit"), this);
    unitLabel->setBuddy(ComboBox1);
    unitLabel->hide();
    for (const char *unit : kUnits)
        ComboBox1->addItem(tr(unit));
    ComboBox1->setCurrentIndex(1);
    ComboBox1->setGeometry(228, 72, 117, ComboBox1->sizeHint().height());

    auto resultLabel = [this](int y) {
        auto *l = new QLabel(tr("Calculated Scale: "), this);
        l->setGeometry(20, y, 319, 20);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    Label1 = resultLabel(163);
    Label2 = resultLabel(189);
    fitTexts();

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

void TSetScaleForm::fitTexts()
{
    // All captions share one face and size: the dialog's own, made smaller only as far as the captions left
    // of the edits need to fit the room before them. Below a readable size the edits move right instead.
    constexpr int editX = 102;
    constexpr int editRight = 200;
    constexpr qreal smallestPoints = 7.5;
    const auto widest = [this](const QFont &font) {
        const QFontMetrics fm(font);
        return std::max(fm.horizontalAdvance(LabeledEdit1->EditLabel->text()),
            fm.horizontalAdvance(LabeledEdit2->EditLabel->text()));
    };
    QFont font = this->font();
    const int room = editX - kLabelGap - kDialogMargin;
    if (font.pointSizeF() > 0) {
        while (widest(font) > room && font.pointSizeF() - 0.5 >= smallestPoints)
            font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    for (QLabel *label : { LabeledEdit1->EditLabel, LabeledEdit2->EditLabel, Label1, Label2 })
        label->setFont(font);
    const int x = editX + std::max(0, widest(font) - room);
    LabeledEdit1->placeAt(x, 26, editRight - x, 24);
    LabeledEdit2->placeAt(x, 72, editRight - x, 24);

    // A button too narrow for its text grows about its middle.
    for (QPushButton *b : { CalcScaleButton, OKButton, CancelButton, HelpButton, ResetButton }) {
        const int need
            = b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) + 2 * kButtonPadding;
        if (need > b->width()) {
            const QRect r = b->geometry();
            b->setGeometry(r.x() - (need - r.width()) / 2, r.y(), need, r.height());
        }
    }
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
    Label1->setText(resultLine(qln::FormatMeasurement(PendingScale), unit + tr(" per Pixel")));
    Label2->setText(resultLine(qln::FormatMeasurement(1.0L / PendingScale), tr("Pixels per ") + singularUnit(unit)));
}

void TSetScaleForm::ResetButtonClick()
{
    if (m_document)
        m_document->setScaleSet(true);
    LabeledEdit1->setText(SavedPixelText);
    LabeledEdit2->clear();
    Label1->setText(tr("Calculated Scale:  "));
    Label2->setText(tr("Calculated Scale:  "));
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

void TSetScaleForm::showForDistance(long double pixels, bool scaleSet)
{
    LabeledEdit1->setText(qln::FormatMeasurement(pixels));
    LabeledEdit2->clear();
    if (!scaleSet) {
        Label1->setText(tr("Calculated Scale: "));
        Label2->setText(tr("Calculated Scale: "));
    }
    show();
    raise();
    activateWindow();
    LabeledEdit2->setFocus();
}
