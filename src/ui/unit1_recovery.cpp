#include "unit1.h"

#include "PictureView.h"
#include "UserDialogs.h"
#include "recovery/Recovery.h"
#include "recovery/RecoveryKeeper.h"
#include "recovery/RecoveryStore.h"

#include <QAction>
#include <QCoreApplication>

namespace {

QString pointsText(size_t n)
{
    return n == 1 ? QCoreApplication::translate("TForm1", "1 point")
                  : QCoreApplication::translate("TForm1", "%1 points").arg(n);
}

} // namespace

void TForm1::OfferRecovery()
{
    std::vector<qln::RecoveryStore::Orphan> orphans = m_recoveryStore->orphans();
    for (qln::RecoveryStore::Orphan &o : orphans) {
        const std::optional<qln::RecoveryData> d = qln::decodeRecovery(o.bytes, o.pixels);
        if (!d || d->points.empty()) {
            o.discard();
            continue;
        }
        const QString points = pointsText(d->points.size());
        const auto answer = qln::userDialogs().ask(this, tr("Confirm"),
            tr("Restore the %1 recorded on %2 when Quillon was ended?").arg(points, d->pictureName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer != QMessageBox::Yes) {
            o.discard();
            continue;
        }
        QString whyNot;
        QImage picture = qln::recoveredPicture(*d, &whyNot);
        if (!picture.isNull()) {
            // The document's start shows it as every new document; the points follow as recorded ones do.
            qln::restoreDocument(*m_document, std::move(picture), *d);
            // This copy's own file holds the points from here on; only then does the old one go.
            m_recoveryKeeper->writeNow();
            o.discard();
            return;
        }
        // The points alone can still be kept, as a coordinate file.
        const auto save = qln::userDialogs().ask(this, tr("Confirm"),
            tr("%1, so the points cannot be put back on it. Do you want to save the %2 as a "
               "coordinate file?")
                .arg(whyNot, points),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (save != QMessageBox::Yes) {
            o.discard();
            continue;
        }
        qln::PointListModel list;
        for (const qln::RecoveredPoint &p : d->points) {
            qln::TPointData t;
            t.X = p.x;
            t.Y = p.y;
            t.xText = p.xText;
            t.yText = p.yText;
            list.append(t);
        }
        if (SaveCoordinatesOf(list))
            o.discard();
        // Cancelled: the file stays and is offered again at the next start.
    }
}
