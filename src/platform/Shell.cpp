#include "Shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace qln {

namespace {
// Long enough for the opener to find out that nothing can open the file, short enough not to be noticed.
constexpr int kOpenerWaitMs = 2000;
} // namespace

bool Shell::openUrl(const QUrl &url)
{
    // Qt's own hand-over reports success as soon as xdg-open starts, even when it then fails.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    // The URL is one argument of the opener itself; no shell reads it.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({ url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded) });
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted(kOpenerWaitMs)) {
        delete process;
        return false;
    }
    if (process->waitForFinished(kOpenerWaitMs)) {
        const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        process->deleteLater();
        return ok;
    }
    // Some openers stay until the viewer they started closes: that viewer has the file.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return true;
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
