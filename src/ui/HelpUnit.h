#pragma once
#include <QDialog>

class QPlainTextEdit;

// The built-in help window: the whole user documentation as one word-wrapped text. It closes on any
// typed key, so a reader can dismiss it without reaching for the mouse; keys that type nothing
// (arrows, Page Up, Page Down) still scroll.
class THelpForm : public QDialog
{
    Q_OBJECT
public:
    explicit THelpForm(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1 = nullptr;

    // Re-wraps the text to the window's width (the Help command and the Help buttons ask for it).
    void setWordWrap(bool on);
    // Shows the window modally above whatever is open, also when it is already open without being modal.
    int showModally();
    // Memo1's key rule: true when the key types a character and therefore closes the window.
    bool Memo1KeyPress(const QString &typed, Qt::KeyboardModifiers modifiers);

    // The documentation with the build's contact details filled in.
    static QString helpText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
