#include "unit1.h"

#include "ImageList.h"

#include "ChartAxesDialog.h"
#include "CoordinateGrid.h"
#include "Document.h"
#include "PictureView.h"
#include "PrecisionAids.h"
#include "ZoomLadder.h"
#include "calibration/CalibrationGrid.h"
#include "drawing/DrawingKeeper.h"
#include "snap/SnapToCentre.h"
#include "writers/ChartValueWriter.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>

namespace {

// The dialog's view of the document: the points and the axes, nothing of the window.
class DocumentAxesHost : public QObject, public ChartAxesHost
{
public:
    DocumentAxesHost(
        qln::Document &document, TForm1 &form, std::function<QPoint()> pointerPixel, const qln::DrawingKeeper *drawings)
        : QObject(&form)
        , m_document(document)
        , m_form(form)
        , m_pointerPixel(std::move(pointerPixel))
        , m_drawings(drawings)
    {
        connect(&m_document, &qln::Document::started, this, [this] { ++m_pictureSerial; });
    }
    int pictureHeight() const override { return m_document.height(); }
    void pickReference(int which) override { m_form.pickReference(which); }
    int pointCount() const override { return m_document.pointCount(); }
    const qln::TPointData &pointAt(int index) const override { return m_document.point(index); }
    const qln::Calibration *calibration() const override { return m_document.calibration(); }
    // Each a step of the history, so Undo straight after OK takes the axes back.
    void applyCalibration(const qln::Calibration &calibration, const std::vector<int> &referenceRows) override
    {
        m_document.applyCalibration(calibration, referenceRows);
    }
    void removeChartAxes() override
    {
        if (m_document.calibration())
            m_document.applyCalibration(std::nullopt);
    }
    qln::AxesFindRequest axesFindRequest() const override
    {
        qln::AxesFindRequest request;
        request.picture = m_document.picture();
        const qln::PictureSource &source = m_document.source();
        if (source.kind == qln::PictureSource::Kind::PdfPage) {
            request.pdfPath = source.path;
            request.pdfPage = source.page;
            request.pdfDpi = source.dpi;
            // The drawing collected beside the rendering: the finder need not collect it again.
            if (m_drawings && m_drawings->isPdfPage())
                request.drawing = m_drawings->future();
        }
        request.pictureSerial = m_pictureSerial;
        // Of several charts, the one the user last pointed at.
        const QPoint pointer = m_pointerPixel();
        if (request.picture.rect().contains(pointer) && pointer != QPoint(0, 0))
            request.near = pointer;
        return request;
    }

private:
    qln::Document &m_document;
    TForm1 &m_form;
    std::function<QPoint()> m_pointerPixel;
    const qln::DrawingKeeper *m_drawings;
    quint64 m_pictureSerial = 0;
};

void insertAfter(QMenu *menu, QAction *after, QAction *action)
{
    const QList<QAction *> actions = menu->actions();
    const qsizetype at = actions.indexOf(after);
    if (at >= 0 && at + 1 < actions.size())
        menu->insertAction(actions[at + 1], action);
    else
        menu->addAction(action);
}

// Sets the list's and the picture pane's widths. The pane's left edge moves with the list's width: the
// pane scrolls by as much, so the picture stays where it was on screen, under the user's pointer, as far as
// the pane can scroll.
void resizeListKeepingPicture(QSplitter &splitter, QScrollArea &pane, const QList<int> &sizes)
{
    QWidget *window = splitter.window();
    const int leftBefore = pane.viewport()->mapTo(window, QPoint()).x();
    splitter.setSizes(sizes);
    QScrollBar *bar = pane.horizontalScrollBar();
    bar->setValue(bar->value() + pane.viewport()->mapTo(window, QPoint()).x() - leftBefore);
}

// The references' names as the Chart Axes dialog shows them.
QStringList referenceNames(const qln::Calibration &calibration)
{
    QStringList names;
    switch (calibration.kind()) {
    case qln::Calibration::Kind::Axes:
        for (int axis = 0; axis < 2; ++axis) {
            const auto &refs = axis == 0 ? calibration.axesInput()->x : calibration.axesInput()->y;
            for (size_t i = 0; i < refs.size(); ++i)
                names += QStringLiteral("%1%2").arg(axis == 0 ? QLatin1Char('X') : QLatin1Char('Y')).arg(i + 1);
        }
        break;
    case qln::Calibration::Kind::Perspective:
        names = { QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"), QStringLiteral("P4") };
        break;
    case qln::Calibration::Kind::Polar:
        names = { ChartAxesDialog::tr("Centre"), ChartAxesDialog::tr("Zero ray"), ChartAxesDialog::tr("Angle point") };
        break;
    }
    return names;
}

} // namespace

void TForm1::setupChartAxes()
{
    OptionsChartAxes = new QAction(tr("Chart &Axes..."), this);
    OptionsChartAxes->setToolTip(tr("Chart Axes"));
    OptionsChartAxes->setStatusTip(tr("Read every point as a value of the chart's own axes"));
    OptionsChartAxes->setIcon(qln::imageListIcon(48));
    insertAfter(OptionsMenu, OptionsSetScale, OptionsChartAxes);
    // On the toolbar after Scale Units, so axes are found without the menu.
    const QList<QAction *> tools = ToolBar1->actions();
    const qsizetype scale = tools.indexOf(OptionsSetScale);
    if (scale >= 0 && scale + 1 < tools.size())
        ToolBar1->insertAction(tools[scale + 1], OptionsChartAxes);
    else
        ToolBar1->addAction(OptionsChartAxes);
    connect(OptionsChartAxes, &QAction::triggered, this, &TForm1::OptionsChartAxesExecute);

    EditCopyList1 = new QAction(tr("Copy &List"), this);
    EditCopyList1->setToolTip(tr("Copy List"));
    EditCopyList1->setStatusTip(tr("Copies the coordinate list as text, to paste into a spreadsheet"));
    EditCopyList1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    insertAfter(EditMenu, EditCopy1, EditCopyList1);
    connect(EditCopyList1, &QAction::triggered, this, &TForm1::EditCopyList1Execute);

    // Its row in the panel table made it and gave it to the status line; it grows to its widest text
    // and shows only with axes.
    ChartValuePanel = StatusPanels[size_t(StatusPanel::ChartValues)];
    ChartValuePanel->setAccessibleName(tr("Chart values"));
    m_chartPanelWidth = StatusPanels[size_t(StatusPanel::ChartValues)]->designWidth();
    ChartValuePanel->setMinimumWidth(m_chartPanelWidth);
    ChartValuePanel->hide();

    OptionsUncertainty = new QAction(tr("&Uncertainty in Values"), this);
    OptionsUncertainty->setToolTip(tr("Uncertainty in Values"));
    OptionsUncertainty->setStatusTip(
        tr("Shows how sure each chart value is, from its point's and the reference points' "
           "placement"));
    OptionsUncertainty->setCheckable(true);
    insertAfter(OptionsMenu, OptionsChartAxes, OptionsUncertainty);
    connect(OptionsUncertainty, &QAction::triggered, this, &TForm1::OptionsUncertaintyExecute);

    OptionsSnapToCentre = new QAction(tr("Snap to Cen&tre"), this);
    OptionsSnapToCentre->setToolTip(tr("Snap to Centre"));
    OptionsSnapToCentre->setStatusTip(
        tr("A click near a marker or a line records the centre of it, finer than a pixel"));
    OptionsSnapToCentre->setCheckable(true);
    OptionsSnapToCentre->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    insertAfter(OptionsMenu, OptionsUncertainty, OptionsSnapToCentre);
    connect(OptionsSnapToCentre, &QAction::triggered, this, [this] { Precision->refreshMagnifier(); });

    ViewCalibrationGrid = new QAction(tr("Calibration &Grid"), this);
    ViewCalibrationGrid->setToolTip(tr("Calibration Grid"));
    ViewCalibrationGrid->setStatusTip(
        tr("Draws the grid the chart axes imply over the picture: a wrong value or a crooked click shows at a glance"));
    ViewCalibrationGrid->setCheckable(true);
    ViewMenu->addSeparator();
    ViewMenu->addAction(ViewCalibrationGrid);
    connect(ViewCalibrationGrid, &QAction::triggered, this, &TForm1::ViewCalibrationGridExecute);

    connect(m_document, &qln::Document::calibrationChanged, this, &TForm1::chartAxesChanged);

    // The references of the applied axes, drawn over the picture, never into it.
    ViewShowReferences1 = new QAction(tr("Show &References"), this);
    ViewShowReferences1->setToolTip(tr("Show References"));
    ViewShowReferences1->setStatusTip(tr("Show the reference points of the chart axes over the picture"));
    ViewShowReferences1->setCheckable(true);
    ViewShowReferences1->setChecked(true);
    ViewMenu->addAction(ViewShowReferences1);
    connect(ViewShowReferences1, &QAction::triggered, this, &TForm1::ViewShowReferences1Execute);
    Image1->setOverlay([this](QPainter &painter, const QRect &exposed) { paintReferences(painter, exposed); });
    connect(m_document, &qln::Document::calibrationChanged, Image1, qOverload<>(&QWidget::update));
    connect(m_document, &qln::Document::started, this, [this] { m_pickingReference = -1; });
    connect(m_document, &qln::Document::pointsChanged, this, [this] {
        if (ChartAxesForm && ChartAxesForm->isVisible())
            ChartAxesForm->refresh();
    });
}

void TForm1::pickReference(int which)
{
    m_pickingReference = which;
    if (which >= 0)
        setPanelText(StatusPanel::Hint, tr("Click the picture where the reference lies"));
}

void TForm1::pickedReference(const qln::PointPosition &at)
{
    const int which = m_pickingReference;
    m_pickingReference = -1;
    // A snapped reference counts its centre's standard error, a plain click half a pixel.
    const qln::PlacementSigma sigma = at.sigma.x() >= 0 && at.sigma.y() >= 0
        ? qln::PlacementSigma { at.sigma.x(), at.sigma.y() }
        : qln::PlacementSigma { 0.5 * at.precision, 0.5 * at.precision };
    if (ChartAxesForm)
        ChartAxesForm->setPickedReference(which, at.at, sigma);
}

void TForm1::ViewShowReferences1Execute()
{
    Image1->update();
}

void TForm1::paintReferences(QPainter &painter, const QRect &exposed) const
{
    const qln::Calibration *calibration = m_document->calibration();
    if (!calibration || !ViewShowReferences1->isChecked())
        return;
    // One cross per place: where X1 and Y1 are the same corner, one cross says both.
    const std::vector<QPointF> pixels = calibration->referencePixels();
    const QStringList names = referenceNames(*calibration);
    std::vector<std::pair<QPointF, QString>> marks;
    for (size_t i = 0; i < pixels.size() && i < size_t(names.size()); ++i) {
        const QPointF at = pixels[i];
        const QString &name = names[qsizetype(i)];
        const auto same = std::find_if(marks.begin(), marks.end(), [&](const auto &m) { return m.first == at; });
        if (same != marks.end())
            same->second += QStringLiteral(" ") + name;
        else
            marks.emplace_back(at, name);
    }
    const double scale = double(Image1->zoom()) / qln::kZoomWhole;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    for (const auto &[at, label] : marks) {
        // The centre of the pixel (or the fine position) on the view, as the frame of clicks has it.
        const QPointF c((at.x() + 0.5) * scale, (at.y() + 0.5) * scale);
        const QRectF reach(c.x() - 8, c.y() - 22, 80, 30);
        if (!reach.intersects(exposed))
            continue;
        const QLineF lines[2]
            = { QLineF(c.x() - 6, c.y(), c.x() + 6, c.y()), QLineF(c.x(), c.y() - 6, c.x(), c.y() + 6) };
        // A light halo under a dark cross reads on any picture.
        painter.setPen(QPen(Qt::white, 3));
        painter.drawLines(lines, 2);
        painter.setPen(QPen(QColor(0, 90, 200), 1));
        painter.drawLines(lines, 2);
        const QPointF text(c.x() + 5, c.y() - 5);
        painter.setPen(Qt::white);
        for (const QPointF d : { QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1) })
            painter.drawText(text + d, label);
        painter.setPen(QColor(0, 90, 200));
        painter.drawText(text, label);
    }
    painter.restore();
}

void TForm1::OptionsChartAxesExecute()
{
    if (!ChartAxesForm) {
        auto *host = new DocumentAxesHost(
            *m_document, *this, [this] { return Precision->pointerPixel(); }, m_drawings);
        ChartAxesForm = new ChartAxesDialog(*host, this);
    }
    ChartAxesForm->showDialog();
}

QString TForm1::chartValueText(QPoint pixel) const
{
    const qln::Calibration *calibration = m_document->calibration();
    if (!calibration)
        return QString();
    const std::array<QString, 2> v = calibration->pointTexts(QPointF(pixel), 1.0, QLocale());
    if (v[0].isEmpty())
        return QString();
    if (calibration->kind() == qln::Calibration::Kind::Polar)
        return tr("angle: %1  radius: %2").arg(v[0], v[1]);
    return tr("x: %1  y: %2").arg(v[0], v[1]);
}

void TForm1::showChartValues(QPoint pixel)
{
    if (!ChartValuePanel || !m_document->calibration())
        return;
    const QString text = chartValueText(pixel);
    // The panel grows to the widest text it has shown, so the status line does not jitter.
    const int wanted = ChartValuePanel->fontMetrics().horizontalAdvance(text) + 12;
    if (wanted > ChartValuePanel->minimumWidth())
        ChartValuePanel->setMinimumWidth(wanted);
    ChartValuePanel->setText(text);
}

void TForm1::OptionsUncertaintyExecute()
{
    Precision->refreshMagnifier();
}

QString TForm1::magnifierValueText(QPoint pixel) const
{
    if (const qln::Calibration *calibration = m_document->calibration(); calibration && OptionsUncertainty->isChecked())
        return calibration->valueWithSigmaText(clickPosition(pixel).at, clickSigma(pixel), QLocale());
    return chartValueText(pixel);
}

bool TForm1::valuesWithUncertainty() const
{
    return OptionsUncertainty->isChecked() && m_document->calibration();
}

std::optional<QPointF> TForm1::snappedAt(QPoint pixel) const
{
    const qln::PointPosition at = clickPosition(pixel);
    if (at.precision < 1.0)
        return at.at;
    return std::nullopt;
}

qln::PointPosition TForm1::clickPosition(QPoint pixel) const
{
    if (OptionsSnapToCentre && OptionsSnapToCentre->isChecked())
        if (const std::optional<QPointF> d = drawingSnap(pixel))
            return qln::PointPosition { *d, qln::drawing::kDrawingPrecision };
    if (OptionsSnapToCentre && OptionsSnapToCentre->isChecked())
        if (const std::optional<qln::SnapResult> s = qln::snapToCentre(m_document->picture(), QPointF(pixel)))
            return qln::PointPosition { s->position, 0.01, s->sigma };
    return qln::PointPosition { QPointF(pixel), 1.0 };
}

std::optional<QPointF> TForm1::drawingSnap(QPoint pixel) const
{
    // A PDF page's drawing, once collected: its exact marker centres and line vertices come first.
    const qln::CollectedDrawingPtr c = m_drawings ? m_drawings->drawing() : nullptr;
    if (!c || !c->drawing.hasPaths())
        return std::nullopt;
    return c->snap.nearest(QPointF(pixel), qln::kSnapRadius);
}

qln::PlacementSigma TForm1::clickSigma(QPoint pixel) const
{
    if (OptionsSnapToCentre && OptionsSnapToCentre->isChecked() && drawingSnap(pixel))
        return qln::PlacementSigma { qln::drawing::kDrawingPrecision / 2, qln::drawing::kDrawingPrecision / 2 };
    if (OptionsSnapToCentre && OptionsSnapToCentre->isChecked())
        if (const std::optional<qln::SnapResult> s = qln::snapToCentre(m_document->picture(), QPointF(pixel)))
            return qln::PlacementSigma { s->sigma.x(), s->sigma.y() };
    return qln::PlacementSigma();
}

void TForm1::ViewCalibrationGridExecute()
{
    refreshCalibrationGrid();
}

void TForm1::refreshCalibrationGrid()
{
    const qln::Calibration *calibration = m_document->calibration();
    std::vector<PictureView::PictureLine> lines;
    if (calibration && ViewCalibrationGrid->isChecked()) {
        // The picture's edges in the frame of clicks: pixel centres at whole numbers.
        const QRectF picture(-0.5, -0.5, m_document->width(), m_document->height());
        // Magenta stands out on the black, grey and primary colours charts are drawn in.
        const QColor colour(255, 0, 255);
        for (const qln::GridLine &g : qln::calibrationGrid(calibration->gridMap(), picture))
            lines.push_back(
                { g.path, colour, g.kind == qln::GridLine::Kind::Reference ? Qt::DashLine : Qt::SolidLine });
    }
    Image1->setPictureLines(std::move(lines));
}

void TForm1::chartAxesChanged()
{
    const qln::Calibration *axes = m_document->calibration();
    refreshCalibrationGrid();
    updateActions();
    if (ChartAxesForm && ChartAxesForm->isVisible())
        ChartAxesForm->refresh();
    ChartValuePanel->setVisible(axes != nullptr);
    ChartValuePanel->setText(QString());
    ChartValuePanel->setMinimumWidth(m_chartPanelWidth);
    QList<int> sizes = Splitter1->sizes();
    if (!axes) {
        // Back to the two pixel columns at the width the list had before.
        if (m_listWidthWithoutAxes >= 0 && sizes.size() == 2) {
            const int total = sizes[0] + sizes[1];
            resizeListKeepingPicture(
                *Splitter1, *ScrollBox1, { m_listWidthWithoutAxes, total - m_listWidthWithoutAxes });
        }
        m_listWidthWithoutAxes = -1;
        return;
    }
    // Value columns wide enough for the values at the picture's corners, the widest a point can show.
    const QLocale locale;
    const QFontMetrics metrics = StringGrid1->fontMetrics();
    int widest = 0;
    for (const QPoint corner : { QPoint(0, 0), QPoint(m_document->width() - 1, 0), QPoint(0, m_document->height() - 1),
             QPoint(m_document->width() - 1, m_document->height() - 1) }) {
        const std::array<QString, 2> v = axes->pointTexts(QPointF(corner), 1.0, locale);
        widest = std::max({ widest, metrics.horizontalAdvance(v[0]), metrics.horizontalAdvance(v[1]) });
    }
    const int valueWidth = std::max(38, widest + 8);
    auto *grid = static_cast<CoordinateGrid *>(StringGrid1);
    grid->setColumnLeast(2, valueWidth);
    grid->setColumnLeast(3, valueWidth);
    const int needed = grid->neededWidth();
    if (sizes.size() == 2 && sizes[0] < needed) {
        if (m_listWidthWithoutAxes < 0)
            m_listWidthWithoutAxes = sizes[0];
        const int total = sizes[0] + sizes[1];
        resizeListKeepingPicture(*Splitter1, *ScrollBox1, { needed, std::max(1, total - needed) });
    }
}

void TForm1::EditCopyList1Execute()
{
    const qln::Document &doc = *m_document;
    QGuiApplication::clipboard()->setText(
        qln::copyListText(*doc.points(), doc.calibration(), QLocale(), valuesWithUncertainty()));
}
