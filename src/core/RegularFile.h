#pragma once
// Opening a file the user named, for reading, without ever waiting: a named pipe, a device or a folder
// under a picture's or the settings file's name is refused before anything blocks on it.
#include <QFile>
#include <QString>

namespace qln {

// A descriptor open for reading on an ordinary file (symbolic links followed), or -1 with the reason in
// *error, in words a user can act on ("The file does not exist.", "... Permission denied.").
int openRegularFileDescriptor(const QString &path, QString *error);

// The same, handed to file, which then owns the descriptor. Returns false with the reason in *error.
bool openRegularFile(const QString &path, QFile &file, QString *error);

} // namespace qln
