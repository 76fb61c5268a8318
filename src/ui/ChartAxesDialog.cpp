#include "ChartAxesDialog.h"

#include "Common.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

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
    setFixedSize(420, 392);

    InstructionLabel = new QLabel(this);
    InstructionLabel->setGeometry(12, 8, 396, 48);
    InstructionLabel->setWordWrap(true);
    InstructionLabel->setTextFormat(Qt::PlainText);

    auto header = [this](const QString &text, int x, int width) {
        auto *l = new QLabel(text, this);
        l->setGeometry(x, 60, width, 20);
    };
    header(tr("Point"), 12, 40);
    header(tr("Pixels"), 54, 90);
    header(tr("Value"), 206, 100);

    for (int i = 0; i < 4; ++i) {
        const int y = 84 + i * 32 + (i >= 2 ? 8 : 0);
        auto *name = new QLabel(QString::fromLatin1(kNames[i]), this);
        name->setGeometry(12, y, 40, 24);
        PixelLabels[size_t(i)] = new QLabel(this);
        PixelLabels[size_t(i)]->setGeometry(54, y, 90, 24);
        PickButtons[size_t(i)] = new QPushButton(tr("Pick"), this);
        PickButtons[size_t(i)]->setGeometry(146, y, 54, 24);
        PickButtons[size_t(i)]->setAutoDefault(false);
        PickButtons[size_t(i)]->setAccessibleName(tr("Pick %1").arg(QString::fromLatin1(kNames[i])));
        PickButtons[size_t(i)]->setToolTip(tr("Click the picture where %1 lies").arg(QString::fromLatin1(kNames[i])));
        connect(PickButtons[size_t(i)], &QPushButton::clicked, this, [this, i] { PickButtonClick(i); });
        ValueEdits[size_t(i)] = new QLineEdit(this);
        ValueEdits[size_t(i)]->setGeometry(206, y, 100, 24);
        name->setBuddy(ValueEdits[size_t(i)]);
        ValueEdits[size_t(i)]->setAccessibleName(QString::fromLatin1(kNames[i]) + tr(" value"));
    }
    LogXCheck = new QCheckBox(tr("Logarithmic"), this);
    LogXCheck->setGeometry(312, 100, 100, 24);
    LogXCheck->setAccessibleName(tr("Logarithmic X axis"));
    LogYCheck = new QCheckBox(tr("Logarithmic"), this);
    LogYCheck->setGeometry(312, 172, 100, 24);
    LogYCheck->setAccessibleName(tr("Logarithmic Y axis"));

    FindAxesButton = new QPushButton(tr("&Find Axes"), this);
    FindAxesButton->setGeometry(12, 222, 96, 24);
    FindAxesButton->setAutoDefault(false);
    FindAxesButton->setToolTip(tr("Find the axes, their ticks and the numbers at them on the picture"));
    connect(FindAxesButton, &QPushButton::clicked, this, &ChartAxesDialog::FindAxesButtonClick);
    FindLabel = new QLabel(this);
    FindLabel->setGeometry(12, 250, 396, 66);
    FindLabel->setWordWrap(true);
    FindLabel->setTextFormat(Qt::PlainText);
    FindLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ReasonLabel = new QLabel(this);
    ReasonLabel->setGeometry(12, 318, 396, 36);
    ReasonLabel->setWordWrap(true);
    ReasonLabel->setTextFormat(Qt::PlainText);

    auto button = [this](const QString &text, int x) {
        auto *b = new QPushButton(text, this);
        b->setGeometry(x, 358, 80, 24);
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
    // The Pick buttons last: the values are what the dialog is mostly for.
    setTabOrder(RemoveButton, PickButtons[0]);
    for (size_t i = 1; i < 4; ++i)
        setTabOrder(PickButtons[i - 1], PickButtons[i]);
    setTabOrder(PickButtons[3], FindAxesButton);

    connect(OKButton, &QPushButton::clicked, this, &ChartAxesDialog::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &ChartAxesDialog::CancelButtonClick);
    connect(RemoveButton, &QPushButton::clicked, this, &ChartAxesDialog::RemoveButtonClick);
}

void ChartAxesDialog::showDialog()
{
    // The values of the applied axes come back for changing; otherwise the edits keep what was typed.
    // Their references left the data for the calibration, so they come back as picked positions:
    // the last points recorded are data now, and OK must not take them.
    if (!isVisible()) {
        stopPicking();
        m_picked = {};
        if (const qln::ChartAxes *axes = m_host.chartAxes())
            for (int i = 0; i < 4; ++i)
                m_picked[size_t(i)] = axes->reference().pixels[size_t(i)];
    }
    if (const qln::ChartAxes *axes = m_host.chartAxes()) {
        for (int i = 0; i < 4; ++i)
            ValueEdits[size_t(i)]->setText(valueText(axes->reference().values[size_t(i)]));
        LogXCheck->setChecked(axes->reference().logX);
        LogYCheck->setChecked(axes->reference().logY);
    }
    ReasonLabel->clear();
    if (!findingAxes())
        FindLabel->clear();
    refresh();
    show();
    raise();
    activateWindow();
    ValueEdits[0]->setFocus();
}

int ChartAxesDialog::unpickedCount() const
{
    return int(std::count(m_picked.begin(), m_picked.end(), std::nullopt));
}

std::array<int, 4> ChartAxesDialog::referenceRows() const
{
    // The references not picked are the last points recorded, in the order X1, X2, Y1, Y2.
    std::array<int, 4> rows { -1, -1, -1, -1 };
    int row = m_host.pointCount() - unpickedCount();
    for (size_t i = 0; i < 4; ++i)
        if (!m_picked[i])
            rows[i] = row++;
    return rows;
}

void ChartAxesDialog::refresh()
{
    const int count = m_host.pointCount();
    const int needed = unpickedCount();
    const int missing = count < needed ? needed - count : 0;
    if (m_picking >= 0)
        InstructionLabel->setText(tr("Click the picture where %1 lies. The click records no point.")
                                      .arg(QString::fromLatin1(kNames[m_picking])));
    else if (missing > 0)
        InstructionLabel->setText(tr("Record %1 more point%2 first: two on the X axis (X1, then X2), then two on the Y "
                                     "axis (Y1, then Y2), for example at labelled tick marks.")
                                      .arg(missing)
                                      .arg(missing == 1 ? QString() : tr("s")));
    else if (needed == 4)
        InstructionLabel->setText(tr("The last four points recorded are X1 and X2 on the X axis, then "
                                     "Y1 and Y2 on the Y axis. Type the value of each."));
    else if (needed == 0)
        InstructionLabel->setText(tr("The references were picked on the picture. Type the value of each."));
    else
        InstructionLabel->setText(tr("The references not picked are the last points recorded, in the order X1, X2, "
                                     "Y1, Y2. Type the value of each."));
    const std::array<int, 4> rows = referenceRows();
    for (size_t i = 0; i < 4; ++i) {
        QLabel *label = PixelLabels[i];
        if (m_picked[i]) {
            const QPointF p = *m_picked[i];
            // As the list would show a click there: whole pixels, lower-left based.
            const QPoint pixel = qln::nearestPixel(p);
            label->setText(QStringLiteral("%1, %2").arg(pixel.x() + 1).arg(m_host.pictureHeight() - pixel.y()));
        } else if (missing > 0) {
            label->setText(QStringLiteral("-"));
        } else {
            const qln::TPointData &p = m_host.pointAt(rows[i]);
            label->setText(QStringLiteral("%1, %2").arg(p.xText).arg(p.yText));
        }
        PickButtons[i]->setDown(m_picking == int(i));
    }
    OKButton->setEnabled(missing == 0);
    RemoveButton->setEnabled(m_host.chartAxes() != nullptr);
}

void ChartAxesDialog::PickButtonClick(int which)
{
    m_picking = which;
    m_host.pickReference(which);
    refresh();
}

void ChartAxesDialog::setPickedReference(int which, QPointF pixel)
{
    if (which < 0 || which >= 4)
        return;
    m_picked[size_t(which)] = pixel;
    m_picking = -1;
    ReasonLabel->clear();
    refresh();
}

void ChartAxesDialog::stopPicking()
{
    if (m_picking < 0)
        return;
    m_picking = -1;
    m_host.pickReference(-1);
}

void ChartAxesDialog::hideEvent(QHideEvent *event)
{
    stopPicking();
    stopFinding();
    QDialog::hideEvent(event);
}

void ChartAxesDialog::OKButtonClick()
{
    const int count = m_host.pointCount();
    if (count < unpickedCount())
        return;
    stopPicking();
    const std::array<int, 4> rows = referenceRows();
    qln::ChartAxesReference reference;
    std::vector<int> recorded;
    for (size_t i = 0; i < 4; ++i) {
        if (m_picked[i]) {
            reference.pixels[i] = *m_picked[i];
        } else {
            // From the points' own positions, not from their texts, which shift with the zoom.
            reference.pixels[i] = m_host.pointAt(rows[i]).fine();
            recorded.push_back(rows[i]);
        }
        const std::optional<long double> value = qln::ParseScaleNumber(ValueEdits[i]->text());
        if (!value) {
            ReasonLabel->setText(tr("Type a number as the value of %1.").arg(QLatin1String(kNames[i])));
            ValueEdits[i]->setFocus();
            return;
        }
        reference.values[i] = double(*value);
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
    // The recorded references leave the data; the axes keep their positions.
    m_host.applyChartAxes(*axes, recorded);
    accept();
}

void ChartAxesDialog::CancelButtonClick()
{
    reject();
}

void ChartAxesDialog::RemoveButtonClick()
{
    stopPicking();
    m_host.removeChartAxes();
    m_picked = {};
    accept();
}
