// The Chart Axes dialog's Find Axes: the finder runs off the GUI thread, and what it found fills the
// references and values for the user to check; only OK applies them.
#include "ChartAxesDialog.h"

#include "BackgroundJob.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

QString numberText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

// One axis in a sentence: what was found and read.
QString axisReport(const qln::FoundAxis &axis, const QString &name)
{
    if (axis.found()) {
        QString scale = axis.log ? ChartAxesDialog::tr("logarithmic") : ChartAxesDialog::tr("linear");
        if (axis.time)
            scale = axis.time->dates ? ChartAxesDialog::tr("of dates") : ChartAxesDialog::tr("of times of day");
        return ChartAxesDialog::tr("%1 axis %2, %3 of %4 labelled ticks read.")
            .arg(name, scale)
            .arg(axis.read)
            .arg(axis.labels);
    }
    if (!axis.lineFound)
        return ChartAxesDialog::tr("%1 axis not found.").arg(name);
    if (axis.labels == 0)
        return ChartAxesDialog::tr("%1 axis found, but no numbers at its %2 ticks.").arg(name).arg(axis.ticks);
    return ChartAxesDialog::tr("%1 axis found, but too few of its numbers agree.").arg(name);
}

} // namespace

void ChartAxesDialog::FindAxesButtonClick()
{
    if (findingAxes()) {
        stopFinding();
        FindLabel->setText(tr("Find Axes was stopped."));
        return;
    }
    qln::AxesFindRequest request = m_host.axesFindRequest();
    if (request.picture.isNull()) {
        FindLabel->setText(tr("There is no picture to find axes on."));
        return;
    }
    stopPicking();
    request.locale = QLocale();
    // More than two points on each axis asked for a least-squares fit: every tick read (up to ten) then
    // becomes a reference, so a misread label shows as its residual.
    request.leastSquares = kind() == Kind::Axes && pointsPerAxis() > 2;
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_findCancel = cancel;
    FindAxesButton->setText(tr("Stop &Finding"));
    FindLabel->setText(tr("Finding the axes..."));
    // Progress comes from the worker; each notice is handed to this thread, and dropped once the run
    // it belongs to is over.
    const qln::ProgressFn progress
        = qln::postedProgress(this, [this, cancel](qln::ProgressStage, int percent, const QString &) {
              if (m_findCancel == cancel)
                  FindLabel->setText(tr("Finding the axes... %1 %").arg(percent));
          });
    qln::runInBackground(
        this,
        [request, cancel, progress]() {
            qln::axesfind::Control control;
            control.cancel = cancel.get();
            control.progress = [progress](int percent) { progress(qln::ProgressStage::Running, percent, QString()); };
            return qln::findAxes(request, control);
        },
        [this, cancel, serial = request.pictureSerial](qln::AxesFindResult result) {
            // A run stopped, or replaced by another, says nothing more.
            if (m_findCancel != cancel)
                return;
            m_findCancel.reset();
            FindAxesButton->setText(tr("&Find Axes"));
            // What was found on a picture no longer shown fits nothing on this one.
            if (m_host.axesFindRequest().pictureSerial != serial) {
                FindLabel->setText(tr("Another picture was opened while Find Axes ran; nothing was filled."));
                return;
            }
            findAxesDone(result);
        });
}

void ChartAxesDialog::stopFinding()
{
    if (!m_findCancel)
        return;
    m_findCancel->store(true);
    m_findCancel.reset();
    FindAxesButton->setText(tr("&Find Axes"));
}

void ChartAxesDialog::findAxesDone(const qln::AxesFindResult &result)
{
    switch (result.failure) {
    case qln::AxesFindFailure::None:
        break;
    case qln::AxesFindFailure::Cancelled:
        FindLabel->setText(tr("Find Axes was stopped."));
        return;
    case qln::AxesFindFailure::NoPicture:
        FindLabel->setText(tr("There is no picture to find axes on."));
        return;
    case qln::AxesFindFailure::GeometryModule:
    case qln::AxesFindFailure::OcrModule:
        FindLabel->setText(result.moduleError);
        return;
    }
    // Each axis found gives its two references, picked on the picture, with their values; an axis not
    // found keeps what the fields held.
    // An axis not found keeps what its fields held.
    setKind(Kind::Axes);
    std::array<std::vector<Reference>, 2> refs;
    for (int axis = 0; axis < 2; ++axis) {
        const qln::FoundAxis &found = axis == 0 ? result.x : result.y;
        if (!found.found())
            continue;
        for (size_t k = 0; k < found.references.size(); ++k) {
            const qln::AxisReference &a = found.references[k];
            // A time axis' values as its labels wrote them, which the dialog reads back as dates or times.
            const QString value = found.time && k < size_t(found.timeTexts.size()) ? found.timeTexts[qsizetype(k)]
                                                                                   : numberText(a.value);
            refs[size_t(axis)].push_back(Reference { a.pixel, value, qln::PlacementSigma { a.sigma, a.sigma } });
        }
        (axis == 0 ? LogXCheck : LogYCheck)->setChecked(found.log);
    }
    if (!refs[0].empty() || !refs[1].empty())
        setAxisReferences(refs[0], refs[1]);

    QStringList lines;
    if (!result.x.found() && !result.y.found() && !result.x.lineFound && !result.y.lineFound) {
        lines << tr("Found no axes; the fields are left for you.");
    } else {
        lines << axisReport(result.x, QStringLiteral("X")) + QLatin1Char(' ')
                + axisReport(result.y, QStringLiteral("Y"));
        QStringList unread = result.x.unread;
        unread << result.y.unread;
        if (!unread.isEmpty())
            lines << tr("Could not read: %1.").arg(unread.join(QStringLiteral(", ")));
        if (result.charts > 1)
            lines << tr("%1 charts on the picture; took the one nearest the pointer's last place.").arg(result.charts);
        if (result.x.found() || result.y.found()) {
            if (result.fromPageDrawing)
                lines << tr("Numbers from the page's text, tick marks from its drawing.");
            else
                lines << (result.fromPageText ? tr("Numbers from the page's text.") : tr("Numbers read by OCR."));
            if (result.x.found() && result.y.found())
                lines << tr("Confidence %1 %. Check the references, then click OK.")
                             .arg(qRound(result.confidence() * 100));
            else
                lines << tr("Fill in the axis not found, then click OK.");
        }
    }
    FindLabel->setText(lines.join(QLatin1Char(' ')));
    ReasonLabel->clear();
    refresh();
}
