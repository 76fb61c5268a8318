#pragma once
#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;
class QWidget;

namespace qln {

// Every modal question and common dialog the windows show goes through here, so a test can answer
// them while the real window and handlers run. The default implementation shows Qt's dialogs.
class UserDialogs
{
public:
    virtual ~UserDialogs() = default;

    // A question box; returns the button pressed (Cancel or Escape when closed otherwise).
    virtual QMessageBox::StandardButton ask(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton);
    // An error or information box with an OK button.
    virtual void inform(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text);

    // Open dialog for a picture; filters are "Caption (*.a *.b)" entries, the first selected.
    // Returns the chosen path or an empty string when cancelled.
    virtual QString openPicture(QWidget *parent, const QString &startDir, const QStringList &filters);

    // Save dialog; selectedFilter carries the chosen filter in and out. Empty result: cancelled.
    virtual QString saveFile(QWidget *parent, const QString &title, const QString &startPath,
        const QStringList &filters, QString *selectedFilter, const QString &defaultSuffix);

    // The project save dialog: the filter "Quillon projects (*.qlnproj)" and an "Embed the picture" box
    // that *embed fills and reads back. Empty result: cancelled.
    virtual QString saveProject(QWidget *parent, const QString &title, const QString &startPath, bool *embed);

    // A question whose answers are buttons of their own (the first is the default); returns the index
    // of the one pressed, -1 when the box was closed otherwise (Escape, the program ending).
    virtual int choose(QWidget *parent, const QString &title, const QString &text, const QStringList &choices);

    // Colour dialog starting on initial; returns an invalid colour when cancelled.
    virtual QColor pickColor(QWidget *parent, const QColor &initial);

    // Print dialog for printer; returns false when cancelled.
    virtual bool choosePrinter(QWidget *parent, QPrinter &printer, const QString &title);

    // Asks for a password, typed unseen; false when cancelled.
    virtual bool askPassword(QWidget *parent, const QString &title, const QString &text, QString *password);

    // Asks for a name, proposing proposed (selected, so typing replaces it); OK (and Enter) only while
    // usable says yes to the text. The empty text when cancelled.
    virtual QString askName(QWidget *parent, const QString &title, const QString &label, const QString &proposed,
        const std::function<bool(const QString &)> &usable);
};

// The dialogs the windows use; tests install their own with setUserDialogs.
UserDialogs &userDialogs();
void setUserDialogs(UserDialogs *dialogs); // nullptr restores the real dialogs

} // namespace qln
