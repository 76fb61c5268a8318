#include "ChartAxesDialog.h"

#include "Common.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const char *const kNames[4] = { "X1", "X2", "Y1", "Y2" };

QString valueText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

} // namespace

ChartAxesDialog::ChartAxesDialog(ChartAxesHost &host, QWidget *parent)
    : QDialog(parent)
    , m_host(host)
{
    setWindowTitle(tr("Chart Axes"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    setModal(false);
    setFixedSize(420, 300);

    InstructionLabel = new QLabel(this);
    InstructionLabel->setGeometry(12, 8, 396, 48);
    InstructionLabel->setWordWrap(true);
    InstructionLabel->setTextFormat(Qt::PlainText);

    auto header = [this](const QString &text, int x, int width) {
        auto *l = new QLabel(text, this);
        l->setGeometry(x, 60, width, 20);
    };
    header(tr("Point"), 12, 50);
    header(tr("Pixels"), 64, 110);
    header(tr("Value"), 180, 120);

    for (int i = 0; i < 4; ++i) {
        const int y = 84 + i * 32 + (i >= 2 ? 8 : 0);
        auto *name = new QLabel(QString::fromLatin1(kNames[i]), this);
        name->setGeometry(12, y, 50, 24);
        PixelLabels[size_t(i)] = new QLabel(this);
        PixelLabels[size_t(i)]->setGeometry(64, y, 110, 24);
        ValueEdits[size_t(i)] = new QLineEdit(this);
        ValueEdits[size_t(i)]->setGeometry(180, y, 120, 24);
        name->setBuddy(ValueEdits[size_t(i)]);
        ValueEdits[size_t(i)]->setAccessibleName(QString::fromLatin1(kNames[i]) + tr(" value"));
    }
    LogXCheck = new QCheckBox(tr("Logarithmic"), this);
    LogXCheck->setGeometry(312, 100, 100, 24);
    LogXCheck->setAccessibleName(tr("Logarithmic X axis"));
    LogYCheck = new QCheckBox(tr("Logarithmic"), this);
    LogYCheck->setGeometry(312, 172, 100, 24);
    LogYCheck->setAccessibleName(tr("Logarithmic Y axis"));

    ReasonLabel = new QLabel(this);
    ReasonLabel->setGeometry(12, 222, 396, 36);
    ReasonLabel->setWordWrap(true);
    ReasonLabel->setTextFormat(Qt::PlainText);

    auto button = [this](const QString &text, int x) {
        auto *b = new QPushButton(text, this);
        b->setGeometry(x, 266, 80, 24);
        b->setAutoDefault(false);
        return b;
    };
    OKButton = button(tr("&OK"), 72);
    // Enter in a value box is OK, as in the program's other dialogs.
    OKButton->setDefault(true);
    CancelButton = button(tr("&Cancel"), 170);
    RemoveButton = button(tr("&Remove"), 268);

    // The four values one after another, as they are typed from the chart, then the two axis kinds.
    setTabOrder(ValueEdits[0], ValueEdits[1]);
    setTabOrder(ValueEdits[1], ValueEdits[2]);
    setTabOrder(ValueEdits[2], ValueEdits[3]);
    setTabOrder(ValueEdits[3], LogXCheck);
    setTabOrder(LogXCheck, LogYCheck);
    setTabOrder(LogYCheck, OKButton);
    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, RemoveButton);

    connect(OKButton, &QPushButton::clicked, this, &ChartAxesDialog::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &ChartAxesDialog::CancelButtonClick);
    connect(RemoveButton, &QPushButton::clicked, this, &ChartAxesDialog::RemoveButtonClick);
}

void ChartAxesDialog::showDialog()
{
    // The values of the applied axes come back for changing; otherwise the edits keep what was typed.
    if (const qln::ChartAxes *axes = m_host.chartAxes()) {
        for (int i = 0; i < 4; ++i)
            ValueEdits[size_t(i)]->setText(valueText(axes->reference().values[size_t(i)]));
        LogXCheck->setChecked(axes->reference().logX);
        LogYCheck->setChecked(axes->reference().logY);
    }
    ReasonLabel->clear();
    refresh();
    show();
    raise();
    activateWindow();
    ValueEdits[0]->setFocus();
}

void ChartAxesDialog::refresh()
{
    const int count = m_host.pointCount();
    const int missing = count < 4 ? 4 - count : 0;
    if (missing > 0)
        InstructionLabel->setText(tr("Record %1 more point%2 first: two on the X axis (X1, then X2), then two on the Y "
                                     "axis (Y1, then Y2), for example at labelled tick marks.")
                                      .arg(missing)
                                      .arg(missing == 1 ? QString() : tr("s")));
    else
        InstructionLabel->setText(tr("The last four points recorded are X1 and X2 on the X axis, then "
                                     "Y1 and Y2 on the Y axis. Type the value of each."));
    for (int i = 0; i < 4; ++i) {
        QLabel *label = PixelLabels[size_t(i)];
        if (missing > 0) {
            label->setText(QStringLiteral("-"));
            continue;
        }
        const qln::TPointData &p = m_host.pointAt(count - 4 + i);
        label->setText(QStringLiteral("%1, %2").arg(p.xText).arg(p.yText));
    }
    OKButton->setEnabled(missing == 0);
    RemoveButton->setEnabled(m_host.chartAxes() != nullptr);
}

void ChartAxesDialog::OKButtonClick()
{
    const int count = m_host.pointCount();
    if (count < 4)
        return;
    qln::ChartAxesReference reference;
    for (int i = 0; i < 4; ++i) {
        // From the points' picture pixels, not from their texts, which shift with the zoom.
        const qln::TPointData &p = m_host.pointAt(count - 4 + i);
        reference.pixels[size_t(i)] = p.fine();
        const std::optional<long double> value = qln::ParseScaleNumber(ValueEdits[size_t(i)]->text());
        if (!value) {
            ReasonLabel->setText(tr("Type a number as the value of %1.").arg(QLatin1String(kNames[i])));
            ValueEdits[size_t(i)]->setFocus();
            return;
        }
        reference.values[size_t(i)] = double(*value);
    }
    reference.logX = LogXCheck->isChecked();
    reference.logY = LogYCheck->isChecked();
    qln::ChartAxesRefusal refusal = qln::ChartAxesRefusal::None;
    const std::optional<qln::ChartAxes> axes = qln::ChartAxes::make(reference, &refusal);
    if (!axes) {
        ReasonLabel->setText(qln::chartAxesRefusalText(refusal));
        return;
    }
    ReasonLabel->clear();
    m_host.applyChartAxes(*axes, { count - 4, count - 3, count - 2, count - 1 });
    accept();
}

void ChartAxesDialog::CancelButtonClick()
{
    reject();
}

void ChartAxesDialog::RemoveButtonClick()
{
    m_host.removeChartAxes();
    accept();
}
