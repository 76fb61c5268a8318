#include "recovery/RecoveryStore.h"

#include "Logging.h"
#include "io/SafeSaveFile.h"
#include "recovery/Recovery.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace qln {

namespace {

// A lock file holds a process id, an application name and a host name: QLockFile reads it by lines, so
// anything larger or stranger is left alone before it gets there.
constexpr qint64 kMaxLockBytes = 4096;
const QLatin1String kRecoverySuffix(".qlnrecovery");
const QLatin1String kPixelsSuffix(".qlnpixels");
const QLatin1String kLockSuffix(".lock");

QString withSuffix(const QString &recoveryPath, const char *suffix)
{
    QString p = recoveryPath;
    p.chop(kRecoverySuffix.size());
    return p + QLatin1String(suffix);
}

QString lockPathOf(const QString &recoveryPath)
{
    return withSuffix(recoveryPath, ".lock");
}

QString pixelsPathOf(const QString &recoveryPath)
{
    return withSuffix(recoveryPath, ".qlnpixels");
}

std::unique_ptr<QLockFile> makeLock(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path);
    // A lock is stale only when its copy is gone: a copy may run for days.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

RecoveryStore::RecoveryStore(const QString &folder)
    : m_folder(folder.isEmpty() ? defaultFolder() : folder)
{
    const QString id = QStringLiteral("%1-%2")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    m_path = QDir(m_folder).filePath(QStringLiteral("recovery-%1.qlnrecovery").arg(id));
}

RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::defaultFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/quillon");
}

QString RecoveryStore::pixelsPath() const
{
    return pixelsPathOf(m_path);
}

QString RecoveryStore::write(const QByteArray &bytes, const QByteArray &pixels)
{
    if (!QDir().mkpath(m_folder))
        return QCoreApplication::translate("qln::RecoveryStore", "the folder %1 could not be made")
            .arg(QDir::toNativeSeparators(m_folder));
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!m_lock) {
        m_lock = makeLock(lockPathOf(m_path));
        if (!m_lock->tryLock(0)) {
            m_lock.reset();
            return QCoreApplication::translate("qln::RecoveryStore", "the lock file could not be made");
        }
    }
    if (!pixels.isEmpty()) {
        const QString error = saveFileSafely(pixelsPath(), pixels);
        if (!error.isEmpty())
            return error;
    }
    return saveFileSafely(m_path, bytes);
}

void RecoveryStore::remove()
{
    QFile::remove(m_path);
    QFile::remove(pixelsPath());
    m_lock.reset(); // unlocks, removing the lock file
}

bool RecoveryStore::exists() const
{
    return QFileInfo::exists(m_path);
}

void RecoveryStore::Orphan::discard()
{
    QFile::remove(path);
    if (!pixelsPath.isEmpty())
        QFile::remove(pixelsPath);
    lock.reset();
}

QString RecoveryStore::Orphan::moveToDamaged()
{
    const QFileInfo info(path);
    const QString folder = info.dir().filePath(QStringLiteral("damaged"));
    struct stat st
    {
    };
    const QByteArray nativeFolder = QFile::encodeName(folder);
    if (::lstat(nativeFolder.constData(), &st) != 0 && ::mkdir(nativeFolder.constData(), 0700) != 0)
        return QString();
    if (::lstat(nativeFolder.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QString(); // something else under that name: left as it is
    // The names carry a process id and a random part, so a clash is rare; a number sorts it out.
    QString base = info.completeBaseName();
    QString target = QDir(folder).filePath(base + kRecoverySuffix);
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n) {
        base = info.completeBaseName() + QStringLiteral("-%1").arg(n);
        target = QDir(folder).filePath(base + kRecoverySuffix);
    }
    if (!QFile::rename(path, target))
        return QString();
    if (!pixelsPath.isEmpty() && QFile::rename(pixelsPath, QDir(folder).filePath(base + kPixelsSuffix)))
        pixelsPath = QDir(folder).filePath(base + kPixelsSuffix);
    path = target;
    lock.reset();
    return target;
}

RecoveryStore::Scan RecoveryStore::scan() const
{
    Scan found;
    // Every entry, pipes and devices included, so that none goes unreported; stat never waits on them.
    const QFileInfoList entries = QDir(m_folder).entryInfoList({ QStringLiteral("recovery-*") },
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Time);
    const QString own = QFileInfo(m_path).completeBaseName();
    const auto ours = [](const QString &name) {
        return name.endsWith(kRecoverySuffix) || name.endsWith(kPixelsSuffix) || name.endsWith(kLockSuffix);
    };
    // Lock files are made by QLockFile, never links, and are small.
    const auto lockUsable = [](const QString &lockPath) {
        struct stat st
        {
        };
        if (::lstat(QFile::encodeName(lockPath).constData(), &st) != 0)
            return errno == ENOENT;
        return S_ISREG(st.st_mode) && st.st_size <= kMaxLockBytes;
    };
    QSet<QString> unusable;
    for (const QFileInfo &info : entries) {
        const QString name = info.fileName();
        if (!ours(name) || info.completeBaseName() == own)
            continue;
        const QString p = info.absoluteFilePath();
        const PathKind kind = pathKind(p);
        if (kind != PathKind::File || (name.endsWith(kLockSuffix) && !lockUsable(p))) {
            found.setAside.push_back({ p, kind == PathKind::File ? PathKind::Unknown : kind });
            unusable.insert(p);
        }
    }
    for (const QFileInfo &info : entries) {
        const QString p = info.absoluteFilePath();
        if (!info.fileName().endsWith(kRecoverySuffix) || info.completeBaseName() == own || unusable.contains(p))
            continue;
        const QString lockPath = lockPathOf(p);
        if (unusable.contains(lockPath))
            continue; // without a lock this start cannot know the file is its own to take
        Orphan o;
        o.path = p;
        o.lock = makeLock(lockPath);
        // A copy that still runs holds its lock; a gone copy's lock is stale and taken over here.
        if (!o.lock->tryLock(0))
            continue;
        QString error;
        std::optional<QByteArray> bytes = readRegularFile(p, maxRecoveryFileBytes(), &error);
        if (!bytes && pathKind(p) != PathKind::File) {
            found.setAside.push_back({ p, pathKind(p) }); // replaced since the listing
            continue;
        }
        o.bytes = bytes.value_or(QByteArray());
        const QString pixels = pixelsPathOf(p);
        if (pathKind(pixels) == PathKind::File && !unusable.contains(pixels))
            o.pixelsPath = pixels;
        o.modifiedMs = info.lastModified().toMSecsSinceEpoch();
        found.orphans.push_back(std::move(o));
    }
    qCInfo(lcRecovery).noquote() << "found" << found.orphans.size() << "recovery files of ended copies and"
                                 << found.setAside.size() << "unusable entries in" << m_folder;
    return found;
}

} // namespace qln
