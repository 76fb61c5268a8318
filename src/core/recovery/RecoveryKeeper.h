#pragma once
// Keeps a document's recovery file current: written within a second of each change while the document
// holds unsaved work (modified, with points, a calibration, series, notes or a project a fresh start
// would not have), and removed when it is saved or discarded.
#include "recovery/Recovery.h"

#include <QByteArray>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace qln {

class Document;
class RecoveryStore;

class RecoveryKeeper : public QObject
{
    Q_OBJECT
public:
    RecoveryKeeper(Document &document, RecoveryStore &store, QObject *parent = nullptr);

    // The user let the points go: nothing is left to recover. (A save clears the document's modified
    // state, which removes the file too.)
    void pointsDiscarded();
    // Brings the file up to date now, on this thread (a termination signal): a write under way is waited
    // for first; nothing is written while nothing is unsaved.
    void writeNow();
    // As writeNow, but on the pool: a picture's own pixels are compressed first, and the file is encoded
    // and written there, so the window does not wait for a large pasted picture (160 MB of pixels took
    // it 800 ms to write).
    void writeSoon();
    ~RecoveryKeeper() override;

    bool unsaved() const;
    // Why the last write failed; empty after a good one.
    QString lastError() const { return m_lastError; }
    static constexpr int kDelayMs = 700;

signals:
    // A write failed where the one before had not.
    void writeFailed(const QString &reason);

private:
    void started();
    void changed();
    void modifiedChanged(bool modified);

    Document &m_document;
    RecoveryStore &m_store;
    QTimer m_timer;
    void compressed();
    void written();
    // What a write did: the log line, the error reported once, the pixels not written again.
    void tookWrite(const QString &error, bool withPixels, size_t points);

    RecoveryPixels m_sourcePixels;
    bool m_pixelsWritten = false;
    // The compression under way, and the document generation it belongs to.
    // On Qt's pool, as all the program's background work.
    QFutureWatcher<RecoveryPixels> m_compressor;
    bool m_compressing = false;
    int m_generation = 0;
    int m_compressingGeneration = -1;
    // The write under way on the pool, one at a time: the store is only ever touched by one thread. A
    // change meanwhile writes again after it; a discard meanwhile removes what it wrote.
    QFutureWatcher<QString> m_writer;
    bool m_writing = false;
    bool m_writeAgain = false;
    bool m_removeAfterWrite = false;
    bool m_writingPixels = false;
    size_t m_writingPoints = 0;
    QString m_lastError;
};

} // namespace qln
