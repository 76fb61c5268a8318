#include "Shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace qln {

namespace {
// Long enough for the opener to find out that nothing can open the file, short enough not to be noticed.
constexpr int kOpenerWaitMs = 2000;
} // namespace

void Shell::openUrl(const QUrl &url, QObject *context, Done done)
{
    // Told once, and only while whoever asked is still there.
    struct Answer
    {
        QPointer<QObject> context;
        bool hasContext = false;
        Done done;
        bool given = false;
        void operator()(bool opened)
        {
            if (given)
                return;
            given = true;
            if (done && (!hasContext || context))
                done(opened);
        }
    };
    const auto answer = std::make_shared<Answer>();
    answer->context = context;
    answer->hasContext = context != nullptr;
    answer->done = std::move(done);

    // Qt's own hand-over reports success as soon as xdg-open starts, even when it then fails.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        (*answer)(QDesktopServices::openUrl(url));
        return;
    }
    // The URL is one argument of the opener itself; no shell reads it.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({ url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded) });
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            (*answer)(false);
            process->deleteLater();
        }
    });
    QObject::connect(process, &QProcess::finished, process, [process, answer](int code, QProcess::ExitStatus status) {
        (*answer)(status == QProcess::NormalExit && code == 0);
        process->deleteLater();
    });
    // Some openers stay until the viewer they started closes: that viewer has the file.
    QTimer::singleShot(kOpenerWaitMs, process, [answer] { (*answer)(true); });
    process->start();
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
