#include "Modules.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>

namespace qln {

namespace {

QString programFolder()
{
    // Read from the kernel, so it needs no application object and follows no symbolic link of the caller's.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

} // namespace

QString moduleFolder()
{
    static const QString folder = [] {
        const QString here = programFolder();
        // A program built here (the application, its tests, the benchmark) finds the modules of its own
        // build; an installed one looks only under its own prefix.
        const QString build = QStringLiteral(QLN_BUILD_MODULE_DIR);
        const QString buildRoot = QStringLiteral(QLN_BUILD_ROOT);
        if (here == buildRoot || here.startsWith(buildRoot + QLatin1Char('/')))
            return build;
        return QDir::cleanPath(here + QLatin1Char('/') + QStringLiteral(QLN_MODULE_RELDIR));
    }();
    return folder;
}

QFunctionPointer moduleEntry(const char *module, const char *symbol, QString *error)
{
    static QMutex mutex;
    // Never destroyed, like the modules themselves: the sound thread may still reach for one at exit.
    static auto *loaded = new QHash<QString, QLibrary *>;
    const QMutexLocker lock(&mutex);
    const QString name = QString::fromLatin1(module);
    QLibrary *lib = loaded->value(name);
    if (!lib) {
        const QString path = moduleFolder() + QLatin1Char('/') + name + QStringLiteral(".so");
        // Never unloaded: the objects a module made live as long as the program.
        auto *candidate = new QLibrary(path);
        if (!candidate->load()) {
            if (error)
                *error = candidate->errorString();
            delete candidate;
            return nullptr;
        }
        lib = candidate;
        loaded->insert(name, lib);
    }
    const QFunctionPointer entry = lib->resolve(symbol);
    if (!entry && error)
        *error = lib->errorString();
    return entry;
}

} // namespace qln
