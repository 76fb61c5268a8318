#include "CommandLine.h"

#include "BuildInfo.h"
#include "io/SafeSaveFile.h"
#include "project/Project.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace qln {

namespace {

CommandLine::Action optionAction(QStringView arg)
{
    if (arg == u"--help" || arg == u"-h")
        return CommandLine::Action::Help;
    if (arg == u"--version" || arg == u"-v")
        return CommandLine::Action::Version;
    if (arg == u"--export-values")
        return CommandLine::Action::ExportValues;
    if (arg == u"--export-points")
        return CommandLine::Action::ExportPoints;
    return CommandLine::Action::Error;
}

// The options QApplication takes for itself (with one dash or two), so that the command line can be
// read before Qt is started: an unknown option must be answered without a display.
struct QtOption
{
    const char *name;
    bool takesValue;
};
const QtOption kQtOptions[] = { { "platform", true }, { "platformpluginpath", true }, { "platformtheme", true },
    { "plugin", true }, { "qwindowgeometry", true }, { "qwindowicon", true }, { "qwindowtitle", true },
    { "session", true }, { "display", true }, { "geometry", true }, { "title", true }, { "icon", true },
    { "name", true }, { "style", true }, { "stylesheet", true }, { "reverse", false }, { "widgetcount", false },
    { "testability", false }, { "nograb", false }, { "dograb", false }, { "sync", false } };
// Those written as -name=value.
const char *const kQtValueOptions[] = { "style=", "stylesheet=", "qmljsdebugger=", "dialogs=", "fontengine=" };

// How many arguments a Qt option at arg takes up (itself and its value), 0 when it is none of Qt's.
int qtOptionLength(const QString &arg)
{
    QStringView name(arg);
    name = name.mid(name.startsWith(u"--") ? 2 : 1);
    for (const QtOption &o : kQtOptions)
        if (name == QLatin1String(o.name))
            return o.takesValue ? 2 : 1;
    for (const char *prefix : kQtValueOptions)
        if (name.startsWith(QLatin1String(prefix)))
            return 1;
    return 0;
}

// An export takes the project and, optionally, the file to write; nothing else.
CommandLine exportCommand(CommandLine result, const QString &option, const QStringList &rest)
{
    QStringList names;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (const int taken = qtOptionLength(rest[i])) {
            i += taken - 1;
            continue;
        }
        names << rest[i];
    }
    if (names.isEmpty() || names.size() > 2) {
        result.action = CommandLine::Action::Error;
        result.error
            = QCoreApplication::translate("CommandLine", "%1 takes a project and, optionally, the file to write")
                  .arg(option);
        return result;
    }
    result.file = names[0];
    result.output = names.value(1);
    return result;
}

} // namespace

CommandLine parseCommandLine(const QStringList &args)
{
    CommandLine result;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && arg.size() > 1 && arg.startsWith(QLatin1Char('-'))) {
            if (const int taken = qtOptionLength(arg)) {
                i += taken - 1;
                continue;
            }
            result.action = optionAction(arg);
            if (result.action == CommandLine::Action::Error)
                result.error = QCoreApplication::translate("CommandLine", "unknown option %1").arg(arg);
            if (result.action == CommandLine::Action::ExportValues
                || result.action == CommandLine::Action::ExportPoints)
                return exportCommand(result, arg, args.mid(i + 1));
            return result;
        }
        if (result.file.isEmpty())
            result.file = arg;
    }
    return result;
}

CommandLine parseCommandLine(int argc, const char *const *argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QFile::decodeName(argv[i]);
    return parseCommandLine(args);
}

QString usageText()
{
    return QCoreApplication::translate("CommandLine",
        "Usage: qln [FILE...]\n"
        "       qln --help | --version\n"
        "       qln --export-values PROJECT [OUT]\n"
        "       qln --export-points PROJECT [OUT]\n"
        "\n"
        "Quillon, a point digitizer: click points on a picture and record their pixel\n"
        "coordinates. FILE (of several, the first) opens at start as File, Open would.\n"
        "\n"
        "  -h, --help       show this help and exit\n"
        "  -v, --version    show the version and exit\n"
        "  --export-values  write the project's chart values as CSV to OUT (or standard\n"
        "                   output) and exit\n"
        "  --export-points  write the project's pixel coordinates as space-delimited\n"
        "                   text to OUT (or standard output) and exit\n");
}

QString versionText()
{
    return QStringLiteral("Quillon %1\n").arg(QStringLiteral(QLN_VERSION));
}

int runProjectExport(const CommandLine &command, QString *why)
{
    const std::optional<ProjectData> project
        = readProjectFile(command.file, why, systemPictureLimits(), /*withPicture=*/false);
    if (!project)
        return 1;
    QByteArray bytes;
    if (command.action == CommandLine::Action::ExportValues) {
        const std::optional<QByteArray> values = projectValuesCsv(*project, why);
        if (!values)
            return 1;
        bytes = *values;
    } else {
        bytes = projectPointsText(*project);
    }
    if (command.output.isEmpty()) {
        if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size())
            || std::fflush(stdout) != 0) {
            *why = QCoreApplication::translate("CommandLine", "standard output refused the data");
            return 1;
        }
        return 0;
    }
    *why = saveFileSafely(command.output, bytes);
    return why->isEmpty() ? 0 : 1;
}

} // namespace qln
