#pragma once
// The scale units dialog: calibrates real units per pixel from two points of known separation.
#include <QDialog>
#include <QLineEdit>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
namespace qln {
class Document;
}

// An edit with its caption label on its left, as one control.
class TLabeledEdit : public QLineEdit
{
    Q_OBJECT
public:
    TLabeledEdit(const QString &caption, QWidget *parent);
    QLabel *EditLabel = nullptr;
    // Places the edit with the label beside it, 3 pixels to its left, centred on it.
    void placeAt(int x, int y, int width, int height);
};

class TSetScaleForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSetScaleForm(QWidget *parent = nullptr);
    // The document whose scale OK applies; without one the dialog only calculates.
    void setDocument(qln::Document *document) { m_document = document; }
    // Filled for a measured distance in pixels and shown (modeless; again while open it only refills it
    // and comes forward); the calculated scales are blanked while no scale was set for the document.
    void showForDistance(long double pixels, bool scaleSet);

signals:
    // The Help button; whoever owns the help window shows it modally.
    void helpRequested();
    // OK was pressed, whether or not it applied a scale: the status line shows the scale in force.
    void okPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Tests reach the controls through SetScaleAccess (SetScaleAccess.h).
    friend class SetScaleAccess;

    TLabeledEdit *LabeledEdit1 = nullptr; // distance in pixels
    TLabeledEdit *LabeledEdit2 = nullptr; // true distance
    QPushButton *CalcScaleButton = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *HelpButton = nullptr;
    QPushButton *ResetButton = nullptr;
    QComboBox *ComboBox1 = nullptr; // unit
    QLabel *Label1 = nullptr; // units per pixel
    QLabel *Label2 = nullptr; // pixels per unit
    QFrame *Bevel1 = nullptr;
    QFrame *Bevel2 = nullptr;

    // What the last successful Calculate or Reset produced; OK applies it while the document's
    // scale-set flag is on. These outlive documents.
    long double PendingScale = 1.0L;
    QString PendingUnit = QStringLiteral("Pixels");
    QString SavedPixelText;

private slots:
    void CalcScaleButtonClick();
    void ResetButtonClick();
    void OKButtonClick();
    void CancelButtonClick();
    void HelpButtonClick();

private:
    // One face and size for every caption that fits its room; buttons as wide as their texts need.
    void fitTexts();
    qln::Document *m_document = nullptr;
};
