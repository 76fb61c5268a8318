#pragma once
// The main window: the document (picture and point list), menus, toolbar and status line.
// The handlers are split by menu over unit1*.cpp; the class stays one.
#include "BackgroundJob.h"
#include "Common.h"
#include "Document.h"
#include "Progress.h"
#include "StatusLine.h"
#include "calibration/Calibration.h"
#include "codecs/PictureLoader.h"
#include "cursors/PointerShapes.h"
#include "project/Project.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QAction;
class QActionGroup;
namespace qln {
struct RecoveredPicture;
class PdfFile;
class PointListModel;
class RecoveryKeeper;
class RecoveryStore;
} // namespace qln
class QComboBox;
class QLabel;
class QMenu;
class QScrollArea;
class QSplitter;
class QTableView;
class QToolBar;
class QTimer;
class QToolButton;
class TAboutForm;
class TProgressForm;
class TSetScaleForm;
class THelpForm;
class TStartupTipsForm;
class PictureView;
class Magnifier;
class ChartAxesDialog;
class PrecisionAids;
class ExtractPanel;
namespace qln {
class DrawingKeeper;
}
class PointMover;
class QPainter;
namespace qln {
class RecentPictures;
}

// The status line's panels, left to right. ChartValues shows only while chart axes are applied.
enum class StatusPanel { Hint, Radius, Distance, Points, Cursor, ChartValues, Count };

class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The other windows, created in the start-up order and kept for the run.
    void attachWindows(
        TAboutForm *about, TSetScaleForm *scale, TProgressForm *progress, THelpForm *help, TStartupTipsForm *tips);
    // Run once after the first paint, before the start-up work (settings, recovery, the tips).
    void setBeforeStartupWork(std::function<void()> work) { m_beforeStartupWork = std::move(work); }

    // What other classes need of the window. Everything a user does goes through its actions, menus and
    // the picture view; the handlers behind them are private.

    // ---- The document: picture, points, calibrations, file names ----
    qln::Document &document() { return *m_document; }
    const qln::Document &document() const { return *m_document; }
    // The picture named on the command line, opened at start as File Open would; empty: none.
    void setCommandLineFile(const QString &path) { CommandLineFile = path; }
    // The picture view and the pane it scrolls in, for the placement aids that work on them.
    PictureView *pictureView() const { return Image1; }
    QScrollArea *pictureArea() const { return ScrollBox1; }
    int32_t pointColor() const { return PointColor; }
    // What the save dialogs remember between uses: the filters last chosen and the folder of the last
    // coordinate file saved (empty at start: the dialog opens where the platform puts it).
    struct SaveDialogMemory
    {
        QString SaveDialogFilter;
        QString ImageSaveFilter;
        QString SaveDirectory;
    };
    SaveDialogMemory &saveDialogMemory() { return m_saveDialogs; }
    // The folder of the last picture opened, where the open dialog starts.
    QString lastDirectory() const { return LastDirectory; }
    // Work for the window is under way on another thread (the progress window holds input back).
    bool busy() const { return m_jobRunning || m_quietJobs > 0; }
    // How long work runs before its progress window shows (tests that look at the window: 0).
    static void setProgressWindowDelay(int ms);

    // ---- Zoom ----
    // The view's, which owns the zoom, as the list shows it (12.5 at 12.5%): exact, since the view's
    // zoom is in tenths of a percent.
    double ZoomPercent() const;

    // ---- Status line and measurements ----
    QString panelText(StatusPanel panel) const;
    long double CalculateDistance() const;
    QString GetRadiusString() const;

    // ---- Settings ----
    static QString iniFileName();
    // The file whose keys stand in for those the settings file lacks (an installed copy's shipped
    // qln.INI); empty when there is none.
    static QString iniDefaultsFileName();
    // Points the settings file elsewhere (tests); an empty path restores the file beside the executable.
    static void setIniFileName(const QString &path);
    static QString DefaultSaveLocation();

    // ---- Recovery of unsaved points after Quillon was ended from outside ----
    qln::RecoveryKeeper &recovery() { return *m_recoveryKeeper; }
    qln::RecoveryStore &recoveryStore() { return *m_recoveryStore; }
    // At start: offers the points of copies that were ended with points unsaved. A restore's picture
    // decodes off this thread; then() follows once every offer is answered.
    void OfferRecovery(std::function<void()> then = {});

    // ---- Help ----
    // Shaped like a help-request hook, for whoever routes help requests: command 0 with data 0 opens the
    // help file. Always false.
    bool HH(quint16 Command, qint32 Data, bool &CallHelp);

    // ---- Chart axes: every point read as a value of the chart's own axes ----
    // "x: 5.62  y: 0.113" for a picture pixel; empty without axes.
    QString chartValueText(QPoint pixel) const;
    // The magnifier's value line: the chart values there, with their uncertainty while that is on.
    QString magnifierValueText(QPoint pixel) const;
    // Where a click on pixel records its point: with Snap to Centre on, the centre of the marker or line
    // there, if there is one within reach; otherwise the pixel itself.
    qln::PointPosition clickPosition(QPoint pixel) const;
    // The placement uncertainty of a click on pixel: the centroid's when it snaps, half a pixel if not.
    qln::PlacementSigma clickSigma(QPoint pixel) const;
    // Uncertainty in Values is on and a calibration is applied: the values carry their x_err and y_err.
    bool valuesWithUncertainty() const;
    // Where a click on pixel would snap to, while Snap to Centre is on and there is something to snap to.
    std::optional<QPointF> snappedAt(QPoint pixel) const;
    // Where a click on pixel snaps to in a PDF page's own drawing, when it has one and something is near.
    std::optional<QPointF> drawingSnap(QPoint pixel) const;
    // The next click on the picture places reference which (in the order the Chart Axes dialog shows
    // them: X1, X2, Y1, Y2 for two points per axis) of that dialog and records nothing; -1 stops waiting.
    void pickReference(int which);
    int pickingReference() const { return m_pickingReference; }

    // ---- Series and points that move ----
    bool movingPoints() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    // ---- The handlers of the actions, menus and controls, by menu ----
    void FormCreate();
    void FormPaint();
    void FileNew1Execute();
    void FileOpen1Execute();
    void FileExit1Execute();
    // A document from a project (or saved as one) is saved there again; any other one as File Save As.
    void FileSave1Execute();
    // The coordinate file and the marked picture, each asked for.
    void FileSaveAs1Execute();
    void FileSaveProject1Execute();
    void FileProjectNotes1Execute();
    void FilePrint1Execute();

    // x and y are picture pixels: the view has already undone the zoom.
    void Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Image1MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void EditUndo1Execute();
    void EditRedo1Execute();
    // Deletes the points of the rows selected in the list.
    void EditDelete1Execute();
    void EditCut1Execute();
    void EditCopy1Execute();
    void EditPaste1Execute();
    // The list as text for a spreadsheet: pixel X and Y, and the values while axes are applied.
    void EditCopyList1Execute();
    void EditNewSeries1Execute();
    void EditRenameSeries1Execute();
    void EditDeleteSeries1Execute();
    void EditSelectSeries1Execute();
    void EditMovePoints1Execute();
    // The series box picked series index: it becomes current and its marker the one in force.
    void SeriesBox1Select(int index);

    void ViewZoomIn1Execute();
    void ViewZoomOut1Execute();
    // The largest zoom at which the whole picture fits the pane.
    void ViewFitToWindow1Execute();
    void ComboBox1Select();
    // The view rescaled: the zoom actions and list follow.
    void ScaleImage();
    // Draws the grid the applied axes imply over the picture (never into its pixels), or takes it away.
    void ViewCalibrationGridExecute();
    void ViewShowReferences1Execute();

    void OptionsSound1Execute();
    void OptionsPointExecute(int index);
    void OptionsColor1Execute();
    void ToolButton20Click();
    void OptionsCursorExecute(int index);
    void ToolButton24Click();
    void OptionsSetScaleExecute();
    void OptionsStartupTipsExecute();
    void OptionsChartAxesExecute();
    // The values carry their uncertainty (the magnifier's "x ± dx, y ± dy").
    void OptionsUncertaintyExecute();

    void HelpHelp1Execute();
    void HelpSupport1Execute();
    void HelpAbout1Execute();

private:
    // ---- Main window and document ----
    void InitSettings();
    void BlankImage();
    // Starts the document on picture (File Open, Paste, PDF page); documentStarted shows it.
    void CopyPictureToImage(QImage picture, const qln::PictureSource &source);
    void MyPictureProgress(qln::ProgressStage stage, int percentDone, const QString &msg);
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    // Opens a picture file as File Open does after its dialog. The picture decodes on another thread;
    // the document changes once it is whole (failures are reported then, a cancel changes nothing).
    void OpenPictureFile(const QString &path);
    // The PDF road of OpenPictureFile: password, page dialog, then the page rendered on another thread.
    void OpenPdfPage(const QString &path);
    // A drop, an Open Recent entry: asks before discarding points, then opens as File Open does.
    void OpenPictureFileAsked(const QString &path);
    void UpdateCaption();

    // ---- Status line ----
    void setPanelText(StatusPanel panel, const QString &text);
    // Each panel as wide as the widest text it can show for this picture and scale, at least its
    // designed width; the line then shares out what the window has.
    void updatePanelWidths();
    // The X and Y columns as wide as the largest texts of this picture; the list widens to hold them.
    void updateGridColumns();
    // Widens the list with the splitter when its columns need more room than it has.
    void widenGridToFit();
    void UpdateStatusBar();

    // ---- Point recording ----
    // The enabled state of every action that follows the document.
    void updateActions();
    void ClearStringGrid1();
    void UpdateSound(bool on);

    // ---- Markers and pointer styles ----
    void UpdatePointStyle(int style);
    void UpdatePointColor(int32_t color);
    void UpdateCursor(int style);

    // ---- Settings ----
    void ReadIniFile();
    void WriteIniFile();
    // Writes the Open Recent section, and nothing else of the settings file, as soon as the list changes,
    // so a Quillon ended without closing its window still knows what it opened.
    void WriteRecentPictures();

    // ---- Output ----
    // Asked before a change is discarded, whenever the document is modified; it names what a save
    // keeps (the project, or the coordinates and the marked picture). Proceed: nothing to save, or the
    // user let it go; Stay: cancelled, or the save failed or was cancelled; Saving: the save runs off
    // this thread and then() follows once it completed. whatStays finishes "The points were not saved,
    // so ...", shown when the user chose to save but nothing reached a file and no failure was reported.
    enum class SaveAnswer { Proceed, Stay, Saving };
    SaveAnswer QuerySave(const QString &whatStays, std::function<void()> then);
    // The coordinate save dialog and writer for points that are not the document's; true once written.
    bool SaveCoordinatesOf(const qln::PointListModel &points);

    // ---- Help, about, tips ----
    // The help file in the current folder when there is one, the built-in help window otherwise.
    void ShowHelp();
    void ShowHelpWindow();
    void UpdateStartupTips(bool on);

    // Tests and benchmarks reach the window's parts through TForm1Access (TForm1Access.h).
    friend class TForm1Access;

    // ---- Actions, menus, toolbar, controls ----
    QAction *FileNew1 = nullptr;
    QAction *FileOpen1 = nullptr;
    QAction *FileSave1 = nullptr;
    QAction *FileSaveAs1 = nullptr;
    QAction *FileSaveProject1 = nullptr;
    QAction *FileProjectNotes1 = nullptr;
    QAction *FilePrint1 = nullptr;
    QAction *FileExit1 = nullptr;
    QAction *EditUndo1 = nullptr;
    QAction *EditRedo1 = nullptr;
    QAction *EditDelete1 = nullptr;
    QAction *EditCut1 = nullptr;
    QAction *EditCopy1 = nullptr;
    QAction *EditPaste1 = nullptr;
    QAction *ViewZoomIn1 = nullptr;
    QAction *ViewZoomOut1 = nullptr;
    QAction *ViewFitToWindow1 = nullptr;
    std::array<QAction *, qln::kCursorStyleCount> OptionsCursor {}; // OptionsCursor0 .. OptionsCursor13
    std::array<QAction *, qln::kMarkerStyleCount> OptionsPoint {}; // OptionsPoint1 .. OptionsPoint8 at 0 .. 7
    QActionGroup *CursorGroup = nullptr;
    QActionGroup *PointGroup = nullptr;
    QAction *OptionsColor1 = nullptr;
    QAction *OptionsSound1 = nullptr;
    QAction *OptionsStartupTips = nullptr;
    QAction *OptionsSetScale = nullptr;
    QAction *HelpHelp1 = nullptr;
    QAction *HelpSupport1 = nullptr;
    QAction *HelpAbout1 = nullptr;
    QMenu *FileMenu = nullptr;
    QMenu *EditMenu = nullptr;
    QMenu *ViewMenu = nullptr;
    QMenu *OptionsMenu = nullptr;
    QMenu *HelpMenu = nullptr;
    ExtractPanel *ExtractPanel1 = nullptr; // the Extract menu and panel
    QMenu *FileOpenRecentItem = nullptr; // File, Open Recent
    qln::RecentPictures *RecentPictures1 = nullptr;
    QMenu *OptionsCursorStyleItem = nullptr;
    QMenu *OptionsPointStyleItem = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton20 = nullptr; // Point Style, drops the "Point Style" submenu
    QToolButton *ToolButton24 = nullptr; // Cursor Style, drops the "Cursor Style" submenu
    QComboBox *ComboBox1 = nullptr; // zoom list
    QTableView *StringGrid1 = nullptr; // coordinate list
    QSplitter *Splitter1 = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    PictureView *Image1 = nullptr;
    StatusLine *StatusLine1 = nullptr;
    std::array<PanelLabel *, size_t(StatusPanel::Count)> StatusPanels {};
    TAboutForm *AboutForm = nullptr;
    TSetScaleForm *SetScaleForm = nullptr;
    TProgressForm *ProgressForm = nullptr;
    THelpForm *HelpForm = nullptr;
    TStartupTipsForm *StartupTipsForm = nullptr;
    QString LastDirectory;
    bool FirstPaint = true;
    QString CommandLineFile;
    int PointStyle = 1; // 0 .. 7, the OptionsPoint action with index PointStyle is checked
    int32_t PointColor = 255; // red in the lowest byte
    QColor ColorDialogColor = Qt::black; // the colour dialog opens on the colour last chosen in it
    int CursorStyle = 8;
    bool ShowTips = true;
    Magnifier *Magnifier1 = nullptr;
    PrecisionAids *Precision = nullptr;
    QAction *OptionsChartAxes = nullptr;
    QAction *EditCopyList1 = nullptr;
    QAction *ViewCalibrationGrid = nullptr; // checkable
    QAction *OptionsUncertainty = nullptr; // checkable, kept in the settings file
    QAction *OptionsSnapToCentre = nullptr; // checkable, kept in the settings file
    QLabel *ChartValuePanel = nullptr; // StatusPanels[ChartValues]
    ChartAxesDialog *ChartAxesForm = nullptr; // made when first opened, then kept
    QAction *ViewShowReferences1 = nullptr;
    int m_pickingReference = -1;
    void pickedReference(const qln::PointPosition &at);
    int m_shownPointCount = 0; // the count the list was last scrolled for
    QAction *EditNewSeries1 = nullptr;
    QAction *EditRenameSeries1 = nullptr;
    QAction *EditDeleteSeries1 = nullptr;
    QAction *EditSelectSeries1 = nullptr;
    QAction *EditMovePoints1 = nullptr;
    QComboBox *SeriesBox1 = nullptr; // the current series, on the toolbar
    PointMover *Mover1 = nullptr;
    void setupSeries();
    // The series box and the series actions follow the document's series.
    void documentSeriesChanged();
    // The reference crosses of the applied axes, over the picture.
    void paintReferences(QPainter &painter, const QRect &exposed) const;
    SaveDialogMemory m_saveDialogs;
    int m_tipNumber = 1; // TipNumber while no tips window keeps it
    // The tips window's TipNumber, the one the settings file keeps.
    int &tipNumber();

    void createActions();
    void createMenus();
    void createToolBar();
    void createCentralArea();
    void createStatusBar();
    void connectActions();
    void setupPrecisionAids();
    // Once the windows exist: the dialogs' Help buttons open the help window, and so on.
    void connectHelpButtons();
    // The built-in help window, modally (the Help buttons of the scale dialog and the tips window).
    void ShowHelpWindowModally();
    void showStartupTipsIfOn();
    void scrollGridToLastRow();
    // The set-up of single features, run from the constructor after the actions exist.
    void setupPointActions();
    void setupCursorActions();
    void setupZoom();
    void documentPointsChanged();
    void setupChartAxes();
    void chartAxesChanged();
    void showChartValues(QPoint pixel);
    // The view's grid lines from the applied axes, when the grid is on.
    void refreshCalibrationGrid();
    int m_listWidthWithoutAxes = -1;
    int m_chartPanelWidth = 0; // the value panel's width from the panel table
    // Panel widths come from texts shaped once per font, unit and picture size, and each panel's text
    // shaped once when it changes: shaping them all again on every point cost more than the rest of an undo.
    struct PanelMeasures
    {
        QFont font;
        int dpi = 0; // the font's resolution, which its comparison leaves out
        QString unit;
        QSize picture;
        int digit = 0; // the widest digit
        int ellipsis = 0;
        int unitText = 0; // " " + unit
        int measurement = 0; // the widest number a measurement can show
        int radiusHead = 0;
        int distanceHead = 0;
        int separator = 0; // the cursor panel's ",   "
    };
    struct PanelTextWidth
    {
        QString text;
        int whole = 0; // of the part that is never shortened
        int all = 0;
    };
    PanelMeasures m_panelMeasures;
    std::array<PanelTextWidth, size_t(StatusPanel::Count)> m_panelTextWidths {};
    const PanelTextWidth &panelTextWidth(StatusPanel panel);
    void showNewPicture();
    // The one reaction to every new document.
    void documentStarted();
    // A file-based open succeeded: its folder becomes the open dialog's and it heads the recent list.
    void rememberOpenedFile(const QString &absolutePath);

    // ---- Work off the GUI thread: one job at a time, numbered so that a cancelled one's result is dropped ----
    // work(progress) runs on the pool with the progress window up under title; done(result) on this
    // thread, unless the job was cancelled. Work that can stop early takes (progress, cancelled) and
    // reads the flag, which a cancel sets. False when another job is still running.
    template <typename Work, typename Done> bool startJob(const QString &title, Work work, Done done);
    void beginJobWindow(const QString &title);
    void showJobWindow();
    QObject *m_inputHold = nullptr;
    QTimer *m_jobWindowTimer = nullptr;
    QString m_jobTitle;
    void endJob();
    void cancelJob();
    void pictureFileLoaded(const QString &path, qln::LoadResult result);
    // sent: whether a format tried before sent anything, so a failure can say which it was.
    void pasteFrom(QStringList formats, bool sent = false);
    quint64 m_jobNumber = 0;
    bool m_jobRunning = false;
    std::shared_ptr<std::atomic<bool>> m_jobCancelled;
    // Copies of a small picture run without the window; only the newest reaches the clipboard.
    quint64 m_copyNumber = 0;
    int m_quietJobs = 0;

    qln::Document *m_document = nullptr;
    // The PDF page's own drawing, for extraction and snapping.
    qln::DrawingKeeper *m_drawings = nullptr;
    bool m_deletingPoints = false;
    std::unique_ptr<qln::RecoveryStore> m_recoveryStore;
    qln::RecoveryKeeper *m_recoveryKeeper = nullptr;
    // The memory budget a restore is held to; unset, the loader's own at the time (tests set a small one).
    std::optional<qln::PictureLimits> m_recoveryLimits;
    bool m_documentReady = false; // InitSettings has run once
    int m_shownCursorStyle = 1; // a new window shows White Arrow until a style is applied

    bool m_firstPaintQueued = false;
    std::function<void()> m_beforeStartupWork;
    bool m_settingsWritten = false;
    bool m_keepIniFile = false; // the settings file is not to be written (not an ordinary file, or read in part)
    std::optional<QPoint> m_topLeftRead; // the saved position, where the platform does not place windows
    // The normal window's outer bounds, latest first, as last seen in this run: written while maximised.
    // Two are kept because the window manager may report the maximised size before the maximised state.
    QRect m_normalBounds[2];
    void noteNormalBounds();

    // ---- Projects ----
    // The File Open road of a project: read and its picture found off this thread; a missing or changed
    // picture is asked about; the document is replaced only once the whole project is in hand.
    void OpenProjectFile(const QString &path);
    // Writes the document as a project to path, off this thread; then() follows a save that completed.
    bool saveProjectTo(const QString &path, bool embed, std::function<void()> then);
    // The project's picture as found: opened, or asked about (locate, open anyway, cancel).
    void projectPictureFound(const QString &projectPath, std::shared_ptr<const qln::ProjectData> data,
        qln::ProjectPicture picture, bool mayOpenAnyway = true);
    void loadProjectPicture(const QString &projectPath, std::shared_ptr<const qln::ProjectData> data,
        const QString &picturePath, bool acceptChanged);
    void renderProjectPage(
        const QString &projectPath, std::shared_ptr<const qln::ProjectData> data, const QString &pdfPath);
    void finishProjectOpen(
        const QString &projectPath, const qln::ProjectData &data, QImage picture, const QString &picturePath);
    // Asks for a locked PDF's password; false (refuse told why) when it stays locked.
    bool unlockPdf(qln::PdfFile &pdf, const QString &path, const std::function<void(const QString &)> &refuse);
    // ---- Recovery at start, one offer after the other ----
    struct RecoveryOffers;
    void offerNextRecovery(std::shared_ptr<RecoveryOffers> state);
    // False when no offer is to follow (a document was restored, or the question went unanswered).
    bool recoveredPictureReady(const std::shared_ptr<RecoveryOffers> &state, qln::RecoveredPicture picture);
    bool m_projectEmbeds = false; // the project in use keeps its picture's pixels
    bool m_closeApproved = false; // the save the close question started completed
};

template <typename Work, typename Done> bool TForm1::startJob(const QString &title, Work work, Done done)
{
    if (m_jobRunning)
        return false;
    const quint64 number = ++m_jobNumber;
    m_jobRunning = true;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_jobCancelled = cancelled;
    beginJobWindow(title);
    qln::ProgressFn progress
        = qln::postedProgress(this, [this, number](qln::ProgressStage s, int pct, const QString &msg) {
              if (number == m_jobNumber && m_jobRunning)
                  MyPictureProgress(s, pct, msg);
          });
    qln::runInBackground(
        this,
        [work = std::move(work), progress = std::move(progress), cancelled]() mutable {
            if constexpr (std::is_invocable_v<Work &, const qln::ProgressFn &, const std::atomic<bool> &>)
                return work(progress, *cancelled);
            else
                return work(progress);
        },
        [this, number, done = std::move(done)](auto result) mutable {
            if (number != m_jobNumber)
                return; // cancelled: what it made is let go
            endJob();
            done(std::move(result));
        });
    return true;
}
