#pragma once
// The recovery files in the user's state folder: one per running copy, each held with a lock file so
// two copies never share one, and a start offers only the files of copies that are gone.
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

    // Replaces this copy's file whole; an empty string on success, otherwise why not.
    QString write(const QByteArray &bytes);
    // Removes this copy's file (saved or discarded points).
    void remove();
    bool exists() const;

    // A file left by a copy that is gone, held by this copy until released.
    class Orphan
    {
    public:
        QString path;
        QByteArray bytes;
        qint64 modifiedMs = 0;
        // Deletes the file and its lock.
        void discard();
        std::unique_ptr<QLockFile> lock;
    };
    // The files of copies that are no longer running, newest first.
    std::vector<Orphan> orphans() const;

private:
    QString m_folder;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace qln
