#pragma once
// Every file Quillon writes goes through here, so that a save either leaves the complete new file or
// the old one exactly as it was, and says why when it fails.
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

class QSaveFile;

namespace qln {

// A write-only device for one file. The bytes go to a temporary file beside the target, which replaces
// it only when commit() finds every write complete. Qt's own commit() cannot be trusted with that: it
// writes its last buffered block itself and ignores a failure there, and a write can come back short
// with no error set. So nothing is buffered, every count is checked, and the first failure is kept:
// from then on every write fails and commit() refuses, cancelling instead.
//
// The new file keeps the mode of the one it replaces (and its owner, where the system allows).
//
// Where the folder refuses the temporary file but the file itself may be written (a shared install),
// the file is written in place; its old bytes are kept in memory and put back if that write fails.
class SafeSaveFile : public QIODevice
{
public:
    explicit SafeSaveFile(const QString &path);
    ~SafeSaveFile() override;

    // Opens for writing; false with error() set when the file cannot be created.
    bool open();
    // True once the complete new file is in place. On any earlier failure the old file is left (or put
    // back) and false is returned with error() set.
    bool commit();
    // Gives up: the old file stays as it was.
    void cancel();

    bool failed() const { return !m_error.isEmpty(); }
    // Why the file could not be written, as the system says it ("No space left on device").
    QString error() const { return m_error; }
    bool writesInPlace() const { return m_inPlace; }
    QString path() const { return m_path; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override;

private:
    // The device's own open(mode) would write past the temporary file: only open() above opens.
    using QIODevice::open;

    void fail(const QString &reason);
    void putOldBytesBack();

    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
    QString m_error;
    bool m_inPlace = false;
    bool m_done = false;
    QByteArray m_oldBytes;
    bool m_haveOldBytes = false;
    // The file replaced, whose mode and owner the new one keeps.
    bool m_replaces = false;
    unsigned m_oldMode = 0;
    unsigned m_oldOwner = 0;
    unsigned m_oldGroup = 0;
};

// Writes bytes as the whole new content of path. Returns an empty string on success, otherwise why not.
QString saveFileSafely(const QString &path, const QByteArray &bytes);

} // namespace qln
