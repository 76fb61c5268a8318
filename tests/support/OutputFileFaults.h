#pragma once
// Real file-system failures for the writers: a folder nobody may write into, and a size limit that
// makes a write fail part-way through the file.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace qln::test {

// Makes folder read-only for this process. Root ignores permission bits, so as root the process also
// takes the identity of "nobody" until the guard ends.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &folder)
        : m_folder(folder)
    {
        QFile::setPermissions(folder,
            QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                | QFileDevice::ReadOther | QFileDevice::ExeOther);
        if (geteuid() == 0)
            m_droppedRoot = seteuid(65534) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (m_droppedRoot)
            (void)seteuid(0);
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

private:
    QString m_folder;
    bool m_droppedRoot = false;
};

// Files of this process cannot grow beyond limitBytes while the guard lives; a write past it fails
// with EFBIG instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limitBytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lim = m_old;
        lim.rlim_cur = limitBytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

// A small file system of its own (tmpfs, mounted for the test and taken down after it), filled up with dd
// so that writes fail as they do on a full disk: some bytes taken, then "No space left on device".
// Mounting needs root; where it is impossible, unavailable() says why and the test should skip.
class FullFileSystem
{
public:
    explicit FullFileSystem(qint64 sizeBytes = qint64(1) << 20)
    {
        if (!m_dir.isValid()) {
            m_why = QStringLiteral("no temporary folder");
            return;
        }
        const QByteArray where = QFile::encodeName(m_dir.path());
        const QByteArray options = "size=" + QByteArray::number(sizeBytes) + ",mode=0755";
        if (::mount("qln-test", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0)
            m_why = QStringLiteral("cannot mount a tmpfs here (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        else
            m_mounted = true;
    }
    ~FullFileSystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;

    QString unavailable() const { return m_why; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Fills the file system with one file written by dd until it refuses, leaving roomBytes (rounded to
    // whole 4 KiB pages) free. Returns the bytes left free.
    qint64 fill(qint64 roomBytes)
    {
        const QString room = filePath(QStringLiteral(".room"));
        if (roomBytes > 0)
            dd(room, QStringLiteral("count=%1").arg((roomBytes + 4095) / 4096));
        dd(filePath(QStringLiteral("filler")), QString());
        QFile::remove(room);
        return freeBytes();
    }
    // Makes the file system roomy again.
    void empty() { QFile::remove(filePath(QStringLiteral("filler"))); }
    // Mounts it again read-only, as a write-protected stick or a read-only share is; false with the
    // reason in unavailable() when that is refused.
    bool remountReadOnly()
    {
        if (::mount("qln-test", QFile::encodeName(path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0)
            return true;
        m_why = QStringLiteral("cannot mount read-only (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }

    qint64 freeBytes() const
    {
        struct statvfs st
        {
        };
        if (::statvfs(QFile::encodeName(path()).constData(), &st) != 0)
            return -1;
        return qint64(st.f_bavail) * qint64(st.f_frsize);
    }

private:
    static void dd(const QString &to, const QString &count)
    {
        QStringList args = { QStringLiteral("if=/dev/zero"), QStringLiteral("of=") + to, QStringLiteral("bs=4096"),
            QStringLiteral("status=none") };
        if (!count.isEmpty())
            args << count;
        // Without a count it ends on the full disk, failing, as it should.
        QProcess dd;
        dd.setStandardErrorFile(QProcess::nullDevice());
        dd.start(QStringLiteral("dd"), args);
        dd.waitForFinished(60000);
    }

    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

} // namespace qln::test
