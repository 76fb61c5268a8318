#include "CommandLine.h"

#include "BuildInfo.h"

#include <cstring>

#include <QCoreApplication>

namespace qln {

namespace {

CommandLine::Action optionAction(QStringView arg)
{
    if (arg == u"--help" || arg == u"-h")
        return CommandLine::Action::Help;
    if (arg == u"--version" || arg == u"-v")
        return CommandLine::Action::Version;
    return CommandLine::Action::Error;
}

} // namespace

CommandLine parseCommandLine(const QStringList &args)
{
    CommandLine result;
    bool optionsEnded = false;
    for (const QString &arg : args) {
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && arg.size() > 1 && arg.startsWith(QLatin1Char('-'))) {
            result.action = optionAction(arg);
            if (result.action == CommandLine::Action::Error)
                result.error = QCoreApplication::translate("CommandLine", "unknown option %1").arg(arg);
            return result;
        }
        if (result.file.isEmpty())
            result.file = arg;
    }
    return result;
}

CommandLine::Action earlyCommandLineAction(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        const CommandLine::Action action = optionAction(QString::fromLocal8Bit(argv[i]));
        if (action != CommandLine::Action::Error)
            return action;
    }
    return CommandLine::Action::Run;
}

QString usageText()
{
    return QCoreApplication::translate("CommandLine",
        "Usage: qln [FILE...]\n"
        "       qln --help | --version\n"
        "\n"
        "Quillon, a point digitizer: click points on a picture and record their pixel\n"
        "coordinates. FILE (of several, the first) opens at start as File, Open would.\n"
        "\n"
        "  -h, --help     show this help and exit\n"
        "  -v, --version  show the version and exit\n");
}

QString versionText()
{
    return QStringLiteral("Quillon %1\n").arg(QStringLiteral(QLN_VERSION));
}

} // namespace qln
