#pragma once
// What the command line asks for. No arguments is a plain start; a file opens at start as File Open
// would (of several, the first); --help, --version and the project exports (--export-values,
// --export-points) are answered without opening a window.
#include <QString>
#include <QStringList>

namespace qln {

struct CommandLine
{
    enum class Action { Run, Help, Version, ExportValues, ExportPoints, Error };
    Action action = Action::Run;
    QString file; // Run: the picture to open, empty for none; the exports: the project
    QString output; // the exports: the file to write, empty for standard output
    QString error; // Error: what was wrong
};

// args without the program's own name. Qt's own options (-platform, -style and the like) are skipped,
// so the arguments can be read before Qt is started, without a display.
CommandLine parseCommandLine(const QStringList &args);
// The same on main's arguments.
CommandLine parseCommandLine(int argc, const char *const *argv);
QString usageText();
QString versionText();
// Runs an export action: 0 when written, 1 with the one-line reason in *why.
int runProjectExport(const CommandLine &command, QString *why);

} // namespace qln
