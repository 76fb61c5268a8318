#pragma once
// What tests and benchmarks reach inside the main window: its actions, controls and preference values
// by their own names, as references, so a test drives the real window without the window making
// them public. Nothing in the program uses it.
#include "unit1.h"

class TForm1Access
{
public:
    explicit TForm1Access(TForm1 &f)
        : FileNew1(f.FileNew1)
        , FileOpen1(f.FileOpen1)
        , FileSave1(f.FileSave1)
        , FileSaveAs1(f.FileSaveAs1)
        , FileSaveProject1(f.FileSaveProject1)
        , FileProjectNotes1(f.FileProjectNotes1)
        , FilePrint1(f.FilePrint1)
        , FileExit1(f.FileExit1)
        , EditUndo1(f.EditUndo1)
        , EditRedo1(f.EditRedo1)
        , EditDelete1(f.EditDelete1)
        , EditCut1(f.EditCut1)
        , EditCopy1(f.EditCopy1)
        , EditPaste1(f.EditPaste1)
        , ViewZoomIn1(f.ViewZoomIn1)
        , ViewZoomOut1(f.ViewZoomOut1)
        , ViewFitToWindow1(f.ViewFitToWindow1)
        , OptionsCursor(f.OptionsCursor)
        , OptionsPoint(f.OptionsPoint)
        , CursorGroup(f.CursorGroup)
        , PointGroup(f.PointGroup)
        , OptionsColor1(f.OptionsColor1)
        , OptionsSound1(f.OptionsSound1)
        , OptionsStartupTips(f.OptionsStartupTips)
        , OptionsSetScale(f.OptionsSetScale)
        , HelpHelp1(f.HelpHelp1)
        , HelpSupport1(f.HelpSupport1)
        , HelpAbout1(f.HelpAbout1)
        , FileMenu(f.FileMenu)
        , EditMenu(f.EditMenu)
        , ViewMenu(f.ViewMenu)
        , OptionsMenu(f.OptionsMenu)
        , HelpMenu(f.HelpMenu)
        , FileOpenRecentItem(f.FileOpenRecentItem)
        , RecentPictures1(f.RecentPictures1)
        , OptionsCursorStyleItem(f.OptionsCursorStyleItem)
        , OptionsPointStyleItem(f.OptionsPointStyleItem)
        , ToolBar1(f.ToolBar1)
        , ToolButton20(f.ToolButton20)
        , ToolButton24(f.ToolButton24)
        , ComboBox1(f.ComboBox1)
        , StringGrid1(f.StringGrid1)
        , Splitter1(f.Splitter1)
        , ScrollBox1(f.ScrollBox1)
        , Image1(f.Image1)
        , AboutForm(f.AboutForm)
        , SetScaleForm(f.SetScaleForm)
        , ProgressForm(f.ProgressForm)
        , HelpForm(f.HelpForm)
        , StartupTipsForm(f.StartupTipsForm)
        , LastDirectory(f.LastDirectory)
        , SaveDirectory(f.m_saveDialogs.SaveDirectory)
        , FirstPaint(f.FirstPaint)
        , RecoveryLimits(f.m_recoveryLimits)
        , CommandLineFile(f.CommandLineFile)
        , PointStyle(f.PointStyle)
        , ColorDialogColor(f.ColorDialogColor)
        , CursorStyle(f.CursorStyle)
        , ShowTips(f.ShowTips)
        , TipNumber(f.tipNumber())
        , SaveDialogFilter(f.m_saveDialogs.SaveDialogFilter)
        , ImageSaveFilter(f.m_saveDialogs.ImageSaveFilter)
        , Magnifier1(f.Magnifier1)
        , Precision(f.Precision)
        , OptionsChartAxes(f.OptionsChartAxes)
        , EditCopyList1(f.EditCopyList1)
        , ChartValuePanel(f.ChartValuePanel)
        , ViewCalibrationGrid(f.ViewCalibrationGrid)
        , OptionsUncertainty(f.OptionsUncertainty)
        , OptionsSnapToCentre(f.OptionsSnapToCentre)
        , ChartAxesForm(f.ChartAxesForm)
        , ViewShowReferences1(f.ViewShowReferences1)
        , EditNewSeries1(f.EditNewSeries1)
        , EditRenameSeries1(f.EditRenameSeries1)
        , EditDeleteSeries1(f.EditDeleteSeries1)
        , EditSelectSeries1(f.EditSelectSeries1)
        , EditMovePoints1(f.EditMovePoints1)
        , SeriesBox1(f.SeriesBox1)
        , StatusLine1(f.StatusLine1)
        , StatusPanels(f.StatusPanels)
        , PointColor(f.PointColor)
    {
    }
    QAction *&FileNew1;
    QAction *&FileOpen1;
    QAction *&FileSave1;
    QAction *&FileSaveAs1;
    QAction *&FileSaveProject1;
    QAction *&FileProjectNotes1;
    QAction *&FilePrint1;
    QAction *&FileExit1;
    QAction *&EditUndo1;
    QAction *&EditRedo1;
    QAction *&EditDelete1;
    QAction *&EditCut1;
    QAction *&EditCopy1;
    QAction *&EditPaste1;
    QAction *&ViewZoomIn1;
    QAction *&ViewZoomOut1;
    QAction *&ViewFitToWindow1;
    std::array<QAction *, qln::kCursorStyleCount> &OptionsCursor;
    std::array<QAction *, qln::kMarkerStyleCount> &OptionsPoint;
    QActionGroup *&CursorGroup;
    QActionGroup *&PointGroup;
    QAction *&OptionsColor1;
    QAction *&OptionsSound1;
    QAction *&OptionsStartupTips;
    QAction *&OptionsSetScale;
    QAction *&HelpHelp1;
    QAction *&HelpSupport1;
    QAction *&HelpAbout1;
    QMenu *&FileMenu;
    QMenu *&EditMenu;
    QMenu *&ViewMenu;
    QMenu *&OptionsMenu;
    QMenu *&HelpMenu;
    QMenu *&FileOpenRecentItem;
    qln::RecentPictures *&RecentPictures1;
    QMenu *&OptionsCursorStyleItem;
    QMenu *&OptionsPointStyleItem;
    QToolBar *&ToolBar1;
    QToolButton *&ToolButton20;
    QToolButton *&ToolButton24;
    QComboBox *&ComboBox1;
    QTableView *&StringGrid1;
    QSplitter *&Splitter1;
    QScrollArea *&ScrollBox1;
    PictureView *&Image1;
    TAboutForm *&AboutForm;
    TSetScaleForm *&SetScaleForm;
    TProgressForm *&ProgressForm;
    THelpForm *&HelpForm;
    TStartupTipsForm *&StartupTipsForm;
    QString &LastDirectory;
    QString &SaveDirectory;
    bool &FirstPaint;
    std::optional<qln::PictureLimits> &RecoveryLimits;
    QString &CommandLineFile;
    int &PointStyle;
    QColor &ColorDialogColor;
    int &CursorStyle;
    bool &ShowTips;
    int &TipNumber;
    QString &SaveDialogFilter;
    QString &ImageSaveFilter;
    Magnifier *&Magnifier1;
    PrecisionAids *&Precision;
    QAction *&OptionsChartAxes;
    QAction *&EditCopyList1;
    QLabel *&ChartValuePanel;
    QAction *&ViewCalibrationGrid;
    QAction *&OptionsUncertainty;
    QAction *&OptionsSnapToCentre;
    ChartAxesDialog *&ChartAxesForm;
    QAction *&ViewShowReferences1;
    QAction *&EditNewSeries1;
    QAction *&EditRenameSeries1;
    QAction *&EditDeleteSeries1;
    QAction *&EditSelectSeries1;
    QAction *&EditMovePoints1;
    QComboBox *&SeriesBox1;
    StatusLine *&StatusLine1;
    std::array<PanelLabel *, size_t(StatusPanel::Count)> &StatusPanels;
    int32_t &PointColor;
};

// The parts of form f: ui(f).EditUndo1->trigger().
inline TForm1Access ui(TForm1 &f)
{
    return TForm1Access(f);
}
