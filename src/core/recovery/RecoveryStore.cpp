#include "recovery/RecoveryStore.h"

#include "io/SafeSaveFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

namespace qln {

namespace {

constexpr qint64 kMaxRecoveryBytes = qint64(1) << 31;

QString withSuffix(const QString &recoveryPath, const char *suffix)
{
    QString p = recoveryPath;
    p.chop(int(QStringLiteral(".qlnrecovery").size()));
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
    QFile::remove(pixelsPathOf(path));
    lock.reset();
}

std::vector<RecoveryStore::Orphan> RecoveryStore::orphans() const
{
    std::vector<Orphan> found;
    const QFileInfoList files = QDir(m_folder).entryInfoList(
        { QStringLiteral("recovery-*.qlnrecovery") }, QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo &info : files) {
        if (info.absoluteFilePath() == QFileInfo(m_path).absoluteFilePath() || info.size() > kMaxRecoveryBytes)
            continue;
        Orphan o;
        o.path = info.absoluteFilePath();
        o.lock = makeLock(lockPathOf(o.path));
        // A copy that still runs holds its lock; a gone copy's lock is stale and taken over here.
        if (!o.lock->tryLock(0))
            continue;
        QFile f(o.path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        o.bytes = f.readAll();
        QFile pixels(pixelsPathOf(o.path));
        if (pixels.size() <= kMaxRecoveryBytes && pixels.open(QIODevice::ReadOnly))
            o.pixels = pixels.readAll();
        o.modifiedMs = info.lastModified().toMSecsSinceEpoch();
        found.push_back(std::move(o));
    }
    return found;
}

} // namespace qln
