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
        QByteArray bytes;
        QByteArray pixels; // the pixels' file, empty where there is none
        qint64 modifiedMs = 0;
        // Deletes the files and the lock.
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
