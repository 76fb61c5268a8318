#pragma once
#include <QUrl>

namespace qln {

// Hands files and addresses to the desktop's default handler (the help viewer, the mail program, the
// browser). Tests install their own handler to see what would have been opened without launching anything.
class Shell
{
public:
    virtual ~Shell() = default;
    // Opens a "file:", "mailto:" or web URL with the desktop's handler for it; false when none took it.
    // The desktop's opener (xdg-open) runs as a process of its own and is waited for briefly: an exit with a
    // failure status within that time means nothing opened; one still running has handed the URL over.
    virtual bool openUrl(const QUrl &url);
};

Shell &shell();
void setShell(Shell *replacement); // nullptr restores the desktop's handler

} // namespace qln
