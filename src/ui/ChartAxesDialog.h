#pragma once
// The chart axes dialog: calibrates the chart from reference points, which are the last points recorded
// or positions picked on the picture. Three kinds: points on the axes (two to ten per axis, fitted by
// least squares, each reference's residual shown), four points anywhere on the chart in perspective (for
// photographs), or polar (centre, zero ray, angle). Values are numbers, or ISO 8601 dates and times that
// make an axis a time axis. The calibration goes to the host.
#include "Points.h"
#include "axesfind/AxesFinder.h"
#include "calibration/Calibration.h"

#include <QDialog>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

// What the dialog needs from the document it calibrates. The window implements it; a test can too.
class ChartAxesHost
{
public:
    virtual ~ChartAxesHost() = default;
    virtual int pointCount() const = 0;
    virtual const qln::TPointData &pointAt(int index) const = 0;
    // The calibration applied now, or nullptr.
    virtual const qln::Calibration *calibration() const = 0;
    // referenceRows: the rows of the recorded points that served as references; they leave the data.
    virtual void applyCalibration(const qln::Calibration &calibration, const std::vector<int> &referenceRows) = 0;
    // The picture's height, for the list coordinates of a picked reference.
    virtual int pictureHeight() const = 0;
    // The next click on the picture is to place reference which (an index of the dialog's references,
    // in the order shown) by setPickedReference, and to record nothing; -1: no longer.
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
    enum class Kind { Axes, Perspective, Polar };
    // A reference handed over whole: where it lies, its value as the user would type it, and how far
    // off its placement may be.
    struct Reference
    {
        QPointF pixel;
        QString value;
        qln::PlacementSigma sigma;
    };

    explicit ChartAxesDialog(ChartAxesHost &host, QWidget *parent = nullptr);

    // Shows the dialog without making it modal, filled from the host; opening it again while it is open
    // only fills it again and brings it forward.
    void showDialog();
    // Takes the last points again; the host calls it whenever a point is recorded or undone.
    void refresh();
    // The host's answer to pickReference: the picture pixel clicked for reference which, and how far off
    // it may be (a snapped centre's standard error; half a pixel for a plain click).
    void setPickedReference(int which, QPointF pixel, qln::PlacementSigma sigma = {});
    // Fills the references on the axes, each a picked position with its value (2 to 10 on an axis; more
    // are dropped), and shows the axes kind: what a finder of axes and ticks hands over. An empty list
    // leaves that axis as it was.
    void setAxisReferences(const std::vector<Reference> &x, const std::vector<Reference> &y);

    Kind kind() const;
    void setKind(Kind kind);
    // The references on each axis (the larger count where a finder gave the axes different counts).
    int pointsPerAxis() const;
    void setPointsPerAxis(int count);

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
    // One reference point: its widgets (named by id: "X1Value", "P2Value2", "AnglePointResidual") and,
    // when picked, its position.
    struct Row
    {
        QString name;
        QLabel *nameLabel = nullptr;
        QLabel *pixels = nullptr;
        QPushButton *pick = nullptr;
        QLineEdit *value = nullptr;
        QLineEdit *value2 = nullptr; // the four corners' y value
        QLabel *residual = nullptr;
        std::optional<QPointF> picked;
        qln::PlacementSigma sigma;
    };
    struct Built
    {
        std::optional<qln::Calibration> calibration;
        std::vector<int> recorded;
        QString reason;
        QLineEdit *focus = nullptr;
    };

    Row makeRow(QGridLayout *grid, int gridRow, const QString &id, const QString &name, const QString &label,
        bool twoValues, bool residual, QWidget *page);
    // The references of the shown kind, in the order shown and picked.
    std::vector<Row *> activeRows();
    std::vector<const Row *> activeRows() const;
    int unpickedCount() const;
    // The row of the recorded point each active reference is, -1 for a picked one.
    std::vector<int> referenceRows() const;
    QPointF positionOf(const Row &row, int recordedRow) const;
    qln::PlacementSigma sigmaOf(const Row &row, int recordedRow) const;
    Built build() const;
    Built buildAxes() const;
    Built buildPerspective() const;
    Built buildPolar() const;
    void showResiduals();
    void fillFromApplied();
    void stopPicking();
    void stopFinding();
    void findAxesDone(const qln::AxesFindResult &result);
    void kindChanged();
    void countChanged();
    void setCounts(int x, int y);

    ChartAxesHost &m_host;
    QComboBox *m_kindBox = nullptr;
    QLabel *m_countLabel = nullptr;
    QSpinBox *m_countBox = nullptr;
    QWidget *m_axesPage = nullptr, *m_cornersPage = nullptr, *m_polarPage = nullptr;
    // X1 .. X10 at 0 .. 9, Y1 .. Y10 at 10 .. 19.
    std::array<Row, 2 * qln::kMaxAxisReferences> m_axisRows;
    std::array<int, 2> m_counts { 2, 2 };
    std::array<Row, 4> m_cornerRows;
    QCheckBox *m_cornerLogX = nullptr, *m_cornerLogY = nullptr;
    std::array<Row, 3> m_polarRows; // centre, on the zero ray, at a known angle
    QComboBox *m_angleUnit = nullptr;
    QComboBox *m_direction = nullptr;
    QCheckBox *m_logRadius = nullptr;
    int m_picking = -1;
    bool m_filling = false;
    // Set while Find Axes runs; the work polls it.
    std::shared_ptr<std::atomic<bool>> m_findCancel;
};
