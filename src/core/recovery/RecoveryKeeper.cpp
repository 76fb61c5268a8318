#include "recovery/RecoveryKeeper.h"

#include "Document.h"
#include "Logging.h"
#include "recovery/Recovery.h"
#include "recovery/RecoveryStore.h"

#include <QtConcurrent/QtConcurrentRun>

namespace qln {

RecoveryKeeper::RecoveryKeeper(Document &document, RecoveryStore &store, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_store(store)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::writeSoon);
    connect(&m_compressor, &QFutureWatcherBase::finished, this, &RecoveryKeeper::compressed);
    connect(&m_writer, &QFutureWatcherBase::finished, this, &RecoveryKeeper::written);
    connect(&document, &Document::started, this, &RecoveryKeeper::started);
    // Every change a save keeps: the points, the series, the calibrations and the notes.
    for (auto changed :
        { &Document::pointsChanged, &Document::seriesChanged, &Document::calibrationChanged, &Document::notesChanged })
        connect(&document, changed, this, &RecoveryKeeper::changed);
    connect(&document, &Document::modifiedChanged, this, &RecoveryKeeper::modifiedChanged);
}

bool RecoveryKeeper::unsaved() const
{
    return recoveryWorthKeeping(m_document);
}

RecoveryKeeper::~RecoveryKeeper()
{
    if (m_compressing)
        m_compressor.waitForFinished();
    // Ended with a write under way (a signal): what it writes is the file the next start finds.
    m_writeAgain = false;
    if (m_writing) {
        m_writer.waitForFinished();
        written();
    }
}

void RecoveryKeeper::started()
{
    // A new document: the old one's points were saved or let go before it could start.
    ++m_generation;
    m_sourcePixels = RecoveryPixels();
    m_pixelsWritten = false;
    pointsDiscarded();
}

void RecoveryKeeper::changed()
{
    if (!unsaved()) {
        pointsDiscarded();
        return;
    }
    if (!m_timer.isActive())
        m_timer.start();
}

void RecoveryKeeper::modifiedChanged(bool modified)
{
    if (!modified)
        pointsDiscarded();
}

void RecoveryKeeper::pointsDiscarded()
{
    m_writeAgain = false;
    // A write of the small file alone is over in milliseconds: waited for, so the file is gone on return.
    // One with the picture's pixels may take a second: the files go once it has made them.
    if (m_writing && (m_writer.isFinished() || !m_writingPixels)) {
        m_writer.waitForFinished();
        written();
    }
    m_pixelsWritten = false; // the files go, so the pixels must be written again next time
    m_timer.stop();
    if (m_writing) {
        m_removeAfterWrite = true;
        return;
    }
    if (m_store.exists())
        qCInfo(lcRecovery).noquote() << "removed" << m_store.path();
    m_store.remove();
}

void RecoveryKeeper::writeSoon()
{
    const bool needsPixels
        = m_document.source().kind != PictureSource::Kind::File && m_sourcePixels.compressed.isEmpty();
    if (!unsaved())
        return;
    if (!needsPixels) {
        if (m_writing) {
            m_writeAgain = true; // its end writes
            return;
        }
        m_timer.stop();
        const RecoveryData data = captureRecovery(m_document, m_sourcePixels);
        m_writing = true;
        m_writingPixels = !m_pixelsWritten && !data.compressedPixels.isEmpty();
        m_writingPoints = data.points.size();
        m_writer.setFuture(QtConcurrent::run([store = &m_store, data, pixels = m_writingPixels] {
            return store->write(encodeRecovery(data), pixels ? encodeRecoveryPixels(data) : QByteArray());
        }));
        return;
    }
    if (m_compressing)
        return; // under way: its end writes
    m_compressing = true;
    m_compressingGeneration = m_generation;
    // Only the points are copied here: the copy of the whole picture is the pool's, or a picture of
    // 12000 x 12000 holds the window up for a quarter of a second.
    m_compressor.setFuture(QtConcurrent::run([base = recoveryBaseOf(m_document)]() mutable {
        return makeRecoveryPixels(recoveryBasePicture(std::move(base)));
    }));
}

void RecoveryKeeper::compressed()
{
    m_compressing = false;
    if (m_compressingGeneration == m_generation && m_sourcePixels.compressed.isEmpty())
        m_sourcePixels = m_compressor.future().takeResult();
    writeSoon();
}

void RecoveryKeeper::written()
{
    if (!m_writing || !m_writer.isFinished())
        return; // taken already, by a discard or writeNow
    m_writing = false;
    const QString error = m_writer.result();
    if (m_removeAfterWrite) {
        m_removeAfterWrite = false;
        m_store.remove();
    } else {
        tookWrite(error, m_writingPixels, m_writingPoints);
    }
    if (m_writeAgain) {
        m_writeAgain = false;
        writeSoon();
    }
}

void RecoveryKeeper::tookWrite(const QString &error, bool withPixels, size_t points)
{
    if (error.isEmpty())
        qCInfo(lcRecovery).noquote() << "kept" << points << "points in" << m_store.path()
                                     << (withPixels ? "with the picture's pixels" : "");
    else
        qCInfo(lcRecovery).noquote() << "could not keep the points in" << m_store.path() << ":" << error;
    if (error.isEmpty() && withPixels)
        m_pixelsWritten = true;
    if (!error.isEmpty() && m_lastError.isEmpty())
        emit writeFailed(error);
    m_lastError = error;
}

void RecoveryKeeper::writeNow()
{
    m_timer.stop();
    m_writeAgain = false; // this write is the later one
    if (m_writing) {
        m_writer.waitForFinished();
        written();
    }
    if (!unsaved())
        return;
    // Asked to write at once (the program is ending): a compression under way is waited for.
    if (m_compressing) {
        m_compressor.waitForFinished();
        if (m_compressingGeneration == m_generation && m_sourcePixels.compressed.isEmpty())
            m_sourcePixels = m_compressor.result();
    }
    const RecoveryData data = captureRecovery(m_document, m_sourcePixels);
    // The pixels go once per document; the small file after them at every change.
    const bool withPixels = !m_pixelsWritten && !data.compressedPixels.isEmpty();
    const QString error = m_store.write(encodeRecovery(data), withPixels ? encodeRecoveryPixels(data) : QByteArray());
    tookWrite(error, withPixels, data.points.size());
}

} // namespace qln
