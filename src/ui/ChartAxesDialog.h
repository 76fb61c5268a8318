#pragma once
// The chart axes dialog: takes the last four recorded points as X1, X2, Y1, Y2, asks for their values
// and whether each axis is logarithmic, and hands the calibrated axes to its host.
#include "ChartAxes.h"
#include "Points.h"

#include <QDialog>

#include <array>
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
    virtual void removeChartAxes() = 0;
};

class ChartAxesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ChartAxesDialog(ChartAxesHost &host, QWidget *parent = nullptr);

    // Shows the dialog without making it modal, filled from the host; opening it again while it is open
    // only fills it again and brings it forward.
    void showDialog();
    // Takes the last four points again; the host calls it whenever a point is recorded or undone.
    void refresh();

    QLabel *InstructionLabel = nullptr; // what to record first, or which points are taken
    std::array<QLabel *, 4> PixelLabels {}; // X1, X2, Y1, Y2: the points' list coordinates
    std::array<QLineEdit *, 4> ValueEdits {};
    QCheckBox *LogXCheck = nullptr;
    QCheckBox *LogYCheck = nullptr;
    QLabel *ReasonLabel = nullptr; // why OK refused the points or values
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *RemoveButton = nullptr;

    void OKButtonClick();
    void CancelButtonClick();
    void RemoveButtonClick();

private:
    ChartAxesHost &m_host;
};
