#include "SettingsLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qln {

namespace {

QString besideProgram(const QFileInfo &exe)
{
    return exe.path() + QLatin1Char('/') + exe.completeBaseName() + QStringLiteral(".INI");
}

QString canonicalFolder(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

} // namespace

bool runsInstalled(const QString &exePath)
{
    const QString binDir = QStringLiteral(QLN_INSTALL_BINDIR);
    const QString exeDir = canonicalFolder(QFileInfo(exePath).path());
    QString prefix;
    if (QDir::isAbsolutePath(binDir)) {
        if (canonicalFolder(binDir) != exeDir)
            return false;
        prefix = QStringLiteral(QLN_INSTALL_PREFIX);
    } else {
        const QString tail = QLatin1Char('/') + QDir::cleanPath(binDir);
        if (!exeDir.endsWith(tail))
            return false;
        prefix = exeDir.left(exeDir.size() - tail.size());
        if (prefix.isEmpty())
            prefix = QStringLiteral("/");
    }
    // The installation wrote the prefix it installed to; a copy of the program elsewhere, or a tree
    // that merely looks like one, has no such record naming its own place.
    QFile record(
        prefix + QLatin1Char('/') + QStringLiteral(QLN_INSTALL_DATADIR) + QStringLiteral("/quillon/install-prefix"));
    if (!record.open(QIODevice::ReadOnly))
        return false;
    const QString recorded = QString::fromUtf8(record.readLine(4096)).trimmed();
    return !recorded.isEmpty() && canonicalFolder(recorded) == canonicalFolder(prefix);
}

QString userSettingsFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Relative values are to be ignored, as the base-directory rules say.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/quillon");
}

SettingsLocation settingsLocation(const QString &exePath)
{
    const QFileInfo exe(exePath);
    if (!runsInstalled(exePath))
        return { besideProgram(exe), QString() };
    const QString shipped = besideProgram(exe);
    return { userSettingsFolder() + QStringLiteral("/qln.INI"), QFileInfo::exists(shipped) ? shipped : QString() };
}

} // namespace qln
