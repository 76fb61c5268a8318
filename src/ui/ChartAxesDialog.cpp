#include "ChartAxesDialog.h"

#include "Common.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxRows = qln::kMaxAxisReferences;

QString numberText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

// A reference value as the user would type it again: a time to the coarsest unit that gives it back.
QString axisValueText(double value, const std::optional<qln::TimeAxisFormat> &time)
{
    if (!time)
        return numberText(value);
    QString text;
    for (const double unit : { 86400.0, 60.0, 1.0, 1e-3, 1e-6 }) {
        text = qln::formatTimeValue(value, unit, *time);
        const std::optional<qln::TimeStamp> back = qln::parseTimeStamp(text);
        if (back && std::fabs(back->seconds - value) < 1e-6)
            break;
    }
    return text;
}

// One number for a placement's two directions, as the references' fits take it.
double sigmaLength(qln::PlacementSigma s)
{
    return std::sqrt(0.5 * (s.x * s.x + s.y * s.y));
}

QString pluralS(int n)
{
    return n == 1 ? QString() : ChartAxesDialog::tr("s");
}

} // namespace

ChartAxesDialog::Row ChartAxesDialog::makeRow(QGridLayout *grid, int gridRow, const QString &id, const QString &name,
    const QString &label, bool twoValues, bool residual, QWidget *page)
{
    Row row;
    row.name = name;
    row.nameLabel = new QLabel(label, page);
    grid->addWidget(row.nameLabel, gridRow, 0);
    row.pixels = new QLabel(page);
    row.pixels->setMinimumWidth(84);
    grid->addWidget(row.pixels, gridRow, 1);
    row.pick = new QPushButton(tr("Pick"), page);
    row.pick->setAutoDefault(false);
    row.pick->setAccessibleName(tr("Pick %1").arg(name));
    row.pick->setToolTip(tr("Click the picture where %1 lies").arg(name));
    grid->addWidget(row.pick, gridRow, 2);
    row.value = new QLineEdit(page);
    row.value->setFixedWidth(twoValues ? 96 : 130);
    row.nameLabel->setBuddy(row.value);
    grid->addWidget(row.value, gridRow, 3);
    row.pick->setObjectName(id + QStringLiteral("Pick"));
    row.value->setObjectName(id + QStringLiteral("Value"));
    connect(row.value, &QLineEdit::textChanged, this, &ChartAxesDialog::showResiduals);
    if (twoValues) {
        row.value->setAccessibleName(tr("%1 x value").arg(name));
        row.value2 = new QLineEdit(page);
        row.value2->setFixedWidth(96);
        row.value2->setAccessibleName(tr("%1 y value").arg(name));
        row.value2->setObjectName(id + QStringLiteral("Value2"));
        grid->addWidget(row.value2, gridRow, 4);
        connect(row.value2, &QLineEdit::textChanged, this, &ChartAxesDialog::showResiduals);
    } else {
        row.value->setAccessibleName(name + tr(" value"));
    }
    if (residual) {
        row.residual = new QLabel(page);
        row.residual->setMinimumWidth(64);
        row.residual->setTextFormat(Qt::PlainText);
        row.residual->setObjectName(id + QStringLiteral("Residual"));
        grid->addWidget(row.residual, gridRow, 4);
    }
    return row;
}

ChartAxesDialog::ChartAxesDialog(ChartAxesHost &host, QWidget *parent)
    : QDialog(parent)
    , m_host(host)
{
    setWindowTitle(tr("Chart Axes"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    setModal(false);

    auto *outer = new QVBoxLayout(this);
    // The dialog takes the size its references need: ten per axis make it taller.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    auto *top = new QHBoxLayout;
    auto *kindLabel = new QLabel(tr("&Kind:"), this);
    m_kindBox = new QComboBox(this);
    m_kindBox->setObjectName(QStringLiteral("KindBox"));
    m_kindBox->addItems({ tr("Points on the axes"), tr("Four corners (perspective)"), tr("Polar") });
    m_kindBox->setAccessibleName(tr("Kind of calibration"));
    kindLabel->setBuddy(m_kindBox);
    m_countLabel = new QLabel(tr("&Points on each axis:"), this);
    m_countBox = new QSpinBox(this);
    m_countBox->setObjectName(QStringLiteral("PointsPerAxis"));
    m_countBox->setRange(2, kMaxRows);
    m_countBox->setValue(2);
    m_countBox->setAccessibleName(tr("Points on each axis"));
    m_countLabel->setBuddy(m_countBox);
    top->addWidget(kindLabel);
    top->addWidget(m_kindBox);
    top->addSpacing(12);
    top->addWidget(m_countLabel);
    top->addWidget(m_countBox);
    top->addStretch();
    outer->addLayout(top);

    InstructionLabel = new QLabel(this);
    InstructionLabel->setWordWrap(true);
    InstructionLabel->setTextFormat(Qt::PlainText);
    InstructionLabel->setFixedWidth(460);
    InstructionLabel->setMinimumHeight(48);
    InstructionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    outer->addWidget(InstructionLabel);

    auto headers = [](QGridLayout *grid, QWidget *page, const QStringList &texts) {
        const int columns[] = { 0, 1, 3, 4, 5 };
        for (int i = 0; i < texts.size(); ++i)
            grid->addWidget(new QLabel(texts[i], page), 0, columns[i]);
    };

    // Points on the axes.
    m_axesPage = new QWidget(this);
    auto *axesGrid = new QGridLayout(m_axesPage);
    axesGrid->setContentsMargins(0, 0, 0, 0);
    headers(axesGrid, m_axesPage, { tr("Point"), tr("Pixels"), tr("Value"), tr("Residual") });
    for (int axis = 0; axis < 2; ++axis)
        for (int i = 0; i < kMaxRows; ++i) {
            const QString name = QStringLiteral("%1%2").arg(axis == 0 ? QLatin1Char('X') : QLatin1Char('Y')).arg(i + 1);
            // A gap between the axes.
            const int gridRow = 1 + axis * (kMaxRows + 1) + i;
            m_axisRows[size_t(axis * kMaxRows + i)]
                = makeRow(axesGrid, gridRow, name, name, name, false, true, m_axesPage);
        }
    axesGrid->setRowMinimumHeight(1 + kMaxRows, 8);
    LogXCheck = new QCheckBox(tr("Logarithmic"), m_axesPage);
    LogXCheck->setAccessibleName(tr("Logarithmic X axis"));
    axesGrid->addWidget(LogXCheck, 1, 5);
    LogYCheck = new QCheckBox(tr("Logarithmic"), m_axesPage);
    LogYCheck->setAccessibleName(tr("Logarithmic Y axis"));
    axesGrid->addWidget(LogYCheck, 2 + kMaxRows, 5);
    outer->addWidget(m_axesPage);
    for (int i = 0; i < 4; ++i) {
        Row &row = m_axisRows[size_t(i < 2 ? i : kMaxRows + i - 2)];
        PixelLabels[size_t(i)] = row.pixels;
        PickButtons[size_t(i)] = row.pick;
        ValueEdits[size_t(i)] = row.value;
    }

    // Four corners, each with its x and y.
    m_cornersPage = new QWidget(this);
    auto *cornersGrid = new QGridLayout(m_cornersPage);
    cornersGrid->setContentsMargins(0, 0, 0, 0);
    headers(cornersGrid, m_cornersPage, { tr("Point"), tr("Pixels"), tr("x value"), tr("y value") });
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("P%1").arg(i + 1);
        m_cornerRows[size_t(i)] = makeRow(cornersGrid, 1 + i, name, name, name, true, false, m_cornersPage);
    }
    m_cornerLogX = new QCheckBox(tr("Logarithmic X axis"), m_cornersPage);
    m_cornerLogX->setObjectName(QStringLiteral("CornerLogX"));
    m_cornerLogY = new QCheckBox(tr("Logarithmic Y axis"), m_cornersPage);
    m_cornerLogY->setObjectName(QStringLiteral("CornerLogY"));
    cornersGrid->addWidget(m_cornerLogX, 5, 3, 1, 2);
    cornersGrid->addWidget(m_cornerLogY, 6, 3, 1, 2);
    outer->addWidget(m_cornersPage);

    // Polar: the centre, a point on the zero-angle ray, a point at a known angle.
    m_polarPage = new QWidget(this);
    auto *polarGrid = new QGridLayout(m_polarPage);
    polarGrid->setContentsMargins(0, 0, 0, 0);
    headers(polarGrid, m_polarPage, { tr("Point"), tr("Pixels"), tr("Value"), tr("Residual") });
    m_polarRows[0] = makeRow(
        polarGrid, 1, QStringLiteral("Centre"), tr("Centre"), tr("Centre (radius)"), false, false, m_polarPage);
    m_polarRows[1] = makeRow(
        polarGrid, 2, QStringLiteral("ZeroRay"), tr("Zero ray"), tr("Zero ray (radius)"), false, false, m_polarPage);
    m_polarRows[2] = makeRow(polarGrid, 3, QStringLiteral("AnglePoint"), tr("Angle point"), tr("Angle point (angle)"),
        false, true, m_polarPage);
    m_polarRows[0].value->setText(QStringLiteral("0"));
    m_angleUnit = new QComboBox(m_polarPage);
    m_angleUnit->setObjectName(QStringLiteral("AngleUnit"));
    m_angleUnit->addItems({ tr("Degrees"), tr("Radians") });
    m_angleUnit->setAccessibleName(tr("Angle unit"));
    m_direction = new QComboBox(m_polarPage);
    m_direction->setObjectName(QStringLiteral("Direction"));
    m_direction->addItems({ tr("Counter-clockwise"), tr("Clockwise") });
    m_direction->setAccessibleName(tr("Direction of the angles"));
    m_logRadius = new QCheckBox(tr("Logarithmic radius"), m_polarPage);
    m_logRadius->setObjectName(QStringLiteral("LogRadius"));
    auto *polarOptions = new QHBoxLayout;
    polarOptions->addWidget(m_angleUnit);
    polarOptions->addWidget(m_direction);
    polarOptions->addWidget(m_logRadius);
    polarOptions->addStretch();
    polarGrid->addLayout(polarOptions, 4, 0, 1, 6);
    outer->addWidget(m_polarPage);
    for (QComboBox *box : { m_angleUnit, m_direction })
        connect(box, &QComboBox::currentIndexChanged, this, &ChartAxesDialog::showResiduals);
    for (QCheckBox *box : { LogXCheck, LogYCheck, m_cornerLogX, m_cornerLogY, m_logRadius })
        connect(box, &QCheckBox::toggled, this, &ChartAxesDialog::showResiduals);

    FindAxesButton = new QPushButton(tr("&Find Axes"), this);
    FindAxesButton->setAutoDefault(false);
    FindAxesButton->setToolTip(tr("Find the axes, their ticks and the numbers at them on the picture"));
    connect(FindAxesButton, &QPushButton::clicked, this, &ChartAxesDialog::FindAxesButtonClick);
    auto *findRow = new QHBoxLayout;
    findRow->addWidget(FindAxesButton);
    findRow->addStretch();
    outer->addLayout(findRow);
    FindLabel = new QLabel(this);
    FindLabel->setFixedWidth(460);
    FindLabel->setWordWrap(true);
    FindLabel->setTextFormat(Qt::PlainText);
    FindLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    outer->addWidget(FindLabel);

    ReasonLabel = new QLabel(this);
    ReasonLabel->setWordWrap(true);
    ReasonLabel->setTextFormat(Qt::PlainText);
    ReasonLabel->setFixedWidth(460);
    ReasonLabel->setMinimumHeight(36);
    outer->addWidget(ReasonLabel);

    auto *buttons = new QHBoxLayout;
    auto button = [this, buttons](const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setMinimumWidth(80);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    buttons->addStretch();
    OKButton = button(tr("&OK"));
    // Enter in a value box is OK, as in the program's other dialogs.
    OKButton->setDefault(true);
    CancelButton = button(tr("&Cancel"));
    RemoveButton = button(tr("&Remove"));
    buttons->addStretch();
    outer->addLayout(buttons);

    // The values one after another, as they are typed from the chart, then each kind's options, then
    // the buttons; the Pick buttons last, as the values are what the dialog is mostly for. The kind and
    // the count come first, where the dialog starts.
    std::vector<QWidget *> order { m_kindBox, m_countBox };
    for (const Row &row : m_axisRows)
        order.push_back(row.value);
    order.insert(order.end(), { LogXCheck, LogYCheck });
    for (const Row &row : m_cornerRows)
        order.insert(order.end(), { row.value, row.value2 });
    order.insert(order.end(), { m_cornerLogX, m_cornerLogY });
    for (const Row &row : m_polarRows)
        order.push_back(row.value);
    order.insert(order.end(), { m_angleUnit, m_direction, m_logRadius, OKButton, CancelButton, RemoveButton });
    for (const Row &row : m_axisRows)
        order.push_back(row.pick);
    for (const Row &row : m_cornerRows)
        order.push_back(row.pick);
    for (const Row &row : m_polarRows)
        order.push_back(row.pick);
    order.push_back(FindAxesButton);
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Each Pick says which of the shown references it places.
    for (Row &row : m_axisRows)
        connect(row.pick, &QPushButton::clicked, this, [this, pick = row.pick] {
            const std::vector<Row *> rows = activeRows();
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i]->pick == pick)
                    PickButtonClick(int(i));
        });
    for (auto *rows : { &m_cornerRows[0], &m_polarRows[0] }) {
        const size_t n = rows == &m_cornerRows[0] ? m_cornerRows.size() : m_polarRows.size();
        for (size_t i = 0; i < n; ++i)
            connect(rows[i].pick, &QPushButton::clicked, this, [this, i] { PickButtonClick(int(i)); });
    }
    connect(m_kindBox, &QComboBox::currentIndexChanged, this, &ChartAxesDialog::kindChanged);
    connect(m_countBox, &QSpinBox::valueChanged, this, &ChartAxesDialog::countChanged);
    connect(OKButton, &QPushButton::clicked, this, &ChartAxesDialog::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &ChartAxesDialog::CancelButtonClick);
    connect(RemoveButton, &QPushButton::clicked, this, &ChartAxesDialog::RemoveButtonClick);
    refresh();
}

ChartAxesDialog::Kind ChartAxesDialog::kind() const
{
    return Kind(m_kindBox->currentIndex());
}

void ChartAxesDialog::setKind(Kind kind)
{
    m_kindBox->setCurrentIndex(int(kind));
}

int ChartAxesDialog::pointsPerAxis() const
{
    return std::max(m_counts[0], m_counts[1]);
}

void ChartAxesDialog::setPointsPerAxis(int count)
{
    m_countBox->setValue(count);
    setCounts(count, count);
}

void ChartAxesDialog::setCounts(int x, int y)
{
    x = std::clamp(x, 2, kMaxRows);
    y = std::clamp(y, 2, kMaxRows);
    if (m_counts == std::array<int, 2> { x, y })
        return;
    stopPicking();
    m_counts = { x, y };
    const bool filling = m_filling;
    m_filling = true;
    m_countBox->setValue(std::max(x, y));
    m_filling = filling;
    refresh();
}

void ChartAxesDialog::countChanged()
{
    if (!m_filling)
        setCounts(m_countBox->value(), m_countBox->value());
}

void ChartAxesDialog::kindChanged()
{
    stopPicking();
    ReasonLabel->clear();
    refresh();
    if (isVisible())
        if (const std::vector<Row *> rows = activeRows(); !rows.empty())
            rows.front()->value->setFocus();
}

std::vector<ChartAxesDialog::Row *> ChartAxesDialog::activeRows()
{
    std::vector<Row *> out;
    switch (kind()) {
    case Kind::Axes:
        for (int axis = 0; axis < 2; ++axis)
            for (int i = 0; i < m_counts[size_t(axis)]; ++i)
                out.push_back(&m_axisRows[size_t(axis * kMaxRows + i)]);
        break;
    case Kind::Perspective:
        for (Row &row : m_cornerRows)
            out.push_back(&row);
        break;
    case Kind::Polar:
        for (Row &row : m_polarRows)
            out.push_back(&row);
        break;
    }
    return out;
}

std::vector<const ChartAxesDialog::Row *> ChartAxesDialog::activeRows() const
{
    const std::vector<Row *> rows = const_cast<ChartAxesDialog *>(this)->activeRows();
    return std::vector<const Row *>(rows.begin(), rows.end());
}

void ChartAxesDialog::showDialog()
{
    // The references of the applied calibration come back for changing, as picked positions: they
    // left the data for the calibration, the last points recorded are data now and OK must not take
    // them. Otherwise the edits keep what was typed.
    if (!isVisible()) {
        stopPicking();
        for (auto *rows : { &m_axisRows[0], &m_cornerRows[0], &m_polarRows[0] }) {
            const size_t n = rows == &m_axisRows[0] ? m_axisRows.size()
                : rows == &m_cornerRows[0]          ? m_cornerRows.size()
                                                    : m_polarRows.size();
            for (size_t i = 0; i < n; ++i) {
                rows[i].picked.reset();
                rows[i].sigma = {};
            }
        }
    }
    fillFromApplied();
    ReasonLabel->clear();
    if (!findingAxes())
        FindLabel->clear();
    refresh();
    show();
    raise();
    activateWindow();
    if (const std::vector<Row *> rows = activeRows(); !rows.empty())
        rows.front()->value->setFocus();
}

void ChartAxesDialog::fillFromApplied()
{
    const qln::Calibration *c = m_host.calibration();
    if (!c)
        return;
    const bool keepPicks = isVisible();
    const bool filling = m_filling;
    m_filling = true;
    auto place = [keepPicks](Row &row, QPointF pixel, double sigma) {
        if (keepPicks)
            return;
        row.picked = pixel;
        row.sigma = { sigma, sigma };
    };
    switch (c->kind()) {
    case qln::Calibration::Kind::Axes: {
        const qln::AxesFitInput &in = *c->axesInput();
        m_kindBox->setCurrentIndex(int(Kind::Axes));
        setCounts(int(in.x.size()), int(in.y.size()));
        for (int axis = 0; axis < 2; ++axis) {
            const std::vector<qln::AxisReference> &refs = axis == 0 ? in.x : in.y;
            for (size_t i = 0; i < refs.size() && i < size_t(kMaxRows); ++i) {
                Row &row = m_axisRows[size_t(axis * kMaxRows) + i];
                row.value->setText(axisValueText(refs[i].value, c->timeAxis(axis)));
                place(row, refs[i].pixel, refs[i].sigma);
            }
        }
        LogXCheck->setChecked(in.logX);
        LogYCheck->setChecked(in.logY);
        break;
    }
    case qln::Calibration::Kind::Perspective: {
        const qln::PerspectiveReference &r = c->perspective()->reference();
        m_kindBox->setCurrentIndex(int(Kind::Perspective));
        for (size_t i = 0; i < 4; ++i) {
            m_cornerRows[i].value->setText(axisValueText(r.values[i].x, c->timeAxis(0)));
            m_cornerRows[i].value2->setText(axisValueText(r.values[i].y, c->timeAxis(1)));
            place(m_cornerRows[i], r.pixels[i], c->perspectiveSigmas()[i]);
        }
        m_cornerLogX->setChecked(r.logX);
        m_cornerLogY->setChecked(r.logY);
        break;
    }
    case qln::Calibration::Kind::Polar: {
        const qln::PolarReference &r = c->polar()->reference();
        m_kindBox->setCurrentIndex(int(Kind::Polar));
        const QPointF at[3] = { r.centre, r.radiusPoint, r.anglePoint };
        const double values[3] = { r.centreRadius, r.radius, r.angle };
        for (size_t i = 0; i < 3; ++i) {
            m_polarRows[i].value->setText(numberText(values[i]));
            place(m_polarRows[i], at[i], c->polarSigmas()[i]);
        }
        m_angleUnit->setCurrentIndex(r.radians ? 1 : 0);
        m_direction->setCurrentIndex(r.clockwise ? 1 : 0);
        m_logRadius->setChecked(r.logRadius);
        break;
    }
    }
    m_filling = filling;
}

void ChartAxesDialog::setAxisReferences(const std::vector<Reference> &x, const std::vector<Reference> &y)
{
    stopPicking();
    m_kindBox->setCurrentIndex(int(Kind::Axes));
    setCounts(x.empty() ? m_counts[0] : int(x.size()), y.empty() ? m_counts[1] : int(y.size()));
    for (int axis = 0; axis < 2; ++axis) {
        const std::vector<Reference> &refs = axis == 0 ? x : y;
        if (refs.empty())
            continue;
        for (size_t i = 0; i < size_t(kMaxRows); ++i) {
            Row &row = m_axisRows[size_t(axis * kMaxRows) + i];
            if (i < refs.size()) {
                row.picked = refs[i].pixel;
                row.sigma = refs[i].sigma;
                row.value->setText(refs[i].value);
            } else if (i >= size_t(m_counts[size_t(axis)])) {
                row.picked.reset();
            }
        }
    }
    ReasonLabel->clear();
    refresh();
}

int ChartAxesDialog::unpickedCount() const
{
    const std::vector<const Row *> rows = activeRows();
    return int(std::count_if(rows.begin(), rows.end(), [](const Row *r) { return !r->picked; }));
}

std::vector<int> ChartAxesDialog::referenceRows() const
{
    // The references not picked are the last points recorded, in the order shown.
    const std::vector<const Row *> rows = activeRows();
    std::vector<int> out(rows.size(), -1);
    int row = m_host.pointCount() - unpickedCount();
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i]->picked)
            out[i] = row++;
    return out;
}

void ChartAxesDialog::refresh()
{
    const Kind k = kind();
    m_axesPage->setVisible(k == Kind::Axes);
    m_cornersPage->setVisible(k == Kind::Perspective);
    m_polarPage->setVisible(k == Kind::Polar);
    m_countLabel->setVisible(k == Kind::Axes);
    m_countBox->setVisible(k == Kind::Axes);
    for (int axis = 0; axis < 2; ++axis)
        for (int i = 0; i < kMaxRows; ++i) {
            const Row &row = m_axisRows[size_t(axis * kMaxRows + i)];
            const bool shown = i < m_counts[size_t(axis)];
            for (QWidget *w : { static_cast<QWidget *>(row.nameLabel), static_cast<QWidget *>(row.pixels),
                     static_cast<QWidget *>(row.pick), static_cast<QWidget *>(row.value),
                     static_cast<QWidget *>(row.residual) })
                w->setVisible(shown);
        }

    const std::vector<Row *> rows = activeRows();
    const int count = m_host.pointCount();
    const int needed = unpickedCount();
    const int missing = count < needed ? needed - count : 0;
    const int all = int(rows.size());
    const int nx = m_counts[0], ny = m_counts[1];
    if (m_picking >= 0 && m_picking < all) {
        InstructionLabel->setText(
            tr("Click the picture where %1 lies. The click records no point.").arg(rows[size_t(m_picking)]->name));
    } else if (missing > 0) {
        if (k == Kind::Perspective)
            InstructionLabel->setText(tr("Record %1 more point%2 first: four points anywhere on the chart (P1 to P4), "
                                         "for example the corners of the plot, no three of them on a line.")
                                          .arg(missing)
                                          .arg(pluralS(missing)));
        else if (k == Kind::Polar)
            InstructionLabel->setText(tr("Record %1 more point%2 first: the centre, a point on the ray where the angle "
                                         "is zero, then a point at a known angle.")
                                          .arg(missing)
                                          .arg(pluralS(missing)));
        else if (nx == 2 && ny == 2)
            InstructionLabel->setText(tr("Record %1 more point%2 first: two on the X axis (X1, then X2), then two on "
                                         "the Y axis (Y1, then Y2), for example at labelled tick marks.")
                                          .arg(missing)
                                          .arg(pluralS(missing)));
        else
            InstructionLabel->setText(tr("Record %1 more point%2 first: %3 on the X axis (X1 to X%3), then %4 on the "
                                         "Y axis (Y1 to Y%4), for example at labelled tick marks.")
                                          .arg(missing)
                                          .arg(pluralS(missing))
                                          .arg(nx)
                                          .arg(ny));
    } else if (needed == 0) {
        InstructionLabel->setText(k == Kind::Perspective
                ? tr("The references were picked on the picture. Type the x and y value of each.")
                : tr("The references were picked on the picture. Type the value of each."));
    } else if (k == Kind::Perspective) {
        InstructionLabel->setText(needed == all
                ? tr("The last four points recorded are P1 to P4. Type the x and y value of each.")
                : tr("The references not picked are the last points recorded, in the order P1 to P4. Type the x and "
                     "y value of each."));
    } else if (k == Kind::Polar) {
        InstructionLabel->setText(needed == all
                ? tr("The last three points recorded are the centre, a point on the zero-angle ray and a point at a "
                     "known angle. Type the radius at the first two and the angle at the third.")
                : tr("The references not picked are the last points recorded, in the order centre, zero ray, angle "
                     "point. Type the radius at the first two and the angle at the third."));
    } else if (nx == 2 && ny == 2) {
        InstructionLabel->setText(needed == all
                ? tr("The last four points recorded are X1 and X2 on the X axis, then Y1 and Y2 on the Y axis. Type "
                     "the value of each.")
                : tr("The references not picked are the last points recorded, in the order X1, X2, Y1, Y2. Type the "
                     "value of each."));
    } else {
        InstructionLabel->setText(needed == all
                ? tr("The last %1 points recorded are X1 to X%2 on the X axis, then Y1 to Y%3 on the Y axis. Type "
                     "the value of each.")
                      .arg(all)
                      .arg(nx)
                      .arg(ny)
                : tr("The references not picked are the last points recorded, in the order X1 to X%1, then Y1 to "
                     "Y%2. Type the value of each.")
                      .arg(nx)
                      .arg(ny));
    }
    const std::vector<int> recorded = referenceRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        Row &row = *rows[i];
        if (row.picked) {
            // As the list would show a click there: whole pixels, lower-left based.
            const QPoint pixel = qln::nearestPixel(*row.picked);
            row.pixels->setText(QStringLiteral("%1, %2").arg(pixel.x() + 1).arg(m_host.pictureHeight() - pixel.y()));
        } else if (missing > 0) {
            row.pixels->setText(QStringLiteral("-"));
        } else {
            const qln::TPointData &p = m_host.pointAt(recorded[i]);
            row.pixels->setText(QStringLiteral("%1, %2").arg(p.xText).arg(p.yText));
        }
        row.pick->setDown(m_picking == int(i));
    }
    OKButton->setEnabled(missing == 0);
    RemoveButton->setEnabled(m_host.calibration() != nullptr);
    showResiduals();
}

QPointF ChartAxesDialog::positionOf(const Row &row, int recordedRow) const
{
    // From the points' own positions, not from their texts, which shift with the zoom.
    return row.picked ? *row.picked : m_host.pointAt(recordedRow).fine();
}

qln::PlacementSigma ChartAxesDialog::sigmaOf(const Row &row, int recordedRow) const
{
    return row.picked ? row.sigma : qln::placementOf(m_host.pointAt(recordedRow));
}

ChartAxesDialog::Built ChartAxesDialog::build() const
{
    if (m_host.pointCount() < unpickedCount())
        return {};
    switch (kind()) {
    case Kind::Axes:
        return buildAxes();
    case Kind::Perspective:
        return buildPerspective();
    case Kind::Polar:
        return buildPolar();
    }
    return {};
}

namespace {

// The values typed for one axis: all numbers, or all dates or times, which make it a time axis.
struct AxisValues
{
    std::vector<double> values;
    std::optional<qln::TimeAxisFormat> time;
};

std::optional<AxisValues> readAxis(const std::vector<std::pair<QLineEdit *, QString>> &edits, const QString &axisName,
    QString *reason, QLineEdit **focus)
{
    AxisValues out;
    std::vector<qln::TimeStamp> times;
    int numbers = 0;
    for (const auto &[edit, name] : edits) {
        const std::optional<qln::AxisValue> v = qln::parseAxisValue(edit->text());
        if (!v) {
            *reason = ChartAxesDialog::tr("Type a number as the value of %1, or a date or time such as 2024-03-01 "
                                          "or 14:30.")
                          .arg(name);
            *focus = edit;
            return std::nullopt;
        }
        out.values.push_back(v->value);
        if (v->time)
            times.push_back(*v->time);
        else
            ++numbers;
    }
    if (!times.empty() && numbers > 0) {
        *reason = ChartAxesDialog::tr("Type every value of the %1 axis as a date or time, or every one as a number.")
                      .arg(axisName);
        *focus = edits.front().first;
        return std::nullopt;
    }
    if (!times.empty()) {
        out.time = qln::timeAxisFormat(times);
        if (!out.time) {
            *reason = ChartAxesDialog::tr("The values of the %1 axis mix dates with times of day.").arg(axisName);
            *focus = edits.front().first;
            return std::nullopt;
        }
    }
    return out;
}

} // namespace

ChartAxesDialog::Built ChartAxesDialog::buildAxes() const
{
    Built b;
    const std::vector<const Row *> rows = activeRows();
    const std::vector<int> recorded = referenceRows();
    qln::AxesFitInput input;
    std::array<std::optional<qln::TimeAxisFormat>, 2> time;
    size_t at = 0;
    for (int axis = 0; axis < 2; ++axis) {
        std::vector<std::pair<QLineEdit *, QString>> edits;
        for (int i = 0; i < m_counts[size_t(axis)]; ++i)
            edits.emplace_back(rows[at + size_t(i)]->value, rows[at + size_t(i)]->name);
        const std::optional<AxisValues> values
            = readAxis(edits, axis == 0 ? QStringLiteral("X") : QStringLiteral("Y"), &b.reason, &b.focus);
        if (!values)
            return b;
        time[size_t(axis)] = values->time;
        std::vector<qln::AxisReference> &refs = axis == 0 ? input.x : input.y;
        for (int i = 0; i < m_counts[size_t(axis)]; ++i, ++at)
            refs.push_back({ positionOf(*rows[at], recorded[at]), values->values[size_t(i)],
                sigmaLength(sigmaOf(*rows[at], recorded[at])) });
    }
    input.logX = LogXCheck->isChecked();
    input.logY = LogYCheck->isChecked();
    b.calibration = qln::Calibration::fromAxes(input, time, &b.reason);
    for (int r : recorded)
        if (r >= 0)
            b.recorded.push_back(r);
    return b;
}

ChartAxesDialog::Built ChartAxesDialog::buildPerspective() const
{
    Built b;
    const std::vector<int> recorded = referenceRows();
    qln::PerspectiveReference ref;
    std::array<double, 4> sigmas {};
    std::array<std::optional<qln::TimeAxisFormat>, 2> time;
    for (int axis = 0; axis < 2; ++axis) {
        std::vector<std::pair<QLineEdit *, QString>> edits;
        for (const Row &row : m_cornerRows)
            edits.emplace_back(
                axis == 0 ? row.value : row.value2, axis == 0 ? tr("%1 x").arg(row.name) : tr("%1 y").arg(row.name));
        const std::optional<AxisValues> values
            = readAxis(edits, axis == 0 ? QStringLiteral("X") : QStringLiteral("Y"), &b.reason, &b.focus);
        if (!values)
            return b;
        time[size_t(axis)] = values->time;
        for (size_t i = 0; i < 4; ++i)
            (axis == 0 ? ref.values[i].x : ref.values[i].y) = values->values[i];
    }
    for (size_t i = 0; i < 4; ++i) {
        ref.pixels[i] = positionOf(m_cornerRows[i], recorded[i]);
        sigmas[i] = sigmaLength(sigmaOf(m_cornerRows[i], recorded[i]));
    }
    ref.logX = m_cornerLogX->isChecked();
    ref.logY = m_cornerLogY->isChecked();
    b.calibration = qln::Calibration::fromPerspective(ref, sigmas, time, &b.reason);
    for (int r : recorded)
        if (r >= 0)
            b.recorded.push_back(r);
    return b;
}

ChartAxesDialog::Built ChartAxesDialog::buildPolar() const
{
    Built b;
    const std::vector<int> recorded = referenceRows();
    double values[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        const std::optional<qln::AxisValue> v = qln::parseAxisValue(m_polarRows[i].value->text());
        if (!v || v->time) {
            b.reason = tr("Type a number as the value of %1.").arg(m_polarRows[i].name);
            b.focus = m_polarRows[i].value;
            return b;
        }
        values[i] = v->value;
    }
    qln::PolarReference ref;
    std::array<double, 3> sigmas {};
    QPointF *at[3] = { &ref.centre, &ref.radiusPoint, &ref.anglePoint };
    for (size_t i = 0; i < 3; ++i) {
        *at[i] = positionOf(m_polarRows[i], recorded[i]);
        sigmas[i] = sigmaLength(sigmaOf(m_polarRows[i], recorded[i]));
    }
    ref.centreRadius = values[0];
    ref.radius = values[1];
    ref.angle = values[2];
    ref.radians = m_angleUnit->currentIndex() == 1;
    ref.clockwise = m_direction->currentIndex() == 1;
    ref.logRadius = m_logRadius->isChecked();
    b.calibration = qln::Calibration::fromPolar(ref, sigmas, &b.reason);
    for (int r : recorded)
        if (r >= 0)
            b.recorded.push_back(r);
    return b;
}

void ChartAxesDialog::showResiduals()
{
    if (m_filling)
        return;
    // Worked out as the values are typed, so a wrong value or a crooked click shows before OK.
    const std::vector<Row *> rows = activeRows();
    const Built b = build();
    const std::vector<double> residuals = b.calibration ? b.calibration->residuals() : std::vector<double>();
    for (size_t i = 0; i < rows.size(); ++i) {
        QLabel *label = rows[i]->residual;
        if (!label)
            continue;
        if (i >= residuals.size() || !std::isfinite(residuals[i])) {
            label->clear();
            label->setStyleSheet(QString());
            label->setToolTip(QString());
            continue;
        }
        const double r = residuals[i];
        label->setText(tr("%1 px").arg(QLocale().toString(r, 'f', 2)));
        if (r > qln::kResidualWarningPixels) {
            label->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
            label->setToolTip(tr("More than a pixel off: check the value and the click"));
        } else {
            label->setStyleSheet(QString());
            label->setToolTip(QString());
        }
    }
}

void ChartAxesDialog::PickButtonClick(int which)
{
    m_picking = which;
    m_host.pickReference(which);
    refresh();
}

void ChartAxesDialog::setPickedReference(int which, QPointF pixel, qln::PlacementSigma sigma)
{
    const std::vector<Row *> rows = activeRows();
    if (which < 0 || which >= int(rows.size()))
        return;
    rows[size_t(which)]->picked = pixel;
    rows[size_t(which)]->sigma = sigma;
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
    if (m_host.pointCount() < unpickedCount())
        return;
    stopPicking();
    const Built b = build();
    if (!b.calibration) {
        ReasonLabel->setText(b.reason);
        if (b.focus)
            b.focus->setFocus();
        return;
    }
    ReasonLabel->clear();
    // The recorded references leave the data; the calibration keeps their positions. Residuals over a
    // pixel were shown: they are the user's to judge, so OK still applies.
    m_host.applyCalibration(*b.calibration, b.recorded);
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
    for (Row &row : m_axisRows)
        row.picked.reset();
    for (Row &row : m_cornerRows)
        row.picked.reset();
    for (Row &row : m_polarRows)
        row.picked.reset();
    accept();
}
