#pragma once
// Drives the real main window offscreen: the six windows as the program makes them, a private
// settings file, and scripted answers for every dialog.
#include "AppWindows.h"
#include "TForm1Access.h"
#include "UserDialogs.h"
#include "unit1.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace qln::test {

// Answers dialogs from queues; an unexpected dialog fails the test through `unexpected`.
class ScriptedDialogs : public UserDialogs
{
public:
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<QString> openPaths;
    std::deque<QString> savePaths;
    std::deque<QString> saveFilters; // the filter the user picks, empty: keep the offered one
    std::deque<QColor> colors;
    std::deque<bool> printerAnswers;
    std::function<void(QPrinter &)> onPrinter; // lets a test point the printer at a PDF file
    std::deque<std::optional<QString>> passwords; // nullopt: the user cancels
    QStringList passwordPrompts;
    std::function<void(const QString &)> onInform; // sees the window as it is when a message is shown
    QStringList asked; // texts of the questions and messages shown, in order
    QStringList informed;
    QStringList saveTitles;
    QStringList lastOpenFilters;
    QString lastOpenDir;
    QStringList lastSaveFilters;
    std::vector<QStringList> saveFilterLists; // the filters of every save dialog, in order
    QStringList proposedFilters; // the filter each save dialog opened on, in order
    int unexpected = 0;

    QMessageBox::StandardButton ask(QWidget *, const QString &title, const QString &text, QMessageBox::StandardButtons,
        QMessageBox::StandardButton) override;
    void inform(QWidget *, QMessageBox::Icon, const QString &title, const QString &text) override;
    QString openPicture(QWidget *, const QString &startDir, const QStringList &filters) override;
    QString saveFile(QWidget *, const QString &title, const QString &startPath, const QStringList &filters,
        QString *selectedFilter, const QString &defaultSuffix) override;
    QColor pickColor(QWidget *, const QColor &initial) override;
    bool choosePrinter(QWidget *, QPrinter &printer, const QString &title) override;
    bool askPassword(QWidget *, const QString &title, const QString &text, QString *password) override;
    // Each name asked for takes the next of names ("" cancels); the dialog's title and proposal are kept.
    std::deque<QString> names;
    QStringList nameTitles;
    QStringList proposedNames;
    QString askName(QWidget *, const QString &title, const QString &label, const QString &proposed,
        const std::function<bool(const QString &)> &usable) override;
    // The project save dialog takes the next of savePaths; embedAnswers ticks or clears its box (empty:
    // left as offered). What it proposed is kept.
    std::deque<bool> embedAnswers;
    QStringList projectStarts;
    std::vector<bool> embedOffered;
    QString saveProject(QWidget *, const QString &title, const QString &startPath, bool *embed) override;
    // Each choice box takes the next of choices (-1: closed); its text and buttons are kept.
    std::deque<int> choices;
    QStringList choiceTexts;
    std::vector<QStringList> choiceButtons;
    int choose(QWidget *, const QString &title, const QString &text, const QStringList &buttons) override;
};

class FormHarness
{
public:
    // iniText is written to the private settings file first; tips are off unless it says otherwise.
    // commandLine: the program's arguments after its name, taken as the program takes them.
    // stateHome: the XDG state folder the window keeps its recovery files in; empty: one of its own.
    // beforeStart queues answers for what the start-up asks (a recovery file's question).
    explicit FormHarness(const QString &iniText = QStringLiteral("[SETTINGS]\nSTARTUP TIPS=0\n"),
        const QStringList &commandLine = {}, const QString &stateHome = QString(),
        const std::function<void(ScriptedDialogs &)> &beforeStart = {});
    ~FormHarness();

    TForm1 &form() { return *windows->form; }
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    QString iniPath() const;
    std::unique_ptr<AppWindows> windows;
    // Whether About, Set Scale, Help or the tips existed before the main window had painted.
    bool otherWindowsBeforeFirstPaint = true;

    // Mouse press on the picture view at a view position, through Qt's event path.
    void click(int viewX, int viewY, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void move(int viewX, int viewY);
    // Opens a file as the user would through File, Open..., and waits for the picture to decode.
    bool open(const QString &path);
    // Puts picture on the clipboard and pastes it as the user would through Edit, Paste, letting any
    // unsaved points go; waits for the picture to decode.
    bool paste(const QImage &picture);
    // Lets the event loop run until the window's work on other threads is done (an open, a paste, a copy).
    void waitIdle(int timeoutMs = 30000);
    // Picks percent from the toolbar's zoom list, as the user does.
    void pickZoom(double percent);
    QString gridText(int row, int column) const;
};

// Lets the event loop run until form's work on other threads is done, as a user waits for it.
void waitIdle(TForm1 &form, int timeoutMs = 30000);

// A picture with a recognisable pattern, so that any restored pixel can be checked exactly.
QImage patternPicture(int width, int height);
// Writes picture as a 24-bit BMP through Qt (an independent writer) and returns its path.
QString writeBmp(const QImage &picture, const QString &dir, const QString &name);

} // namespace qln::test
