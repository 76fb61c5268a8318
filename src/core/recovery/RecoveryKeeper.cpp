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
    connect(&document, &Document::started, this, &RecoveryKeeper::started);
    connect(&document, &Document::pointsChanged, this, &RecoveryKeeper::pointsChanged);
    connect(&document, &Document::calibrationChanged, this, &RecoveryKeeper::calibrationChanged);
    connect(&document, &Document::modifiedChanged, this, &RecoveryKeeper::modifiedChanged);
}

bool RecoveryKeeper::unsaved() const
{
    return m_document.hasUnsavedPoints();
}

RecoveryKeeper::~RecoveryKeeper()
{
    if (m_compressing)
        m_compressor.waitForFinished();
}

void RecoveryKeeper::started()
{
    // A new document: the old one's points were saved or let go before it could start.
    ++m_generation;
    m_sourcePixels = RecoveryPixels();
    m_pixelsWritten = false;
    pointsDiscarded();
}

void RecoveryKeeper::pointsChanged()
{
    if (!unsaved()) {
        pointsDiscarded();
        return;
    }
    if (!m_timer.isActive())
        m_timer.start();
}

void RecoveryKeeper::calibrationChanged()
{
    if (unsaved() && !m_timer.isActive())
        m_timer.start();
}

void RecoveryKeeper::modifiedChanged(bool modified)
{
    if (!modified)
        pointsDiscarded();
}

void RecoveryKeeper::pointsDiscarded()
{
    m_pixelsWritten = false; // the files go, so the pixels must be written again next time
    m_timer.stop();
    if (m_store.exists())
        qCInfo(lcRecovery).noquote() << "removed" << m_store.path();
    m_store.remove();
}

void RecoveryKeeper::writeSoon()
{
    const bool needsPixels
        = m_document.source().kind != PictureSource::Kind::File && m_sourcePixels.compressed.isEmpty();
    if (!unsaved() || !needsPixels) {
        writeNow();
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

void RecoveryKeeper::writeNow()
{
    m_timer.stop();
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
    if (error.isEmpty())
        qCInfo(lcRecovery).noquote() << "kept" << data.points.size() << "points in" << m_store.path()
                                     << (withPixels ? "with the picture's pixels" : "");
    else
        qCInfo(lcRecovery).noquote() << "could not keep the points in" << m_store.path() << ":" << error;
    if (error.isEmpty() && withPixels)
        m_pixelsWritten = true;
    if (!error.isEmpty() && m_lastError.isEmpty())
        emit writeFailed(error);
    m_lastError = error;
}

} // namespace qln
