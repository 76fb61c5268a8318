#pragma once
// The recovery files in the user's state folder: one per running copy, each held with a lock file so
// two copies never share one, and a start offers only the files of copies that are gone.
#include "RegularFile.h"

#include <QLockFile>
#include <QString>

#include <memory>
#include <vector>

namespace qln {

class RecoveryStore
{
public:
    // folder empty: defaultFolder().
    explicit RecoveryStore(const QString &folder = QString());
    ~RecoveryStore();

    // $XDG_STATE_HOME/quillon, or ~/.local/state/quillon where that is not set.
    static QString defaultFolder();
    QString folder() const { return m_folder; }
    QString path() const { return m_path; }

    QString pixelsPath() const;
    // Replaces this copy's file whole, after its pixels' file when pixels are given; an empty string on
    // success, otherwise why not.
    QString write(const QByteArray &bytes, const QByteArray &pixels = QByteArray());
    // Removes this copy's files (saved or discarded points).
    void remove();
    bool exists() const;

    // A file left by a copy that is gone, held by this copy until released.
    class Orphan
    {
    public:
        QString path;
        QByteArray bytes; // empty when the file could not be read or is larger than any recovery file
        QString pixelsPath; // the pixels' file where it is an ordinary file, empty otherwise
        qint64 modifiedMs = 0;
        // Deletes the files and the lock.
        void discard();
        // Moves the files into the damaged folder beside them and releases the lock; the recovery
        // file's new path, or an empty string when it could not be moved (it then stays where it was).
        QString moveToDamaged();
        std::unique_ptr<QLockFile> lock;
    };
    // An entry under a recovery file's name that is no ordinary file: never opened, only reported.
    struct SetAside
    {
        QString path;
        PathKind kind = PathKind::Unknown;
    };
    struct Scan
    {
        std::vector<Orphan> orphans; // newest first
        std::vector<SetAside> setAside;
    };
    // The files of copies that are no longer running. Only ordinary files (or links to them) are read,
    // without waiting and no further than a recovery file can reach.
    Scan scan() const;

private:
    QString m_folder;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace qln
