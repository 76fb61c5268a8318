#include "unit1.h"

#include "Common.h"
#include "CoordinateGrid.h"
#include "ExtractPanel.h"
#include "FileKinds.h"
#include "ImageList.h"
#include "MenuCheckStyle.h"
#include "OpenPictureDialog.h"
#include "PictureView.h"
#include "RecentPictures.h"
#include "UserDialogs.h"
#include "codecs/PdfPages.h"
#include "codecs/PictureLoader.h"
#include "cursors/PointerShapes.h"
#include "drawing/DrawingKeeper.h"
#include "progress.h"
#include "recovery/RecoveryKeeper.h"
#include "recovery/RecoveryStore.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// A hint is "short|long": the short text is the tooltip, the long one goes to status panel 0.
void applyHint(QAction *action, const QString &hint)
{
    const int bar = hint.indexOf(QLatin1Char('|'));
    const QString shortText = bar < 0 ? hint : hint.left(bar);
    const QString longText = bar < 0 ? hint : hint.mid(bar + 1);
    action->setToolTip(shortText);
    action->setStatusTip(longText);
}

// Every cell looks alike, filled with the grid's brush, text 2 pixels in from the top-left, clipped;
// except that the rows picked for Delete Points show as selected.
class GridCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        painter->setClipRect(option.rect);
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        // Drawn at its baseline: a cell holds one short line, and the rectangle form lays out every
        // text as a paragraph, which was the largest cost of a repaint of a long list.
        const QFontMetrics metrics(option.font);
        painter->drawText(QPoint(option.rect.left() + 2, option.rect.top() + 2 + metrics.ascent()),
            index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

// The status line's panels, in the order of StatusPanel.
struct StatusPanelRow
{
    StatusPanel panel;
    const char *text; // shown until the first measurement
    int width; // the least width
    Qt::Alignment alignment;
    StatusLine::Yield yield; // when the line is too narrow: the hint gives up width first, then the measurements
    bool unitMayShorten; // only a measurement's unit name may be shortened, never a number
};
const StatusPanelRow kStatusPanels[] = {
    { StatusPanel::Hint, " ", 390, Qt::AlignLeft | Qt::AlignVCenter, StatusLine::Yield::First, false },
    { StatusPanel::Radius, QT_TRANSLATE_NOOP("TForm1", "Radius:"), 220, Qt::AlignLeft | Qt::AlignVCenter,
        StatusLine::Yield::Second, true },
    { StatusPanel::Distance, QT_TRANSLATE_NOOP("TForm1", "Distance:"), 220, Qt::AlignLeft | Qt::AlignVCenter,
        StatusLine::Yield::Second, true },
    { StatusPanel::Points, QT_TRANSLATE_NOOP("TForm1", "Points: 0"), 100, Qt::AlignLeft | Qt::AlignVCenter,
        StatusLine::Yield::Never, false },
    { StatusPanel::Cursor, "", 70, Qt::AlignRight | Qt::AlignVCenter, StatusLine::Yield::Never, false },
    { StatusPanel::ChartValues, "", 150, Qt::AlignLeft | Qt::AlignVCenter, StatusLine::Yield::Whole, false },
};
static_assert(std::size(kStatusPanels) == size_t(StatusPanel::Count));

// Until a job's progress window shows: the user's clicks, keys and drops wait (are dropped), as the
// modal window drops them after.
class InputHold : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
            return true; // sent to the actions, which are no widgets
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::Drop:
        case QEvent::DragEnter:
            return watched->isWidgetType();
        default:
            return false;
        }
    }
};

int g_jobWindowDelayMs = 300;

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("QLN"));
    setWindowIcon(qln::programIcon());
    setAcceptDrops(true);
    m_document = new qln::Document(this);
    m_inputHold = new InputHold(this);
    m_jobWindowTimer = new QTimer(this);
    m_jobWindowTimer->setSingleShot(true);
    m_jobWindowTimer->setInterval(g_jobWindowDelayMs);
    connect(m_jobWindowTimer, &QTimer::timeout, this, &TForm1::showJobWindow);
    m_recoveryStore = std::make_unique<qln::RecoveryStore>();
    m_recoveryKeeper = new qln::RecoveryKeeper(*m_document, *m_recoveryStore, this);
    connect(m_recoveryKeeper, &qln::RecoveryKeeper::writeFailed, this, [this](const QString &why) {
        // In the status line: a box every second would stop the work it protects.
        setPanelText(StatusPanel::Hint, tr("The recovery file could not be written: %1").arg(why));
    });
    createActions();
    createCentralArea();
    createToolBar();
    createMenus();
    createStatusBar();
    setupPointActions();
    setupCursorActions();
    setupZoom();
    setupPrecisionAids();
    connectActions();
    setupChartAxes();
    // After Options, before Help; the engine itself loads on the first extraction.
    ExtractPanel1 = new ExtractPanel(this, m_document, Image1, HelpMenu->menuAction());
    m_drawings = new qln::DrawingKeeper(m_document, this);
    ExtractPanel1->setDrawings(m_drawings);
    setupSeries();
    updateActions();
    FormCreate();
}

TForm1::~TForm1()
{
    // Ended without closing (a signal): the recovery file must outlive the window's clearing up.
    delete m_recoveryKeeper;
    m_recoveryKeeper = nullptr;
    FormDestroy();
    Image1->setPicture(nullptr);
}

void TForm1::attachWindows(
    TAboutForm *about, TSetScaleForm *scale, TProgressForm *progress, THelpForm *help, TStartupTipsForm *tips)
{
    AboutForm = about;
    SetScaleForm = scale;
    ProgressForm = progress;
    if (ProgressForm)
        connect(ProgressForm, &TProgressForm::cancelRequested, this, &TForm1::cancelJob, Qt::UniqueConnection);
    HelpForm = help;
    StartupTipsForm = tips;
    connectHelpButtons();
}

void TForm1::createActions()
{
    auto make = [this](const QString &caption, const QString &hint, int image, QKeySequence shortcut = QKeySequence()) {
        auto *a = new QAction(caption, this);
        applyHint(a, hint);
        if (image >= 0)
            a->setIcon(qln::imageListIcon(image));
        if (!shortcut.isEmpty())
            a->setShortcut(shortcut);
        return a;
    };
    FileNew1 = make(tr("&New"), tr("New|Create a new file"), 6, QKeySequence(Qt::CTRL | Qt::Key_N));
    FileOpen1 = make(tr("&Open..."), tr("Open|Open a file"), 7, QKeySequence(Qt::CTRL | Qt::Key_O));
    FileSave1 = make(tr("&Save..."), tr("Save|Save current file"), 8, QKeySequence(Qt::CTRL | Qt::Key_S));
    FileSaveAs1 = make(tr("Save &As..."), tr("Save as|Save current file with different name"), -1,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    FileSaveProject1 = make(tr("Save Pro&ject..."),
        tr("Save project|Save the picture, the series, every point, the calibration and the notes in one file"), -1,
        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    FileProjectNotes1 = make(
        tr("Project No&tes..."), tr("Project notes|Note the source, citation, figure and page the data come from"), -1);
    FilePrint1 = make(tr("&Print..."), tr("Print|Print image"), 14, QKeySequence(Qt::CTRL | Qt::Key_P));
    FileExit1 = make(tr("E&xit"), tr("Exit|Exit application"), -1, QKeySequence(Qt::CTRL | Qt::Key_Q));
    EditUndo1 = make(tr("&Undo"), tr("Undo|Remove last point"), 3, QKeySequence(Qt::CTRL | Qt::Key_Z));
    EditRedo1 = make(tr("&Redo"), tr("Redo|Record again the point last undone"), -1);
    EditRedo1->setShortcuts({ QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) });
    EditDelete1 = make(tr("&Delete Points"), tr("Delete points|Delete the points selected in the list"), -1,
        QKeySequence(QKeySequence::Delete));
    EditCut1 = make(
        tr("Cu&t"), tr("Cut|Cuts the selection and puts it on the clipboard"), 0, QKeySequence(Qt::CTRL | Qt::Key_X));
    EditCopy1 = make(tr("&Copy"), tr("Copy|Copies the selection and puts it on the clipboard"), 1,
        QKeySequence(Qt::CTRL | Qt::Key_C));
    EditPaste1 = make(tr("&Paste"), tr("Paste|Inserts clipboard contents"), 2, QKeySequence(Qt::CTRL | Qt::Key_V));
    ViewZoomIn1 = make(tr("Zoom &In"), tr("Zoom in|Increase magnification"), 18);
    ViewZoomOut1 = make(tr("Zoom &Out"), tr("Zoom out|Decrease magnification"), 19);
    // Ctrl+= is Ctrl++ without Shift, on keyboards where + shares a key with =.
    ViewZoomIn1->setShortcuts({ QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal) });
    ViewZoomOut1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    ViewFitToWindow1
        = make(tr("Fit to &Window"), tr("Fit to window|Show the whole picture as large as the window allows"), -1,
            QKeySequence(Qt::CTRL | Qt::Key_0));
    OptionsColor1 = make(tr("Point &Color..."), tr("Point color|Change color of screen point"), 21);
    OptionsSound1 = make(tr("Sound"), tr("Sound|Turn click sound on or off"), 16);
    OptionsSound1->setCheckable(true);
    OptionsSound1->setChecked(true);
    OptionsStartupTips = make(tr("Startup Tips"), tr("Startup Tips|Turn startup tips on or off"), 47);
    OptionsStartupTips->setCheckable(true);
    OptionsStartupTips->setChecked(true);
    OptionsSetScale = make(tr("Scale &Units..."), tr("Scale Units|Change measurement scale units"), 44);
    HelpHelp1 = make(tr("&Help..."), tr("Help|Display program help"), 45, QKeySequence(Qt::Key_F1));
    HelpSupport1 = make(tr("&Support..."), tr("Program Support|Get help by email"), 15);
    HelpAbout1 = make(tr("&About..."), tr("About|Displays program information"), 20);

    CursorGroup = new QActionGroup(this);
    CursorGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (int i = 0; i < qln::kCursorStyleCount; ++i) {
        OptionsCursor[size_t(i)] = new QAction(this);
        OptionsCursor[size_t(i)]->setCheckable(true);
        CursorGroup->addAction(OptionsCursor[size_t(i)]);
    }
    PointGroup = new QActionGroup(this);
    PointGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (int i = 0; i < qln::kMarkerStyleCount; ++i) {
        OptionsPoint[size_t(i)] = new QAction(this);
        OptionsPoint[size_t(i)]->setCheckable(true);
        PointGroup->addAction(OptionsPoint[size_t(i)]);
    }
}

void TForm1::createMenus()
{
    auto menuHint = [](QMenu *m, const QString &hint) { m->menuAction()->setStatusTip(hint); };
    FileMenu = menuBar()->addMenu(tr("&File"));
    menuHint(FileMenu, tr("File commands"));
    FileMenu->addAction(FileNew1);
    FileMenu->addAction(FileOpen1);
    FileOpenRecentItem = FileMenu->addMenu(tr("Open &Recent"));
    FileOpenRecentItem->menuAction()->setStatusTip(tr("Open a picture opened before"));
    RecentPictures1 = new qln::RecentPictures(FileOpenRecentItem);
    FileMenu->addAction(FileSave1);
    FileMenu->addAction(FileSaveAs1);
    FileMenu->addAction(FileSaveProject1);
    FileMenu->addAction(FileProjectNotes1);
    FileMenu->addSeparator();
    FileMenu->addAction(FilePrint1);
    FileMenu->addSeparator();
    FileMenu->addAction(FileExit1);

    EditMenu = menuBar()->addMenu(tr("&Edit"));
    menuHint(EditMenu, tr("Edit commands"));
    EditMenu->addAction(EditUndo1);
    EditMenu->addAction(EditRedo1);
    EditMenu->addAction(EditCut1);
    EditMenu->addAction(EditCopy1);
    EditMenu->addAction(EditPaste1);
    EditMenu->addAction(EditDelete1);

    ViewMenu = menuBar()->addMenu(tr("&View"));
    menuHint(ViewMenu, tr("View commands"));
    ViewMenu->addAction(ViewZoomIn1);
    ViewMenu->addAction(ViewZoomOut1);
    ViewMenu->addAction(ViewFitToWindow1);

    OptionsMenu = menuBar()->addMenu(tr("&Options"));
    menuHint(OptionsMenu, tr("Option commands"));
    OptionsMenu->addMenu(OptionsCursorStyleItem);
    OptionsMenu->addMenu(OptionsPointStyleItem);
    OptionsMenu->addAction(OptionsColor1);
    OptionsMenu->addAction(OptionsSound1);
    OptionsMenu->addAction(OptionsStartupTips);
    OptionsMenu->addAction(OptionsSetScale);

    HelpMenu = menuBar()->addMenu(tr("&Help"));
    menuHint(HelpMenu, tr("Help commands"));
    HelpMenu->addAction(HelpHelp1);
    HelpMenu->addAction(HelpSupport1);
    HelpMenu->addAction(HelpAbout1);

    auto *menuStyle = new MenuCheckStyle;
    menuStyle->setParent(this);
    for (QMenu *m : findChildren<QMenu *>())
        m->setStyle(menuStyle);
}

void TForm1::createToolBar()
{
    OptionsCursorStyleItem = new QMenu(tr("Cursor Style"), this);
    for (QAction *a : OptionsCursor)
        OptionsCursorStyleItem->addAction(a);
    OptionsPointStyleItem = new QMenu(tr("Point Style"), this);
    for (QAction *a : OptionsPoint)
        OptionsPointStyleItem->addAction(a);

    ToolBar1 = addToolBar(tr("Toolbar"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar1->addAction(FileNew1);
    ToolBar1->addAction(FileOpen1);
    ToolBar1->addAction(FileSave1);
    ToolBar1->addSeparator();
    ToolBar1->addAction(FilePrint1);
    ToolBar1->addSeparator();
    ToolBar1->addAction(EditCut1);
    ToolBar1->addAction(EditCopy1);
    ToolBar1->addAction(EditPaste1);
    ToolBar1->addSeparator();
    ToolBar1->addAction(EditUndo1);
    ToolBar1->addSeparator();
    ToolBar1->addAction(ViewZoomIn1);
    ToolBar1->addAction(ViewZoomOut1);
    ComboBox1 = new QComboBox(ToolBar1);
    ComboBox1->setFixedWidth(65);
    ComboBox1->setToolTip(tr("Scale"));
    ComboBox1->setStatusTip(tr("Change scale of view"));
    ComboBox1->setAccessibleName(tr("Zoom"));
    // On Linux a combo box's accessible name is its text; screen readers take its name from a label.
    auto *zoomLabel = new QLabel(tr("Zoom"), ToolBar1);
    zoomLabel->setBuddy(ComboBox1);
    zoomLabel->hide();
    ToolBar1->addWidget(ComboBox1);
    ToolBar1->addSeparator();
    ToolBar1->addAction(OptionsColor1);
    ToolBar1->addSeparator();

    ToolButton20 = new QToolButton(ToolBar1);
    ToolButton20->setToolTip(tr("Point Style"));
    ToolButton20->setStatusTip(tr("Change style of screen point"));
    ToolButton20->setAccessibleName(tr("Point Style"));
    ToolButton20->setMenu(OptionsPointStyleItem);
    ToolButton20->setPopupMode(QToolButton::MenuButtonPopup);
    ToolButton20->setAutoRaise(true);
    ToolBar1->addWidget(ToolButton20);
    ToolBar1->addSeparator();
    ToolBar1->addAction(OptionsSound1);
    ToolBar1->addSeparator();

    ToolButton24 = new QToolButton(ToolBar1);
    ToolButton24->setToolTip(tr("Cursor Style"));
    ToolButton24->setStatusTip(tr("Change style of screen cursor"));
    ToolButton24->setAccessibleName(tr("Cursor Style"));
    ToolButton24->setMenu(OptionsCursorStyleItem);
    ToolButton24->setPopupMode(QToolButton::MenuButtonPopup);
    ToolButton24->setAutoRaise(true);
    ToolBar1->addWidget(ToolButton24);
    ToolBar1->addSeparator();
    ToolBar1->addAction(OptionsSetScale);
    ToolBar1->addSeparator();
    ToolBar1->addAction(HelpSupport1);
    ToolBar1->addAction(HelpHelp1);
    ToolBar1->addSeparator();
    // The toolbar's own button for what does not fit would otherwise be an unnamed check box.
    if (auto *more = ToolBar1->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(tr("More buttons"));
}

void TForm1::createCentralArea()
{
    StringGrid1 = new CoordinateGrid;
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAccessibleName(tr("Coordinate list"));
    StringGrid1->setModel(m_document->points());
    StringGrid1->setItemDelegate(new GridCellDelegate(StringGrid1));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(38);
    StringGrid1->horizontalHeader()->setMinimumSectionSize(1);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setMinimumSectionSize(1);
    StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    StringGrid1->setShowGrid(true);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are picked (click, Shift+click, Ctrl+click) for Delete Points.
    StringGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setTabKeyNavigation(false);
    StringGrid1->setFocusPolicy(Qt::ClickFocus); // the Tab key skips the list
    StringGrid1->setWordWrap(false);
    StringGrid1->setMinimumWidth(20);

    Image1 = new PictureView;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPicture(&m_document->picture());
    ScrollBox1 = new QScrollArea;
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->setWidget(Image1);
    ScrollBox1->setAccessibleName(tr("Picture area"));

    Splitter1 = new QSplitter(Qt::Horizontal);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(4);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(StringGrid1);
    Splitter1->addWidget(ScrollBox1);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    // 89 wide, or wider where this style's scroll bar leaves the two columns too little room.
    Splitter1->setSizes({ std::max(89, static_cast<CoordinateGrid *>(StringGrid1)->neededWidth()), 1000 });
    setCentralWidget(Splitter1);

    connect(Image1, &PictureView::mousePressed, this,
        [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { Image1MouseDown(b, m, p.x(), p.y()); });
    connect(Image1, &PictureView::mouseMoved, this,
        [this](Qt::KeyboardModifiers m, QPoint p, QPoint) { Image1MouseMove(m, p.x(), p.y()); });
    connect(m_document, &qln::Document::pictureChanged, Image1, &PictureView::pictureChanged);
    connect(m_document, &qln::Document::pointsChanged, this, &TForm1::documentPointsChanged);
    connect(m_document, &qln::Document::calibrationChanged, this, &TForm1::UpdateStatusBar);
    connect(m_document, &qln::Document::started, this, &TForm1::documentStarted);
    connect(m_document, &qln::Document::projectFileNameChanged, this, &TForm1::UpdateCaption);
    // Axes applied or removed are steps of the history: Undo follows them.
    connect(m_document, &qln::Document::calibrationChanged, this, &TForm1::updateActions);
}

void TForm1::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(19);
    bar->setContentsMargins(0, 0, 0, 0);
    StatusLine1 = new StatusLine(bar);
    StatusLine1->setObjectName(QStringLiteral("StatusLine1"));
    for (const StatusPanelRow &row : kStatusPanels) {
        const int i = int(row.panel);
        auto *label = new PanelLabel(tr(row.text), row.width, row.unitMayShorten, StatusLine1);
        label->setAlignment(row.alignment);
        label->setAccessibleDescription(tr("Status panel %1").arg(i));
        StatusPanels[size_t(i)] = label;
        StatusLine1->addPanel(label, row.yield);
    }
    bar->addWidget(StatusLine1, 1);
    updatePanelWidths();
}

void TForm1::connectActions()
{
    connect(FileNew1, &QAction::triggered, this, &TForm1::FileNew1Execute);
    connect(FileOpen1, &QAction::triggered, this, &TForm1::FileOpen1Execute);
    connect(FileSaveProject1, &QAction::triggered, this, &TForm1::FileSaveProject1Execute);
    connect(FileProjectNotes1, &QAction::triggered, this, &TForm1::FileProjectNotes1Execute);
    connect(FileSave1, &QAction::triggered, this, &TForm1::FileSave1Execute);
    connect(FileSaveAs1, &QAction::triggered, this, &TForm1::FileSaveAs1Execute);
    connect(FilePrint1, &QAction::triggered, this, &TForm1::FilePrint1Execute);
    connect(FileExit1, &QAction::triggered, this, &TForm1::FileExit1Execute);
    connect(EditUndo1, &QAction::triggered, this, &TForm1::EditUndo1Execute);
    connect(EditRedo1, &QAction::triggered, this, &TForm1::EditRedo1Execute);
    connect(EditDelete1, &QAction::triggered, this, &TForm1::EditDelete1Execute);
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TForm1::updateActions);
    connect(EditCut1, &QAction::triggered, this, &TForm1::EditCut1Execute);
    connect(EditCopy1, &QAction::triggered, this, &TForm1::EditCopy1Execute);
    connect(EditPaste1, &QAction::triggered, this, &TForm1::EditPaste1Execute);
    connect(ViewZoomIn1, &QAction::triggered, this, &TForm1::ViewZoomIn1Execute);
    connect(ViewZoomOut1, &QAction::triggered, this, &TForm1::ViewZoomOut1Execute);
    connect(ViewFitToWindow1, &QAction::triggered, this, &TForm1::ViewFitToWindow1Execute);
    connect(OptionsColor1, &QAction::triggered, this, &TForm1::OptionsColor1Execute);
    connect(OptionsSound1, &QAction::triggered, this, &TForm1::OptionsSound1Execute);
    connect(OptionsStartupTips, &QAction::triggered, this, &TForm1::OptionsStartupTipsExecute);
    connect(OptionsSetScale, &QAction::triggered, this, &TForm1::OptionsSetScaleExecute);
    connect(HelpHelp1, &QAction::triggered, this, &TForm1::HelpHelp1Execute);
    connect(HelpSupport1, &QAction::triggered, this, &TForm1::HelpSupport1Execute);
    connect(HelpAbout1, &QAction::triggered, this, &TForm1::HelpAbout1Execute);
    for (int i = 0; i < qln::kCursorStyleCount; ++i)
        connect(OptionsCursor[size_t(i)], &QAction::triggered, this, [this, i] { OptionsCursorExecute(i); });
    for (int i = 0; i < qln::kMarkerStyleCount; ++i)
        connect(OptionsPoint[size_t(i)], &QAction::triggered, this, [this, i] { OptionsPointExecute(i); });
    connect(ToolButton20, &QToolButton::clicked, this, &TForm1::ToolButton20Click);
    connect(ToolButton24, &QToolButton::clicked, this, &TForm1::ToolButton24Click);
    connect(ComboBox1, QOverload<int>::of(&QComboBox::activated), this, [this](int) { ComboBox1Select(); });
    connect(RecentPictures1, &qln::RecentPictures::chosen, this, &TForm1::OpenPictureFileAsked);
    connect(RecentPictures1, &qln::RecentPictures::changed, this, &TForm1::WriteRecentPictures);
}

void TForm1::setPanelText(StatusPanel panel, const QString &text)
{
    PanelLabel *p = StatusPanels[size_t(panel)];
    p->setText(text);
    // The cursor panel is sized for the picture already; the others grow with what they are given.
    if (panel != StatusPanel::Hint
        && (panel != StatusPanel::Cursor || p->fontMetrics().horizontalAdvance(text) + p->chromeWidth() > p->width()))
        updatePanelWidths();
}

QString TForm1::panelText(StatusPanel panel) const
{
    return StatusPanels[size_t(panel)]->text();
}

bool TForm1::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        // Long hints go to panel 0 instead of covering the whole status line.
        setPanelText(StatusPanel::Hint, static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    const bool result = QMainWindow::event(event);
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange)
        noteNormalBounds();
    return result;
}

void TForm1::FormCreate()
{
    // The picture view is opaque (PictureView paints every pixel); the window starts maximised.
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm1::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    // The start-up work may open modal windows, which must not happen inside a paint.
    if (FirstPaint && !m_firstPaintQueued) {
        m_firstPaintQueued = true;
        QTimer::singleShot(0, this, &TForm1::FormPaint);
    }
}

void TForm1::FormPaint()
{
    if (!FirstPaint)
        return;
    FirstPaint = false;
    if (m_beforeStartupWork)
        std::exchange(m_beforeStartupWork, {})();
    // Both file names are "untitled" already: every document starts so.
    m_document->setBlankPageSize(ScrollBox1->viewport()->size());
    ReadIniFile();
    StringGrid1->setFocus();
    FileNew1Execute();
    // A picture named on the command line comes after the blank page, so a file that fails to open
    // leaves the program as a plain start would. Restored points are asked about first, as before any
    // open, and a restore's picture is whole before the command line's file is opened.
    OfferRecovery([this] {
        if (!CommandLineFile.isEmpty())
            OpenPictureFileAsked(CommandLineFile);
        showStartupTipsIfOn();
    });
}

void TForm1::FileNew1Execute()
{
    if (QuerySave(tr("they are kept"), [this] { FileNew1Execute(); }) != SaveAnswer::Proceed)
        return;
    BlankImage();
}

void TForm1::BlankImage()
{
    // The document's blank page also names the document "untitled"; documentStarted does the rest.
    m_document->startBlank();
}

void TForm1::FileOpen1Execute()
{
    if (QuerySave(tr("they are kept"), [this] { FileOpen1Execute(); }) != SaveAnswer::Proceed)
        return;
    const QStringList filters = QStringList { qln::allOpenableFilter() } + qln::pictureOpenFilters()
        + QStringList { tr("PDF Documents (*.pdf)"), qln::projectFilter() };
    const QString path = qln::userDialogs().openPicture(this, qln::existingStartFolder(LastDirectory), filters);
    if (path.isEmpty())
        return;
    OpenPictureFile(path);
}

void TForm1::OpenPictureFile(const QString &path)
{
    if (qln::isProjectFileName(path)) {
        OpenProjectFile(path);
        return;
    }
    if (qln::isPdfFileName(path)) {
        OpenPdfPage(path);
        return;
    }
    // Decoded on the pool into a buffer of its own: the document is replaced only once the new picture is
    // whole, and until then it is the one a recovery file or a cancel keeps.
    startJob(
        TProgressForm::loadingTitle(),
        [path](const qln::ProgressFn &progress) { return qln::loadPictureFile(path, progress); },
        [this, path](qln::LoadResult result) { pictureFileLoaded(path, std::move(result)); });
}

void TForm1::pictureFileLoaded(const QString &path, qln::LoadResult result)
{
    if (!result.ok()) {
        const QString reason = result.error.isEmpty() ? tr("The picture could not be read.") : result.error;
        qln::userDialogs().inform(this, QMessageBox::Warning, QStringLiteral("Quillon"),
            tr("Unable to open %1\n\n%2").arg(QDir::toNativeSeparators(path), reason));
        return;
    }
    qln::PictureSource source;
    source.kind = qln::PictureSource::Kind::File;
    source.path = QFileInfo(path).absoluteFilePath();
    CopyPictureToImage(std::move(result.image), source);
    rememberOpenedFile(source.path);
    if (!result.notice.isEmpty()) {
        // Said over the picture itself, so nobody digitizes a damaged picture unaware.
        Image1->repaint();
        qln::userDialogs().inform(this, QMessageBox::Warning, QStringLiteral("Quillon"),
            QStringLiteral("%1\n\n%2").arg(QDir::toNativeSeparators(m_document->pictureFileName()), result.notice));
    }
}

void TForm1::beginJobWindow(const QString &title)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Most work is over before a window could be read: the progress window comes only for work that
    // goes on, and until then the clicks and keys meant for the window wait as the modal window would
    // make them.
    qApp->installEventFilter(m_inputHold);
    if (ProgressForm) {
        ProgressForm->setMessage(QString());
        m_jobTitle = title;
        m_jobWindowTimer->start(g_jobWindowDelayMs);
    }
}

void TForm1::setProgressWindowDelay(int ms)
{
    g_jobWindowDelayMs = std::max(0, ms);
}

void TForm1::showJobWindow()
{
    if (!m_jobRunning || !ProgressForm)
        return;
    qApp->removeEventFilter(m_inputHold);
    const QString message = ProgressForm->message();
    ProgressForm->begin(m_jobTitle);
    ProgressForm->setMessage(message);
}

void TForm1::endJob()
{
    m_jobRunning = false;
    m_jobWindowTimer->stop();
    qApp->removeEventFilter(m_inputHold);
    QApplication::restoreOverrideCursor();
    if (ProgressForm && ProgressForm->isVisible())
        ProgressForm->end();
}

void TForm1::cancelJob()
{
    if (!m_jobRunning)
        return;
    // What the work makes is dropped, so the document stays as it was; work that reads the flag stops
    // early (a save leaves its file as it was), the rest runs on to its end on the pool.
    if (m_jobCancelled)
        m_jobCancelled->store(true);
    ++m_jobNumber;
    endJob();
}

void TForm1::CopyPictureToImage(QImage picture, const qln::PictureSource &source)
{
    m_document->start(std::move(picture), source);
}

void TForm1::rememberOpenedFile(const QString &absolutePath)
{
    const QFileInfo info(absolutePath);
    LastDirectory = QDir::toNativeSeparators(info.absolutePath());
    RecentPictures1->add(info.absoluteFilePath());
}

void TForm1::documentStarted()
{
    // Whichever road led here (blank page, file, PDF page, paste, drop, command line, recovery), the
    // document is whole and the window shows it one way.
    showNewPicture();
    InitSettings();
    chartAxesChanged();
    UpdateCaption();
}

void TForm1::showNewPicture()
{
    // At 100% from its top-left corner, whatever the last one was zoomed or scrolled to.
    Image1->showNewPicture();
    updatePanelWidths();
    updateGridColumns();
}

void TForm1::MyPictureProgress(qln::ProgressStage stage, int percentDone, const QString &msg)
{
    if (!ProgressForm)
        return;
    ProgressForm->setMessage(msg);
    switch (stage) {
    case qln::ProgressStage::Starting:
        // A job's window comes when the job has gone on a while.
        if (!ProgressForm->isVisible() && !m_jobRunning)
            ProgressForm->begin(ProgressForm->windowTitle());
        break;
    case qln::ProgressStage::Running:
        ProgressForm->setPercent(percentDone);
        break;
    case qln::ProgressStage::Ending:
        ProgressForm->setPercent(100);
        // A job's window stays until its result is in the document.
        if (!m_jobRunning)
            ProgressForm->end();
        break;
    }
}

void TForm1::InitSettings()
{
    // A started document has no points and its calibrations are back to pixels already: the list has
    // nothing to clear here, and the window's own parts follow.
    ClearStringGrid1();
    m_documentReady = true;
    // The zoom is back at 100% and the zoom list on its "100%" entry: the view did it for the new picture.
    setPanelText(StatusPanel::Radius, QCoreApplication::translate("qln::Document", "Radius: "));
    setPanelText(StatusPanel::Distance, QCoreApplication::translate("qln::Document", "Distance: "));
    setPanelText(StatusPanel::Points, QCoreApplication::translate("qln::Document", "Points: "));
    setPanelText(StatusPanel::Cursor, QStringLiteral(" "));
    updateActions();
}

double TForm1::ZoomPercent() const
{
    return Image1->zoom() / 10.0;
}

void TForm1::updateActions()
{
    // Save, Save As and Print wait for the first document, then stay on.
    FileSave1->setEnabled(m_documentReady);
    FileSaveAs1->setEnabled(m_documentReady);
    FileSaveProject1->setEnabled(m_documentReady);
    FileProjectNotes1->setEnabled(m_documentReady);
    FilePrint1->setEnabled(m_documentReady);
    EditUndo1->setEnabled(m_document->canUndo());
    EditRedo1->setEnabled(m_document->canRedo());
    const QItemSelectionModel *selection = StringGrid1->selectionModel();
    const QModelIndexList picked = selection->hasSelection() ? selection->selectedRows() : QModelIndexList();
    EditDelete1->setEnabled(std::any_of(
        picked.begin(), picked.end(), [this](const QModelIndex &row) { return row.row() < m_document->pointCount(); }));
    ViewZoomIn1->setEnabled(Image1->canZoomIn());
    ViewZoomOut1->setEnabled(Image1->canZoomOut());
    if (ViewCalibrationGrid)
        ViewCalibrationGrid->setEnabled(m_document->calibration() != nullptr);
    OptionsPoint[size_t(std::clamp(PointStyle, 0, qln::kMarkerStyleCount - 1))]->setChecked(true);
    OptionsCursor[size_t(m_shownCursorStyle)]->setChecked(true);
    OptionsStartupTips->setChecked(ShowTips);
    if (EditDeleteSeries1) {
        EditDeleteSeries1->setEnabled(m_document->seriesCount() > 1);
        EditSelectSeries1->setEnabled(m_document->pointCount() > 0);
    }
}

void TForm1::UpdateCaption()
{
    const qln::PictureSource &source = m_document->source();
    const int w = m_document->width();
    const int h = m_document->height();
    // A pasted picture has no name to show.
    if (source.kind == qln::PictureSource::Kind::Clipboard) {
        setWindowTitle(QStringLiteral("QLN -  %1 x %2").arg(w).arg(h));
        return;
    }
    // A project names itself: it is what File Save writes.
    const QString project = m_document->projectFileName();
    if (!project.isEmpty()) {
        setWindowTitle(QStringLiteral("QLN -  %1   %2 x %3").arg(QDir::toNativeSeparators(project)).arg(w).arg(h));
        return;
    }
    const QString file = m_document->pictureFileName();
    QString name = file.startsWith(QLatin1Char('/')) ? QDir::toNativeSeparators(file) : file;
    if (source.kind == qln::PictureSource::Kind::PdfPage)
        name += tr(", page %1").arg(source.page);
    setWindowTitle(QStringLiteral("QLN -  %1   %2 x %3").arg(name).arg(w).arg(h));
}

void TForm1::FileExit1Execute()
{
    close();
}

bool TForm1::FormCloseQuery()
{
    if (m_closeApproved)
        return true;
    // A save that runs first closes the window once it has completed.
    return QuerySave(tr("the window stays open"), [this] {
        m_closeApproved = true;
        QTimer::singleShot(0, this, &QWidget::close);
    }) == SaveAnswer::Proceed;
}

void TForm1::FormClose()
{
    if (m_settingsWritten)
        return;
    m_settingsWritten = true;
    WriteIniFile();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    // The points were saved, or the user chose to let them go.
    m_recoveryKeeper->pointsDiscarded();
    event->accept();
}

void TForm1::FormDestroy()
{
    ClearStringGrid1();
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasUrls() && !mime->urls().isEmpty() && mime->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    const QString path = urls.first().toLocalFile();
    QTimer::singleShot(0, this, [this, path] { OpenPictureFileAsked(path); });
}

void TForm1::OpenPictureFileAsked(const QString &path)
{
    // The same road as File Open after its dialog, so it asks before discarding changes too.
    if (QuerySave(tr("they are kept"), [this, path] { OpenPictureFileAsked(path); }) != SaveAnswer::Proceed)
        return;
    OpenPictureFile(path);
}
