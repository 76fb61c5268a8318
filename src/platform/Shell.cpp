#include "Shell.h"

#include <QDesktopServices>

namespace qln {

bool Shell::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

namespace {
Shell *g_replacement = nullptr;
}

Shell &shell()
{
    static Shell desktop;
    return g_replacement ? *g_replacement : desktop;
}

void setShell(Shell *replacement)
{
    g_replacement = replacement;
}

} // namespace qln
