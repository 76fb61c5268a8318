#pragma once
#include <QUrl>

namespace qln {

// Hands files and addresses to the desktop's default handler (the help viewer, the mail program, the
// browser). The program never waits for them and ignores whether they started; tests install their own
// handler to see what would have been opened without launching anything.
class Shell
{
public:
    virtual ~Shell() = default;
    // Opens a "file:", "mailto:" or web URL with the desktop's handler for it; false when none took it.
    virtual bool openUrl(const QUrl &url);
};

Shell &shell();
void setShell(Shell *replacement); // nullptr restores the desktop's handler

} // namespace qln
