#include "unit1.h"

#include "PictureView.h"
#include "UserDialogs.h"
#include "progress.h"
#include "recovery/Recovery.h"
#include "recovery/RecoveryKeeper.h"
#include "recovery/RecoveryStore.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

QString pointsText(size_t n)
{
    return n == 1 ? TForm1::tr("1 point") : TForm1::tr("%1 points").arg(n);
}

QString kindText(qln::PathKind kind)
{
    switch (kind) {
    case qln::PathKind::Pipe:
        return TForm1::tr("a named pipe");
    case qln::PathKind::Device:
        return TForm1::tr("a device");
    case qln::PathKind::Folder:
        return TForm1::tr("a folder");
    case qln::PathKind::Socket:
        return TForm1::tr("a socket");
    case qln::PathKind::Missing:
        return TForm1::tr("a link to nothing");
    case qln::PathKind::File:
    case qln::PathKind::Unknown:
        break;
    }
    return TForm1::tr("not a file Quillon made");
}

// What a file without points brings back, as the restore question names it.
QString changesText(const qln::RecoveryData &d)
{
    QStringList parts;
    if (!d.projectFileName.isEmpty())
        parts << TForm1::tr("the project %1").arg(QFileInfo(d.projectFileName).fileName());
    if (d.scaleSet || d.scale.unit != qln::ScaleCalibration().unit || d.scale.factor != qln::ScaleCalibration().factor)
        parts << TForm1::tr("the scale");
    if (d.axes || d.calibration)
        parts << TForm1::tr("the chart axes");
    if (d.series.size() > 1)
        parts << TForm1::tr("%1 series").arg(d.series.size());
    else if (!d.series.empty() && d.series[0].name != qln::proposedSeriesName({}))
        parts << TForm1::tr("the series %1").arg(d.series[0].name);
    if (!d.notes.isEmpty())
        parts << TForm1::tr("the notes");
    return parts.join(QStringLiteral(", "));
}

// Neither button: the box was closed by the program ending (a termination signal ends every event
// loop), so nothing is decided and every file stays.
bool answered(QMessageBox::StandardButton b)
{
    return b == QMessageBox::Yes || b == QMessageBox::No;
}

} // namespace

// The offers of one start, taken one after the other; a restore's picture decodes on the pool between.
struct TForm1::RecoveryOffers
{
    struct Offer
    {
        qln::RecoveryStore::Orphan orphan;
        qln::RecoveryData data;
        // A damaged file was moved aside and the user told where: it is never deleted after that.
        bool keep = false;

        void letGo()
        {
            if (keep)
                orphan.lock.reset();
            else
                orphan.discard();
        }
    };

    std::vector<Offer> offers;
    size_t next = 0;
    std::function<void()> then;
};

void TForm1::OfferRecovery(std::function<void()> then)
{
    qln::RecoveryStore::Scan found = m_recoveryStore->scan();
    // Everything that cannot be offered is told in one message, before the questions.
    QStringList notices;
    std::vector<RecoveryOffers::Offer> offers;
    for (qln::RecoveryStore::Orphan &o : found.orphans) {
        std::optional<qln::RecoveryData> d = qln::decodeRecovery(o.bytes);
        if (d && !d->damaged) {
            if (!d->holdsWork())
                o.discard(); // nothing of the user's in it
            else
                offers.push_back({ std::move(o), std::move(*d), false });
            continue;
        }
        const QString date = QLocale().toString(QDateTime::fromMSecsSinceEpoch(o.modifiedMs), QLocale::ShortFormat);
        const QString old = QDir::toNativeSeparators(o.path);
        const QString moved = QDir::toNativeSeparators(o.moveToDamaged());
        if (!d || d->points.empty()) {
            notices << (moved.isEmpty() ? tr("A recovery file from %1 could not be read, so its points cannot be "
                                             "restored. It was left at %2.")
                                              .arg(date, old)
                                        : tr("A recovery file from %1 could not be read, so its points cannot be "
                                             "restored. It was moved to %2.")
                                              .arg(date, moved));
            continue;
        }
        notices << (moved.isEmpty()
                ? tr("A recovery file from %1 is damaged: only %2 could be read, and they are offered next. "
                     "It was left at %3.")
                      .arg(date, pointsText(d->points.size()), old)
                : tr("A recovery file from %1 is damaged: only %2 could be read, and they are offered next. "
                     "It was moved to %3.")
                      .arg(date, pointsText(d->points.size()), moved));
        offers.push_back({ std::move(o), std::move(*d), true });
    }
    if (!found.setAside.empty()) {
        QStringList entries;
        for (const qln::RecoveryStore::SetAside &s : found.setAside)
            entries << tr("%1 (%2)").arg(QFileInfo(s.path).fileName(), kindText(s.kind));
        notices << tr("Quillon left these alone in its recovery folder %1, as they are no files it made:\n%2\n"
                      "Remove them if you did not put them there.")
                       .arg(QDir::toNativeSeparators(m_recoveryStore->folder()), entries.join(QLatin1Char('\n')));
    }
    if (!notices.isEmpty())
        qln::userDialogs().inform(
            this, QMessageBox::Warning, QStringLiteral("Quillon"), notices.join(QStringLiteral("\n\n")));

    auto state = std::make_shared<RecoveryOffers>();
    state->offers = std::move(offers);
    state->then = std::move(then);
    offerNextRecovery(std::move(state));
}

void TForm1::offerNextRecovery(std::shared_ptr<RecoveryOffers> state)
{
    const auto finish = [state] {
        if (state->then)
            state->then();
    };
    while (state->next < state->offers.size()) {
        RecoveryOffers::Offer &offer = state->offers[state->next];
        const qln::RecoveryData &d = offer.data;
        const int inside = d.pointsInside();
        if (inside == 0 && !d.points.empty()) {
            qln::RecoveredPicture none;
            none.whyNot = tr("None of the points lies on the picture of %1 x %2 pixels")
                              .arg(QLocale().toString(d.width), QLocale().toString(d.height));
            if (!recoveredPictureReady(state, std::move(none)))
                return finish();
            continue;
        }
        const int outside = int(d.points.size()) - inside;
        QString question = d.points.empty() ? tr("Quillon was ended with unsaved changes on %1 (%2). Restore them?")
                                                  .arg(d.pictureName(), changesText(d))
                                            : tr("Restore the %1 recorded on %2 when Quillon was ended?")
                                                  .arg(pointsText(size_t(inside)), d.pictureName());
        if (outside > 0)
            question += QLatin1Char(' ')
                + (outside == 1 ? tr("1 more point lies outside the picture and cannot be put back.")
                                : tr("%1 more points lie outside the picture and cannot be put back.").arg(outside));
        const auto answer = qln::userDialogs().ask(
            this, tr("Confirm"), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (!answered(answer))
            return finish();
        if (answer != QMessageBox::Yes) {
            offer.letGo();
            ++state->next;
            continue;
        }
        // Decoded on the pool from copies of its own; the blank page stays until the picture is whole.
        const bool started = startJob(
            TProgressForm::loadingTitle(),
            [data = d, pixels = offer.orphan.pixelsPath,
                limits = m_recoveryLimits.value_or(qln::systemPictureLimits())](
                const qln::ProgressFn &) { return qln::recoverPicture(data, pixels, limits); },
            [this, state](qln::RecoveredPicture picture) {
                if (recoveredPictureReady(state, std::move(picture)))
                    offerNextRecovery(state);
                else if (state->then)
                    state->then();
            });
        if (started)
            return;
        // Another piece of work holds the pool's slot (never at start): decoded here instead.
        if (!recoveredPictureReady(state,
                qln::recoverPicture(d, offer.orphan.pixelsPath, m_recoveryLimits.value_or(qln::systemPictureLimits()))))
            return finish();
    }
    finish();
}

bool TForm1::recoveredPictureReady(const std::shared_ptr<RecoveryOffers> &state, qln::RecoveredPicture picture)
{
    RecoveryOffers::Offer &offer = state->offers[state->next];
    const qln::RecoveryData &d = offer.data;
    ++state->next;
    if (!picture.image.isNull()) {
        // The document's start shows it as every new document; the points follow as recorded ones do.
        qln::restoreDocument(*m_document, std::move(picture.image), d);
        UpdateCaption(); // the file names it kept are set after the start
        // This copy's own file holds the points from here on; only then does the old one go.
        m_recoveryKeeper->writeNow();
        offer.letGo();
        state->next = state->offers.size(); // one document is restored, the rest wait for the next start
        return false;
    }
    if (d.points.empty()) {
        // Nothing a coordinate file could keep: said, and the file kept for later when the picture may fit then.
        qln::userDialogs().inform(this, QMessageBox::Warning, QStringLiteral("Quillon"),
            picture.tooLarge
                ? tr("%1, so the changes cannot be put back on it now. Their recovery file is kept and offered "
                     "again at the next start.")
                      .arg(picture.whyNot)
                : tr("%1, so the changes cannot be put back on it.").arg(picture.whyNot));
        if (!picture.tooLarge)
            offer.letGo();
        return true;
    }
    // The points alone can still be kept, as a coordinate file.
    const QString points = pointsText(d.points.size());
    const QString question = picture.tooLarge
        ? tr("%1, so the points cannot be put back on it now. Their recovery file is kept and offered again "
             "at the next start. Do you want to save the %2 as a coordinate file meanwhile?")
              .arg(picture.whyNot, points)
        : tr("%1, so the points cannot be put back on it. Do you want to save the %2 as a coordinate file?")
              .arg(picture.whyNot, points);
    const auto save
        = qln::userDialogs().ask(this, tr("Confirm"), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (!answered(save))
        return false;
    if (save != QMessageBox::Yes) {
        if (!picture.tooLarge)
            offer.letGo();
        return true;
    }
    qln::PointListModel list;
    for (const qln::RecoveredPoint &p : d.points) {
        qln::TPointData t;
        t.X = p.x;
        t.Y = p.y;
        t.xText = p.xText;
        t.yText = p.yText;
        list.append(t);
    }
    // Cancelled, or a picture that may fit later: the file stays and is offered again at the next start.
    if (SaveCoordinatesOf(list) && !picture.tooLarge)
        offer.letGo();
    return true;
}
