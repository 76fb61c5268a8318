#include "ExtractPanel.h"

#include "BackgroundJob.h"
#include "Document.h"
#include "ExtractModule.h"
#include "PictureView.h"
#include "ViewPixels.h"
#include "ZoomLadder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

using namespace qln::extract;

namespace {

// The region's pixels as the area they cover in the frame of clicks.
QRectF coveredBy(const QRect &pixels)
{
    return QRectF(pixels.left() - 0.5, pixels.top() - 0.5, pixels.width(), pixels.height());
}

} // namespace

struct ExtractPanel::DrawingJob
{
    ExtractPanel::Method method = Method::None;
    QPointF click;
    QRectF region;
    qln::drawing::LineOptions line;
    qln::drawing::MarkerOptions markers;
};

qln::drawing::Proposal ExtractPanel::proposeFromDrawing(const qln::CollectedDrawing &c, const DrawingJob &job)
{
    switch (job.method) {
    case Method::TraceLine:
        return qln::drawing::traceLine(c.drawing, job.click, job.region, job.line);
    case Method::FindMarkers:
        return qln::drawing::findMarkers(c.drawing, job.click, job.region, job.markers);
    case Method::Bars:
        return qln::drawing::findBars(c.drawing, job.click, job.region);
    case Method::None:
        break;
    }
    return {};
}

ExtractPanel::ExtractPanel(QMainWindow *window, qln::Document *document, PictureView *view, QAction *beforeMenu)
    : QDockWidget(tr("Extract"), window)
    , m_document(document)
    , m_view(view)
{
    setObjectName(QStringLiteral("ExtractPanel"));
    TraceLine1 = new QAction(tr("Trace &Line"), this);
    TraceLine1->setStatusTip(tr("Trace Line|Click on a curve: its points are proposed along the whole line"));
    FindMarkers1 = new QAction(tr("Find &Markers"), this);
    FindMarkers1->setStatusTip(tr("Find Markers|Click on a marker: every marker of its shape is proposed"));
    Bars1 = new QAction(tr("&Bars"), this);
    Bars1->setStatusTip(tr("Bars|Click on a bar: the end of every bar of its colour is proposed"));
    ExtractMenu = new QMenu(tr("E&xtract"), window);
    ExtractMenu->addAction(TraceLine1);
    ExtractMenu->addAction(FindMarkers1);
    ExtractMenu->addAction(Bars1);
    window->menuBar()->insertMenu(beforeMenu, ExtractMenu);
    connect(TraceLine1, &QAction::triggered, this, [this] { start(Method::TraceLine); });
    connect(FindMarkers1, &QAction::triggered, this, [this] { start(Method::FindMarkers); });
    connect(Bars1, &QAction::triggered, this, [this] { start(Method::Bars); });

    // The controls are named so that tests find them as a user does, by what they are.
    auto *body = new QWidget;
    auto *form = new QFormLayout;
    m_swatch = new QLabel;
    m_swatch->setMinimumSize(48, 18);
    m_swatch->setAutoFillBackground(true);
    form->addRow(tr("Colour:"), m_swatch);
    m_tolerance = new QDoubleSpinBox;
    m_tolerance->setObjectName(QStringLiteral("tolerance"));
    m_tolerance->setRange(0, 100);
    m_tolerance->setDecimals(1);
    m_tolerance->setValue(defaultTolerance);
    m_tolerance->setToolTip(tr("The largest colour difference (CIE ΔE) that still counts as the picked colour"));
    form->addRow(tr("&Tolerance:"), m_tolerance);
    m_region = new QComboBox;
    m_region->setObjectName(QStringLiteral("region"));
    m_region->addItem(tr("Plot Area"));
    m_region->addItem(tr("Whole Picture"));
    m_region->addItem(tr("Draw"));
    m_region->setToolTip(tr("Plot Area: inside the chart axes when they are applied. Draw: click two corners on the "
                            "picture"));
    form->addRow(tr("&Region:"), m_region);
    m_spacing = new QDoubleSpinBox;
    m_spacing->setObjectName(QStringLiteral("spacing"));
    m_spacing->setRange(1, 1000);
    m_spacing->setValue(10);
    m_spacing->setSuffix(tr(" px"));
    form->addRow(tr("&Spacing:"), m_spacing);
    m_xStep = new QDoubleSpinBox;
    m_xStep->setObjectName(QStringLiteral("xStep"));
    m_xStep->setRange(0, 1e9);
    m_xStep->setDecimals(4);
    m_xStep->setToolTip(tr("With chart axes applied: a point at every multiple of this X value instead (0: by "
                           "spacing)"));
    form->addRow(tr("&X step:"), m_xStep);
    m_maxGap = new QDoubleSpinBox;
    m_maxGap->setObjectName(QStringLiteral("maxGap"));
    m_maxGap->setRange(0, 500);
    m_maxGap->setValue(12);
    m_maxGap->setSuffix(tr(" px"));
    form->addRow(tr("Bridge &gaps up to:"), m_maxGap);
    m_vertices = new QCheckBox(tr("Every &vertex of the drawing"));
    m_vertices->setChecked(true);
    m_vertices->setToolTip(tr("On a PDF page whose chart is a drawing: the line's own vertices; off: points at the "
                              "spacing"));
    form->addRow(QString(), m_vertices);
    m_minSize = new QSpinBox;
    m_minSize->setObjectName(QStringLiteral("minSize"));
    m_minSize->setRange(0, 1000);
    m_minSize->setSpecialValueText(tr("as clicked"));
    form->addRow(tr("Marker size &from:"), m_minSize);
    m_maxSize = new QSpinBox;
    m_maxSize->setObjectName(QStringLiteral("maxSize"));
    m_maxSize->setRange(0, 1000);
    m_maxSize->setSpecialValueText(tr("as clicked"));
    form->addRow(tr("Marker size t&o:"), m_maxSize);
    m_minGap = new QSpinBox;
    m_minGap->setObjectName(QStringLiteral("minGap"));
    m_minGap->setRange(0, 1000);
    m_minGap->setSpecialValueText(tr("a third of the size"));
    form->addRow(tr("Least gap between &markers:"), m_minGap);
    m_matched = new QLabel;
    m_matchedLabel = new QLabel(tr("Matched pixels:"));
    form->addRow(m_matchedLabel, m_matched);
    auto *layout = new QVBoxLayout(body);
    layout->addLayout(form);
    m_message = new QLabel;
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    auto *work = new QHBoxLayout;
    m_bar = new QProgressBar;
    m_bar->setRange(0, 100);
    m_bar->hide();
    m_cancelButton = new QPushButton(tr("&Cancel"));
    m_cancelButton->hide();
    work->addWidget(m_bar);
    work->addWidget(m_cancelButton);
    layout->addLayout(work);
    auto *buttons = new QHBoxLayout;
    m_accept = new QPushButton(tr("&Accept Points"));
    m_discard = new QPushButton(tr("&Discard"));
    buttons->addWidget(m_accept);
    buttons->addWidget(m_discard);
    layout->addLayout(buttons);
    layout->addStretch(1);
    setWidget(body);
    window->addDockWidget(Qt::RightDockWidgetArea, this);
    hide();

    connect(m_accept, &QPushButton::clicked, this, &ExtractPanel::acceptPoints);
    connect(m_discard, &QPushButton::clicked, this, &ExtractPanel::discard);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        if (m_cancel)
            *m_cancel = true;
    });
    // A new colour, tolerance or region needs a new mask; the method's own settings reuse it.
    auto maskChanged = [this] {
        if (m_click && !m_picking)
            run(true);
    };
    auto methodChanged = [this] {
        if (m_click && !m_picking)
            run(false);
    };
    connect(m_tolerance, &QDoubleSpinBox::valueChanged, this, maskChanged);
    connect(m_region, &QComboBox::currentIndexChanged, this, [this, maskChanged] {
        m_drawn = QRect();
        m_corner.reset();
        if (Region(m_region->currentIndex()) == Region::Draw) {
            m_picking = false;
            showMessage(tr("Click two opposite corners of the region on the picture."));
            showPickingShape();
            return;
        }
        maskChanged();
    });
    for (QDoubleSpinBox *box : { m_spacing, m_xStep, m_maxGap })
        connect(box, &QDoubleSpinBox::valueChanged, this, methodChanged);
    for (QSpinBox *box : { m_minSize, m_maxSize, m_minGap })
        connect(box, &QSpinBox::valueChanged, this, methodChanged);
    connect(m_vertices, &QCheckBox::toggled, this, methodChanged);

    // Enter accepts and Escape discards while the picture or the panel has the focus.
    for (QWidget *where : { static_cast<QWidget *>(this), static_cast<QWidget *>(m_view->parentWidget()) }) {
        for (const int key : { int(Qt::Key_Return), int(Qt::Key_Enter) }) {
            auto *enter = new QShortcut(QKeySequence(key), where, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
            connect(enter, &QShortcut::activated, this, [this] {
                if (!m_points.empty())
                    acceptPoints();
            });
        }
        auto *escape
            = new QShortcut(QKeySequence(Qt::Key_Escape), where, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, this, &ExtractPanel::discard);
    }

    m_poll = new QTimer(this);
    m_poll->setInterval(50);
    connect(m_poll, &QTimer::timeout, this, [this] {
        if (m_progress)
            m_bar->setValue(m_progress->load());
    });
    connect(&m_watcher, &QFutureWatcher<Outcome>::finished, this, &ExtractPanel::finished);
    // A new document, or any change to the points, leaves a proposal on pixels that may have changed.
    connect(m_document, &qln::Document::started, this, &ExtractPanel::discard);

    m_view->setProposalOverlay([this](QPainter &painter, const QRect &exposed) {
        if (!isVisible())
            return;
        const int zoom = m_view->zoom();
        // The matched pixels, tinted, one view pixel at a time over the exposed area only.
        if (m_mask && !m_mask->bits.isNull()) {
            const QRect shown = exposed.intersected(m_view->rect());
            QImage tint(shown.size(), QImage::Format_ARGB32_Premultiplied);
            tint.fill(Qt::transparent);
            const QRgb colour = qRgba(128, 0, 128, 110);
            for (int y = 0; y < shown.height(); ++y) {
                QRgb *line = reinterpret_cast<QRgb *>(tint.scanLine(y));
                const int py = qln::pictureFromView(shown.top() + y, zoom);
                for (int x = 0; x < shown.width(); ++x) {
                    const int px = qln::pictureFromView(shown.left() + x, zoom);
                    if (m_mask->isSet(QPoint(px, py)))
                        line[x] = colour;
                }
            }
            painter.drawImage(shown.topLeft(), tint);
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 160, 0), 2));
        painter.setBrush(Qt::NoBrush);
        for (const QPointF &p : m_points) {
            const QPointF v = (p + QPointF(0.5, 0.5)) * zoom / double(qln::kZoomWhole);
            if (exposed.adjusted(-6, -6, 6, 6).contains(v.toPoint()))
                painter.drawEllipse(v, 4, 4);
        }
        if (m_corner || !m_drawn.isNull()) {
            painter.setPen(QPen(QColor(0, 120, 255), 1, Qt::DashLine));
            const QRect r = m_drawn.isNull() ? QRect(*m_corner, QSize(1, 1)) : m_drawn;
            painter.drawRect(m_view->viewRectForPicture(r));
        }
    });
    updateActions();
}

ExtractPanel::~ExtractPanel()
{
    if (m_cancel)
        *m_cancel = true;
    m_watcher.waitForFinished();
    if (m_view)
        m_view->setProposalOverlay({});
}

void ExtractPanel::start(Method method)
{
    discard();
    QString error;
    m_engine = qln::extractEngine(&error);
    show();
    if (!m_engine) {
        showMessage(error);
        return;
    }
    m_method = method;
    m_picking = true;
    showPickingShape();
    showMessage(method == Method::TraceLine ? tr("Click on the curve to trace.")
            : method == Method::FindMarkers ? tr("Click on one of the markers.")
                                            : tr("Click on one of the bars."));
}

bool ExtractPanel::pictureClicked(Qt::MouseButton button, QPoint pixel)
{
    if (button != Qt::LeftButton || !m_document->contains(pixel))
        return m_picking || !m_points.empty() || m_corner.has_value();
    if (isVisible() && Region(m_region->currentIndex()) == Region::Draw && m_drawn.isNull()) {
        if (!m_corner) {
            m_corner = pixel;
        } else {
            m_drawn = QRect(*m_corner, pixel).normalized();
            m_corner.reset();
            showMessage(m_click ? QString() : tr("Now choose Trace Line, Find Markers or Bars and click."));
            if (m_click)
                run(true);
        }
        refreshOverlay();
        return true;
    }
    if (m_picking) {
        m_picking = false;
        restorePointer();
        m_click = pixel;
        m_colour = m_engine->pickColour(m_document->picture(), pixel);
        {
            const QSignalBlocker block(m_tolerance);
            m_tolerance->setValue(m_engine->suggestTolerance(m_document->picture(), pixel, m_colour));
        }
        QPalette palette = m_swatch->palette();
        palette.setColor(QPalette::Window, QColor(m_colour));
        m_swatch->setPalette(palette);
        run(true);
        return true;
    }
    // While the proposal is being made or remade, a click belongs to it and records nothing.
    if (m_pending)
        return m_click.has_value();
    if (m_points.empty() || (!m_mask && !m_collected))
        return false;
    // On a proposed point: it goes; elsewhere one more, found there the method's way.
    const double reach = std::max(3.0, 5.0 * qln::kZoomWhole / m_view->zoom());
    for (size_t i = 0; i < m_points.size(); ++i) {
        if (std::hypot(m_points[i].x() - pixel.x(), m_points[i].y() - pixel.y()) <= reach) {
            m_points.erase(m_points.begin() + qsizetype(i));
            showMessage(tr("Proposed points: %1").arg(m_points.size()));
            refreshOverlay();
            emit proposalChanged();
            return true;
        }
    }
    run(false, pixel);
    return true;
}

QRect ExtractPanel::searchRegion() const
{
    const QRect all = m_document->picture().rect();
    switch (Region(m_region->currentIndex())) {
    case Region::WholePicture:
        return all;
    case Region::Draw:
        return m_drawn.isNull() ? all : m_drawn.intersected(all);
    case Region::PlotArea:
        break;
    }
    // Inside the axes: right of the Y axis and above the X axis, a few pixels clear of their lines.
    const qln::ChartAxes *axes = m_document->chartAxes();
    if (!axes)
        return all;
    const auto &ref = axes->reference().pixels;
    const double left = std::max(ref[qln::ChartAxesReference::Y1].x(), ref[qln::ChartAxesReference::Y2].x());
    const double bottom = std::min(ref[qln::ChartAxesReference::X1].y(), ref[qln::ChartAxesReference::X2].y());
    const QRect inside(QPoint(int(std::ceil(left)) + 3, 0), QPoint(all.right(), int(std::floor(bottom)) - 3));
    return inside.intersected(all);
}

void ExtractPanel::run(bool newMask, std::optional<QPoint> addAt)
{
    if (!m_engine || !m_click || (addAt && ((!m_mask && !m_collected) || busy())))
        return;
    if (busy()) {
        // The newest settings win: the work under way stops and this runs when it has.
        *m_cancel = true;
        m_rerun = true;
        m_rerunMask = m_rerunMask || newMask;
        return;
    }
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_progress = std::make_shared<std::atomic<int>>(0);
    const int request = ++m_request;
    const Engine *engine = m_engine;
    const QImage picture = m_document->picture(); // shares the pixels; a change meanwhile copies them
    const QRect region = searchRegion();
    const QRgb colour = m_colour;
    const double tolerance = m_tolerance->value();
    const QPoint click = *m_click;
    const Method method = m_method;
    std::shared_ptr<const ColourMask> mask = newMask ? nullptr : m_mask;
    TraceParams trace;
    trace.spacing = m_spacing->value();
    trace.maxGap = m_maxGap->value();
    if (const qln::ChartAxes *axes = m_document->chartAxes(); axes && m_xStep->value() > 0) {
        const qln::ChartAxes copy = *axes;
        trace.xValue = [copy](QPointF p) { return copy.valueAt(p).x; };
        trace.xStep = m_xStep->value();
    }
    MarkerParams markerParams;
    markerParams.minSize = m_minSize->value();
    markerParams.maxSize = m_maxSize->value();
    markerParams.minGap = m_minGap->value();
    // A PDF page is searched in its drawing, once the drawing is there; only a page without one in its
    // picture.
    const bool pdf = m_drawings && m_drawings->isPdfPage();
    const QFuture<qln::CollectedDrawingPtr> drawingFuture
        = pdf ? m_drawings->future() : QFuture<qln::CollectedDrawingPtr>();
    const DrawingJob drawingJob = drawingJobAt(QPointF(addAt ? *addAt : click));
    const auto cancel = m_cancel;
    const auto progress = m_progress;
    m_bar->setValue(0);
    m_bar->show();
    m_cancelButton->show();
    m_poll->start();
    showMessage(tr("Working..."));
    m_pending = true;
    m_watcher.setFuture(QtConcurrent::run([=]() {
        Control control;
        control.cancel = cancel.get();
        control.progress = [progress](int percent) { progress->store(percent); };
        MarkerParams markers = markerParams;
        markers.picture = &picture;
        TraceParams line = trace;
        line.picture = &picture;
        Outcome out;
        out.request = request;
        out.addition = addAt.has_value();
        if (pdf) {
            // Poppler cannot be stopped inside a page: the wait can.
            while (!drawingFuture.isFinished()) {
                if (control.cancelled()) {
                    out.proposal.failure = Failure::Cancelled;
                    return out;
                }
                QThread::msleep(10);
            }
            const qln::CollectedDrawingPtr c = drawingFuture.result();
            if (!c || !c->drawing.read) {
                out.drawing = Outcome::Drawing::Unreadable;
            } else if (!c->drawing.hasPaths()) {
                out.drawing = Outcome::Drawing::NoPaths;
            } else if (out.fromDrawing = proposeFromDrawing(*c, drawingJob);
                       out.fromDrawing.failure == qln::drawing::Failure::TextMarkers) {
                // Markers drawn as characters: their picture is all there is to go by.
                out.drawing = Outcome::Drawing::TextMarkers;
            } else {
                out.drawing = Outcome::Drawing::Used;
                out.collected = c;
                if (addAt && !out.fromDrawing.points.empty()) {
                    // One more: the nearest of what the drawing gives for a click there.
                    const QPointF at(*addAt);
                    const auto d = [at](QPointF q) { return std::hypot(q.x() - at.x(), q.y() - at.y()); };
                    const QPointF nearest = *std::min_element(out.fromDrawing.points.begin(),
                        out.fromDrawing.points.end(), [&d](QPointF a, QPointF b) { return d(a) < d(b); });
                    out.fromDrawing.points = { nearest };
                }
                return out;
            }
        }
        out.mask = mask ? *mask : engine->selectColour(picture, region, colour, tolerance, control);
        if (addAt) {
            out.proposal = method == Method::TraceLine ? engine->lineCentreAt(out.mask, *addAt)
                : method == Method::FindMarkers        ? engine->markerCentreAt(out.mask, click, *addAt, markers)
                                                       : engine->barEndAt(out.mask, click, *addAt);
            return out;
        }
        switch (method) {
        case Method::TraceLine:
            out.proposal = engine->traceLine(out.mask, click, line, control);
            break;
        case Method::FindMarkers:
            out.proposal = engine->findMarkers(out.mask, click, markers, control);
            break;
        case Method::Bars:
            out.proposal = engine->findBars(out.mask, click, BarParams {}, control);
            break;
        case Method::None:
            break;
        }
        return out;
    }));
}

void ExtractPanel::finished()
{
    m_pending = false;
    m_poll->stop();
    m_bar->hide();
    m_cancelButton->hide();
    const Outcome out = m_watcher.result();
    if (m_rerun) {
        m_rerun = false;
        const bool mask = m_rerunMask;
        m_rerunMask = false;
        run(mask);
        return;
    }
    if (out.request != m_request || !m_click)
        return;
    if (out.drawing == Outcome::Drawing::Used) {
        takeDrawing(out);
        return;
    }
    const QString fallback = out.drawing == Outcome::Drawing::NoPaths
        ? tr("This page holds no vector paths (a scanned figure): its picture was searched.") + QLatin1Char(' ')
        : out.drawing == Outcome::Drawing::Unreadable
        ? tr("The page's drawing could not be read: its picture was searched.") + QLatin1Char(' ')
        : out.drawing == Outcome::Drawing::TextMarkers
        ? tr("The markers clicked are characters of text, whose data points the page's drawing does not give: "
             "its picture was searched.")
            + QLatin1Char(' ')
        : QString();
    m_fromDrawing = false;
    m_collected.reset();
    if (out.addition) {
        if (out.proposal.points.empty()) {
            showMessage(failureText(out.proposal.failure));
            return;
        }
        m_points.push_back(out.proposal.points.front());
        showMessage(tr("Proposed points: %1").arg(m_points.size()));
        refreshOverlay();
        updateActions();
        emit proposalChanged();
        return;
    }
    qln::releaseInBackground(m_mask);
    m_mask = std::make_shared<const ColourMask>(out.mask);
    m_matchedLabel->setText(tr("Matched pixels:"));
    m_matched->setText(QLocale().toString(out.mask.matchedPixels));
    m_failure = out.proposal.failure;
    m_points = out.proposal.points;
    if (m_failure == Failure::Cancelled)
        qln::releaseInBackground(m_mask);
    showMessage(
        fallback + (m_points.empty() ? failureText(m_failure) : tr("Proposed points: %1").arg(m_points.size())));
    refreshOverlay();
    updateActions();
    emit proposalChanged();
}

void ExtractPanel::takeDrawing(const Outcome &out)
{
    if (out.addition) {
        if (out.fromDrawing.points.empty()) {
            showMessage(drawingFailureText(out.fromDrawing.failure));
            return;
        }
        m_points.push_back(out.fromDrawing.points.front());
        showMessage(tr("Proposed points: %1").arg(m_points.size()));
    } else {
        m_fromDrawing = true;
        m_collected = out.collected;
        qln::releaseInBackground(m_mask);
        m_points = out.fromDrawing.points;
        m_matchedLabel->setText(tr("Matched paths:"));
        m_matched->setText(QLocale().toString(out.fromDrawing.matchedPaths));
        if (out.fromDrawing.colour) {
            QPalette palette = m_swatch->palette();
            palette.setColor(QPalette::Window, QColor::fromRgba(out.fromDrawing.colour));
            m_swatch->setPalette(palette);
        }
        showMessage(drawingText(out));
    }
    refreshOverlay();
    updateActions();
    emit proposalChanged();
}

ExtractPanel::DrawingJob ExtractPanel::drawingJobAt(QPointF click) const
{
    DrawingJob job;
    job.method = m_method;
    job.click = click;
    job.region = coveredBy(searchRegion());
    job.line.spacing = m_vertices->isChecked() ? 0 : m_spacing->value();
    if (const qln::ChartAxes *axes = m_document->chartAxes(); axes && m_xStep->value() > 0) {
        const qln::ChartAxes copy = *axes;
        job.line.xValue = [copy](QPointF p) { return copy.valueAt(p).x; };
        job.line.xStep = m_xStep->value();
    }
    job.markers.minSize = m_minSize->value();
    job.markers.maxSize = m_maxSize->value();
    return job;
}

QString ExtractPanel::drawingText(const Outcome &out) const
{
    const QLocale loc;
    const qln::drawing::Proposal &p = out.fromDrawing;
    QString text = p.points.empty() ? drawingFailureText(p.failure)
                                    : tr("From the drawing: %1 paths matched, %2 points proposed.")
                                          .arg(loc.toString(p.matchedPaths), loc.toString(qlonglong(p.points.size())));
    if (p.clippedPaths > 0)
        text += QLatin1Char(' ')
            + tr("%1 of them are cut by the plot's edge and were left out.").arg(loc.toString(p.clippedPaths));
    if (out.collected && out.collected->drawing.capped)
        text += QLatin1Char(' ')
            + tr("The page holds more paths than are kept: only the first %1 were read.")
                  .arg(loc.toString(qlonglong(out.collected->drawing.paths.size())));
    return text;
}

QString ExtractPanel::drawingFailureText(qln::drawing::Failure failure)
{
    switch (failure) {
    case qln::drawing::Failure::None:
        break;
    case qln::drawing::Failure::NothingAtClick:
        return tr("Nothing of the page's drawing lies near the click.");
    case qln::drawing::Failure::NoLine:
        return tr("What was clicked in the drawing is no line.");
    case qln::drawing::Failure::NoMarker:
        return tr("What was clicked in the drawing is no marker.");
    case qln::drawing::Failure::NoBars:
        return tr("What was clicked in the drawing is no bar.");
    case qln::drawing::Failure::NothingInRegion:
        return tr("The matching paths of the drawing lie outside the region.");
    case qln::drawing::Failure::TextMarkers:
        return tr("What was clicked in the drawing is a character of text.");
    }
    return tr("Nothing found.");
}

void ExtractPanel::acceptPoints()
{
    if (m_points.empty() || busy())
        return;
    std::vector<qln::PointPosition> positions;
    positions.reserve(m_points.size());
    // The drawing's own coordinates keep their digits; the picture's are measured to half a pixel.
    const double precision = m_fromDrawing ? qln::drawing::kDrawingPrecision : 0.5;
    for (const QPointF &p : m_points)
        positions.push_back({ p, precision });
    m_points.clear();
    qln::releaseInBackground(m_mask);
    m_click.reset();
    m_document->recordPoints(positions);
    showMessage(tr("Recorded points: %1. Undo takes them all back at once.").arg(positions.size()));
    refreshOverlay();
    updateActions();
    emit proposalChanged();
}

void ExtractPanel::discard()
{
    if (m_cancel)
        *m_cancel = true;
    m_rerun = false;
    m_picking = false;
    m_click.reset();
    m_corner.reset();
    m_points.clear();
    qln::releaseInBackground(m_mask);
    m_fromDrawing = false;
    m_collected.reset();
    if (m_view)
        restorePointer();
    if (isVisible())
        showMessage(QString());
    refreshOverlay();
    updateActions();
    emit proposalChanged();
}

void ExtractPanel::waitForWork()
{
    // The outcome arrives as the watcher's signal, so events run until the panel has taken it.
    while (m_pending) {
        m_watcher.waitForFinished();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

void ExtractPanel::setTolerance(double tolerance)
{
    m_tolerance->setValue(tolerance);
}

QString ExtractPanel::message() const
{
    return m_message->text();
}

void ExtractPanel::showMessage(const QString &text)
{
    m_message->setText(text);
}

void ExtractPanel::showPickingShape()
{
    if (!m_view)
        return;
    if (!m_savedCursor)
        m_savedCursor = m_view->cursor();
    m_view->setCursor(Qt::CrossCursor);
}

void ExtractPanel::restorePointer()
{
    if (m_view && m_savedCursor)
        m_view->setCursor(*m_savedCursor);
    m_savedCursor.reset();
}

void ExtractPanel::refreshOverlay()
{
    if (m_view)
        m_view->update();
}

void ExtractPanel::updateActions()
{
    m_accept->setEnabled(!m_points.empty());
}

QString ExtractPanel::failureText(Failure failure)
{
    switch (failure) {
    case Failure::None:
        return tr("Nothing found.");
    case Failure::Cancelled:
        return tr("Cancelled.");
    case Failure::NoPicture:
        return tr("The region is empty.");
    case Failure::ClickOutsideRegion:
        return tr("The click is outside the region.");
    case Failure::NoPixels:
        return tr("No pixels of this colour in the region.");
    case Failure::ColourEverywhere:
        return tr("Nearly every pixel of the region has this colour: lower the tolerance or pick another "
                  "colour.");
    case Failure::ClickNotOnColour:
        return tr("No pixel of this colour near the click.");
    case Failure::NoLine:
        return tr("The matched pixels form no line.");
    case Failure::NoMarker:
        return tr("The matched pixels at the click form no marker.");
    case Failure::NoBars:
        return tr("The matched pixels form no bars.");
    case Failure::OutOfMemory:
        return tr("Not enough memory to search this region: draw a smaller one.");
    }
    return QString();
}
