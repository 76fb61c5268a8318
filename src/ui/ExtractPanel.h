#pragma once
// The Extract menu and panel: a click picks a curve, a marker or a bar; the engine (loaded on first use)
// proposes points off the GUI thread; the panel shows them over the picture until Accept records them in
// the current series as one step of the history, or Escape discards them.
#include "drawing/DrawingKeeper.h"
#include "extract/ExtractEngine.h"

#include <QCursor>
#include <QDockWidget>
#include <QFutureWatcher>
#include <QPointer>

#include <atomic>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QMainWindow;
class QMenu;
class QProgressBar;
class QPushButton;
class QShortcut;
class QSpinBox;
class QTimer;
class PictureView;
namespace qln {
class Document;
}

class ExtractPanel : public QDockWidget
{
    Q_OBJECT
public:
    enum class Method { None, TraceLine, FindMarkers, Bars };
    enum class Region { PlotArea, WholePicture, Draw };

    // Adds the Extract menu before beforeMenu and docks the panel (hidden until first used).
    ExtractPanel(QMainWindow *window, qln::Document *document, PictureView *view, QAction *beforeMenu);
    ~ExtractPanel() override;

    QAction *TraceLine1 = nullptr;
    QAction *FindMarkers1 = nullptr;
    QAction *Bars1 = nullptr;
    QMenu *ExtractMenu = nullptr;

    // A press on the picture: true when extraction took it (picking, a rectangle, the proposal).
    bool pictureClicked(Qt::MouseButton button, QPoint pixel);
    bool picking() const { return m_picking; }
    bool busy() const { return m_watcher.isRunning(); }
    // From a start until the panel has taken its outcome (a waiter that keeps the event loop turning).
    bool working() const { return m_pending; }
    const std::vector<QPointF> &proposal() const { return m_points; }
    QString message() const;
    QPushButton *acceptButton() const { return m_accept; }
    void setTolerance(double tolerance);
    // Where the PDF page's own drawing comes from: on a page with vector paths, the methods work on them.
    void setDrawings(qln::DrawingKeeper *drawings) { m_drawings = drawings; }
    // True while the proposal came from the page's drawing rather than its pixels.
    bool fromDrawing() const { return m_fromDrawing; }

    // Records the proposal in the current series, one step of the history.
    void acceptPoints();
    // Gives up picking or the proposal (Escape); cancels work under way.
    void discard();
    // Waits for the work under way (tests, closing).
    void waitForWork();

signals:
    void proposalChanged();

private:
    struct Job;
    struct Outcome
    {
        qln::extract::ColourMask mask;
        qln::extract::Proposal proposal;
        int request = 0;
        bool addition = false; // one more point for the proposal, not a new proposal
        // On a PDF page: what its drawing gave, or why the picture was searched instead.
        enum class Drawing { NotPdf, Used, NoPaths, Unreadable, TextMarkers } drawing = Drawing::NotPdf;
        qln::drawing::Proposal fromDrawing;
        qln::CollectedDrawingPtr collected;
    };
    void start(Method method);
    // A new proposal (a new mask first when newMask), or with addAt one more point found there; off the
    // GUI thread either way, since even one bar's end is measured against every bar of the mask.
    void run(bool newMask, std::optional<QPoint> addAt = std::nullopt);
    void finished();
    void showMessage(const QString &text);
    void refreshOverlay();
    void updateActions();
    // The picking shape over the picture, and the user's own pointer style back after.
    void showPickingShape();
    void restorePointer();
    QRect searchRegion() const;
    struct DrawingJob;
    DrawingJob drawingJobAt(QPointF click) const;
    static qln::drawing::Proposal proposeFromDrawing(const qln::CollectedDrawing &c, const DrawingJob &job);
    void takeDrawing(const Outcome &out);
    QString drawingText(const Outcome &out) const;
    static QString drawingFailureText(qln::drawing::Failure failure);
    static QString failureText(qln::extract::Failure failure);

    qln::Document *m_document;
    QPointer<PictureView> m_view; // the window may take it down first
    const qln::extract::Engine *m_engine = nullptr;
    Method m_method = Method::None;
    bool m_picking = false;
    std::optional<QPoint> m_click;
    std::optional<QPoint> m_corner; // the first corner of a rectangle being drawn
    QRect m_drawn;
    QRgb m_colour = 0;
    std::shared_ptr<const qln::extract::ColourMask> m_mask;
    std::vector<QPointF> m_points;
    qln::extract::Failure m_failure = qln::extract::Failure::None;
    QString m_note;
    qln::DrawingKeeper *m_drawings = nullptr;
    bool m_fromDrawing = false;
    qln::CollectedDrawingPtr m_collected; // the drawing the proposal came from
    int m_request = 0;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::shared_ptr<std::atomic<int>> m_progress;
    QFutureWatcher<Outcome> m_watcher;
    bool m_rerun = false;
    bool m_pending = false; // a job started whose outcome the panel has not taken yet
    bool m_rerunMask = false;

    QLabel *m_swatch = nullptr;
    QDoubleSpinBox *m_tolerance = nullptr;
    QComboBox *m_region = nullptr;
    QDoubleSpinBox *m_spacing = nullptr;
    QDoubleSpinBox *m_xStep = nullptr;
    QDoubleSpinBox *m_maxGap = nullptr;
    QCheckBox *m_vertices = nullptr;
    QSpinBox *m_minSize = nullptr;
    QSpinBox *m_maxSize = nullptr;
    QSpinBox *m_minGap = nullptr;
    QLabel *m_matchedLabel = nullptr;
    QLabel *m_matched = nullptr;
    QLabel *m_message = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_accept = nullptr;
    QPushButton *m_discard = nullptr;
    QTimer *m_poll = nullptr;
    std::optional<QCursor> m_savedCursor;
};
