#pragma once
#include <QDialog>

class QCheckBox;
class QFrame;
class QPlainTextEdit;
class QPushButton;
// The startup tips window: one tip at a time from a fixed cycle of TipCount, the next one named by
// TipNumber, which the settings file keeps so the cycle carries on over restarts.
class TStartupTipsForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int TipCount = 25;

    explicit TStartupTipsForm(QWidget *parent = nullptr);

    QFrame *Panel1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr; // tip 1, always
    QPlainTextEdit *Memo2 = nullptr; // every other tip
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *NextTipButton = nullptr;
    QPushButton *CloseButton = nullptr;
    QPushButton *HelpButton = nullptr;
    int TipNumber = 1; // the tip shown next

    // The lines of tip number (1 to TipCount), as the text boxes show them.
    static QStringList tipLines(int number);

    void FormCreate();
    void FormShow();
    void NextTipButtonClick();
    void CloseButtonClick();
    void HelpButtonClick();
    void CheckBox1Click();
    // Acts on a typed character: Enter, Esc, Space and C close, H opens help, N shows the next tip.
    // Returns whether the character was one of those.
    bool CheckKeyPress(QChar key);
    // Shows tip TipNumber (1 for a number out of range) and moves TipNumber on by one.
    void ShowTip();

signals:
    // The check box "do not show" was clicked: show says whether the tips open at start.
    void startupTipsChanged(bool show);
    // The Help button; whoever owns the help window shows it modally.
    void helpRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
