#include "RegularFile.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>

namespace qln {

namespace {

QString systemReason(int err)
{
    return QCoreApplication::translate("qln::RegularFile", "The file could not be opened: %1.")
        .arg(QString::fromLocal8Bit(std::strerror(err)));
}

QString notRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return QCoreApplication::translate("qln::RegularFile", "This is a folder, not a file.");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate(
            "qln::RegularFile", "This is a named pipe, not a file: Quillon opens only ordinary files.");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate(
            "qln::RegularFile", "This is a socket, not a file: Quillon opens only ordinary files.");
    return QCoreApplication::translate(
        "qln::RegularFile", "This is a device, not a file: Quillon opens only ordinary files.");
}

} // namespace

int openRegularFileDescriptor(const QString &path, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return -1;
    };
    const QByteArray native = QFile::encodeName(path);
    struct stat st
    {
    };
    if (path.isEmpty() || ::stat(native.constData(), &st) != 0) {
        const int err = path.isEmpty() ? ENOENT : errno;
        if (err == ENOENT || err == ENOTDIR)
            return fail(QCoreApplication::translate("qln::RegularFile", "The file does not exist."));
        return fail(systemReason(err));
    }
    if (!S_ISREG(st.st_mode))
        return fail(notRegular(st.st_mode));
    // Non-blocking, so that a pipe put in the file's place since the check cannot hold the open.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(systemReason(errno));
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(systemReason(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(notRegular(st.st_mode));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool openRegularFile(const QString &path, QFile &file, QString *error)
{
    const int fd = openRegularFileDescriptor(path, error);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = QCoreApplication::translate("qln::RegularFile", "The file could not be opened: %1.")
                         .arg(file.errorString());
        return false;
    }
    return true;
}

PathKind pathKind(const QString &path)
{
    struct stat st
    {
    };
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR || path.isEmpty() ? PathKind::Missing : PathKind::Unknown;
    if (S_ISREG(st.st_mode))
        return PathKind::File;
    if (S_ISDIR(st.st_mode))
        return PathKind::Folder;
    if (S_ISFIFO(st.st_mode))
        return PathKind::Pipe;
    if (S_ISSOCK(st.st_mode))
        return PathKind::Socket;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return PathKind::Device;
    return PathKind::Unknown;
}

std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes, QString *error)
{
    QFile file;
    if (!openRegularFile(path, file, error))
        return std::nullopt;
    const auto tooLarge = [&]() -> std::optional<QByteArray> {
        if (error)
            *error = QCoreApplication::translate("qln::RegularFile", "The file is larger than %1 bytes.")
                         .arg(QLocale().toString(maxBytes));
        return std::nullopt;
    };
    if (file.size() > maxBytes)
        return tooLarge();
    // In pieces, so that memory follows what the file really holds, not what was asked for.
    QByteArray bytes;
    constexpr qint64 kPiece = qint64(1) << 20;
    while (!file.atEnd() && bytes.size() <= maxBytes) {
        const QByteArray piece = file.read(std::min(kPiece, maxBytes + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (bytes.size() > maxBytes)
        return tooLarge();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QCoreApplication::translate("qln::RegularFile", "The file could not be read: %1.")
                         .arg(file.errorString());
        return std::nullopt;
    }
    return bytes;
}

} // namespace qln
