#include "io/SafeSaveFile.h"

#include "Logging.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qln {

namespace {

// Old bytes kept for putting back after a failed write in place; a larger file is still written in
// place, without that safety net.
constexpr qint64 kMaxKeptBytes = qint64(256) << 20;

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Asked for this process's effective identity, which is what opening a file is checked against.
bool writable(const QString &path)
{
#ifdef Q_OS_UNIX
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
#else
    return QFileInfo(path).isWritable();
#endif
}

// Why an existing file cannot be written, in the system's words ("Read-only file system",
// "Permission denied"), where Qt would say "Existing file ... is not writable" for every reason.
QString notWritableReason(const QString &path)
{
#ifdef Q_OS_UNIX
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) != 0)
        return systemReason(errno);
#else
    Q_UNUSED(path);
#endif
    return QString();
}

} // namespace

SafeSaveFile::SafeSaveFile(const QString &path)
    : m_path(path)
{
}

SafeSaveFile::~SafeSaveFile()
{
    cancel();
}

bool SafeSaveFile::open()
{
    const OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
#ifdef Q_OS_UNIX
    struct stat old
    {
    };
    if (::stat(QFile::encodeName(m_path).constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        m_oldMode = old.st_mode & 07777;
        m_oldOwner = old.st_uid;
        m_oldGroup = old.st_gid;
        m_replaces = true;
    }
#endif
    m_file = std::make_unique<QSaveFile>(m_path);
    m_file->setDirectWriteFallback(false);
    if (m_file->open(mode))
        return QIODevice::open(mode);
    const QFileInfo info(m_path);
    QString firstReason = info.isFile() ? notWritableReason(m_path) : QString();
    if (firstReason.isEmpty())
        firstReason = m_file->errorString();
    m_file.reset();

    if (info.isFile() && writable(m_path) && !writable(info.absolutePath())) {
        QFile old(m_path);
        if (old.size() <= kMaxKeptBytes && old.open(QIODevice::ReadOnly)) {
            m_oldBytes = old.readAll();
            m_haveOldBytes = old.error() == QFileDevice::NoError && m_oldBytes.size() == old.size();
            if (!m_haveOldBytes)
                m_oldBytes.clear();
        }
        m_file = std::make_unique<QSaveFile>(m_path);
        m_file->setDirectWriteFallback(true);
        if (m_file->open(mode)) {
            m_inPlace = true;
            return QIODevice::open(mode);
        }
        fail(m_file->errorString());
        m_file.reset();
        m_done = true;
        return false;
    }
    fail(firstReason);
    m_done = true;
    return false;
}

qint64 SafeSaveFile::writeData(const char *data, qint64 len)
{
    if (failed() || !m_file || m_done)
        return -1;
    qint64 done = 0;
    while (done < len) {
        // A short count comes without an error; writing the rest at once gives the system's reason.
        errno = 0;
        const qint64 n = m_file->write(data + done, len - done);
        if (n <= 0) {
            const int code = errno;
            QString why = m_file->error() != QFileDevice::NoError ? m_file->errorString() : QString();
            // Qt's own words for no reason, in English or in the user's language.
            if (why.isEmpty() || why == QLatin1String("Unknown error") || why == QFile().errorString())
                why = code != 0
                    ? systemReason(code)
                    : QCoreApplication::translate("qln::SafeSaveFile", "the file system took no more bytes");
            fail(why);
            return -1;
        }
        done += n;
    }
    return len;
}

bool SafeSaveFile::commit()
{
    if (m_done)
        return !failed();
    if (!m_file) {
        if (!failed())
            fail(QCoreApplication::translate("qln::SafeSaveFile", "the file was not open"));
        m_done = true;
        return false;
    }
    if (!failed() && !m_file->flush())
        fail(m_file->errorString());
#ifdef Q_OS_UNIX
    // Some file systems report a failed write only when the data reaches the disk.
    if (!failed() && ::fsync(m_file->handle()) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
        fail(systemReason(errno));
#endif
    if (failed()) {
        cancel();
        return false;
    }
#ifdef Q_OS_UNIX
    // The new file takes the old one's place with its mode (a read-only list stays read-only) and, where
    // the system allows, its owner; a new file gets the usual mode.
    if (m_replaces && !m_inPlace) {
        const int fd = m_file->handle();
        if (::fchown(fd, m_oldOwner, m_oldGroup) != 0)
            (void)::fchown(fd, uid_t(-1), m_oldGroup);
        if (::fchmod(fd, m_oldMode) != 0)
            fail(systemReason(errno));
    }
    if (failed()) {
        cancel();
        return false;
    }
#endif
    m_done = true;
    const bool ok = m_file->commit();
    if (!ok)
        fail(m_file->errorString().isEmpty()
                ? QCoreApplication::translate("qln::SafeSaveFile", "the new file could not replace the old one")
                : m_file->errorString());
    m_file.reset();
    QIODevice::close();
    if (!ok && m_inPlace)
        putOldBytesBack();
    if (ok)
        qCInfo(lcSave).noquote() << "saved" << m_path << (m_inPlace ? "in place" : "through a temporary file");
    else
        qCInfo(lcSave).noquote() << "not saved" << m_path << ":" << m_error;
    return ok;
}

void SafeSaveFile::cancel()
{
    if (m_done)
        return;
    m_done = true;
    if (m_file) {
        if (m_inPlace) {
            // Dropping a file opened in place would delete it: close it properly, then restore it.
            m_file->commit();
            m_file.reset();
            putOldBytesBack();
        } else {
            m_file->cancelWriting();
            m_file->commit(); // removes the temporary file
            m_file.reset();
        }
    }
    if (!failed())
        m_error = QCoreApplication::translate("qln::SafeSaveFile", "the save was cancelled");
    qCInfo(lcSave).noquote() << "not saved" << m_path << ":" << m_error;
    QIODevice::close();
}

void SafeSaveFile::fail(const QString &reason)
{
    if (m_error.isEmpty())
        m_error = reason.isEmpty() ? QCoreApplication::translate("qln::SafeSaveFile", "the file could not be written")
                                   : reason;
}

void SafeSaveFile::putOldBytesBack()
{
    if (!m_haveOldBytes) {
        m_error += QCoreApplication::translate(
            "qln::SafeSaveFile", "; the file was written in place and its old contents are lost");
        return;
    }
    QFile file(m_path);
    bool back = file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    qint64 done = 0;
    while (back && done < m_oldBytes.size()) {
        const qint64 n = file.write(m_oldBytes.constData() + done, m_oldBytes.size() - done);
        back = n > 0;
        done += std::max<qint64>(n, 0);
    }
    back = back && file.flush();
#ifdef Q_OS_UNIX
    back = back && (::fsync(file.handle()) == 0 || errno == EINVAL);
#endif
    file.close();
    if (!back)
        m_error += QCoreApplication::translate(
            "qln::SafeSaveFile", "; the file was written in place and its old contents could not be put back");
}

QString saveFileSafely(const QString &path, const QByteArray &bytes)
{
    SafeSaveFile file(path);
    if (!file.open())
        return file.error();
    file.write(bytes);
    if (!file.commit())
        return file.error();
    return QString();
}

} // namespace qln
