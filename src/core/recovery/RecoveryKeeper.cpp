#include "recovery/RecoveryKeeper.h"

#include "Document.h"
#include "recovery/Recovery.h"
#include "recovery/RecoveryStore.h"

namespace qln {

RecoveryKeeper::RecoveryKeeper(Document &document, RecoveryStore &store, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_store(store)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    connect(&document, &Document::started, this, &RecoveryKeeper::started);
    connect(&document, &Document::pointsChanged, this, &RecoveryKeeper::pointsChanged);
    connect(&document, &Document::calibrationChanged, this, &RecoveryKeeper::calibrationChanged);
}

void RecoveryKeeper::started()
{
    // A new document: the old one's points were saved or let go before it could start.
    m_sourcePixels.clear();
    pointsSaved();
}

void RecoveryKeeper::pointsChanged()
{
    if (m_document.pointCount() <= 0) {
        pointsSaved();
        return;
    }
    m_unsaved = true;
    if (!m_timer.isActive())
        m_timer.start();
}

void RecoveryKeeper::calibrationChanged()
{
    if (m_unsaved && !m_timer.isActive())
        m_timer.start();
}

void RecoveryKeeper::pointsSaved()
{
    m_unsaved = false;
    m_timer.stop();
    m_store.remove();
}

void RecoveryKeeper::writeNow()
{
    m_timer.stop();
    if (!m_unsaved || m_document.pointCount() <= 0)
        return;
    const QString error = m_store.write(encodeRecovery(captureRecovery(m_document, m_sourcePixels)));
    if (!error.isEmpty() && m_lastError.isEmpty())
        emit writeFailed(error);
    m_lastError = error;
}

} // namespace qln
