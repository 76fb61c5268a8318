#pragma once
// Opening a file the user named, for reading, without ever waiting: a named pipe, a device or a folder
// under a picture's or the settings file's name is refused before anything blocks on it.
#include <QFile>
#include <QString>

#include <optional>

namespace qln {

// A descriptor open for reading on an ordinary file (symbolic links followed), or -1 with the reason in
// *error, in words a user can act on ("The file does not exist.", "... Permission denied.").
int openRegularFileDescriptor(const QString &path, QString *error);

// The same, handed to file, which then owns the descriptor. Returns false with the reason in *error.
bool openRegularFile(const QString &path, QFile &file, QString *error);

// What a path names, symbolic links followed, so that a message can say why it is no file to read.
enum class PathKind { Missing, File, Folder, Pipe, Socket, Device, Unknown };
PathKind pathKind(const QString &path);

// An ordinary file's whole content, refused (nullopt, the reason in *error) when it holds more than
// maxBytes: whatever the file claims or grows to, no more than maxBytes + 1 bytes are ever read.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes, QString *error);

} // namespace qln
