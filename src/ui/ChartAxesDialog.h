#pragma once
// The chart axes dialog: takes the last four recorded points as X1, X2, Y1, Y2 (or a position picked on
// the picture for any of them), asks for their values and whether each axis is logarithmic, and hands
// the calibrated axes to its host.
#include "ChartAxes.h"
#include "Points.h"
#include "axesfind/AxesFinder.h"

#include <QDialog>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the dialog needs from the document it calibrates. The window implements it; a test can too.
class ChartAxesHost
{
public:
    virtual ~ChartAxesHost() = default;
    virtual int pointCount() const = 0;
    virtual const qln::TPointData &pointAt(int index) const = 0;
    // The axes applied now, or nullptr.
    virtual const qln::ChartAxes *chartAxes() const = 0;
    // referenceRows: the rows of the recorded points that served as references; they leave the data.
    virtual void applyChartAxes(const qln::ChartAxes &axes, const std::vector<int> &referenceRows) = 0;
    // The picture's height, for the list coordinates of a picked reference.
    virtual int pictureHeight() const = 0;
    // The next click on the picture is to place reference which (0..3) by setPickedReference, and to
    // record nothing; -1: no longer.
    virtual void pickReference(int which) = 0;
    virtual void removeChartAxes() = 0;
    // What Find Axes works on: the picture as it is now (a shared copy), where it came from, and the
    // pointer's last place on it. No picture: nothing to find.
    virtual qln::AxesFindRequest axesFindRequest() const { return {}; }
};

class ChartAxesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ChartAxesDialog(ChartAxesHost &host, QWidget *parent = nullptr);

    // Shows the dialog without making it modal, filled from the host; opening it again while it is open
    // only fills it again and brings it forward.
    void showDialog();
    // Takes the last points again; the host calls it whenever a point is recorded or undone.
    void refresh();
    // The host's answer to pickReference: the picture pixel clicked for reference which.
    void setPickedReference(int which, QPointF pixel);

    QLabel *InstructionLabel = nullptr; // what to record first, or which points are taken
    std::array<QLabel *, 4> PixelLabels {}; // X1, X2, Y1, Y2: the points' list coordinates
    std::array<QPushButton *, 4> PickButtons {}; // the next click on the picture sets that reference
    std::array<QLineEdit *, 4> ValueEdits {};
    QCheckBox *LogXCheck = nullptr;
    QCheckBox *LogYCheck = nullptr;
    QLabel *ReasonLabel = nullptr; // why OK refused the points or values
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *RemoveButton = nullptr;
    QPushButton *FindAxesButton = nullptr; // finds the axes and fills the references; again: stops
    QLabel *FindLabel = nullptr; // what Find Axes did

    void OKButtonClick();
    void CancelButtonClick();
    void RemoveButtonClick();
    void PickButtonClick(int which);
    void FindAxesButtonClick();
    bool findingAxes() const { return m_findCancel != nullptr; }

protected:
    void hideEvent(QHideEvent *event) override;

private:
    int unpickedCount() const;
    // The row of the recorded point each reference is, -1 for a picked one.
    std::array<int, 4> referenceRows() const;
    void stopPicking();
    void stopFinding();
    void findAxesDone(const qln::AxesFindResult &result);

    ChartAxesHost &m_host;
    std::array<std::optional<QPointF>, 4> m_picked {};
    int m_picking = -1;
    // Set while Find Axes runs; the work polls it.
    std::shared_ptr<std::atomic<bool>> m_findCancel;
};
