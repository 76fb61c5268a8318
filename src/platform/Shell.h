#pragma once
#include <QUrl>

#include <functional>

class QObject;

namespace qln {

// Hands files and addresses to the desktop's default handler (the help viewer, the mail program, the
// browser). Tests install their own handler to see what would have been opened without launching anything.
class Shell
{
public:
    using Done = std::function<void(bool opened)>;

    virtual ~Shell() = default;
    // Hands a "file:", "mailto:" or web URL to the desktop's handler for it and returns at once; nothing
    // waits for the handler. done, when given, hears later on the GUI thread (and only while context
    // lives) whether something took it: the desktop's opener (xdg-open) runs as a process of its own, an
    // exit with a failure status within a short while means nothing opened, and one still running then
    // has handed the URL over.
    virtual void openUrl(const QUrl &url, QObject *context = nullptr, Done done = {});
};

Shell &shell();
void setShell(Shell *replacement); // nullptr restores the desktop's handler

} // namespace qln
