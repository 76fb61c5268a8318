#include "unit1.h"

#include "Document.h"
#include "FileKinds.h"
#include "UserDialogs.h"
#include "codecs/PictureWriter.h"
#include "project/Project.h"
#include "recovery/RecoveryKeeper.h"
#include "writers/SaveNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace {

struct SaveOutcome
{
    bool coordinatesWritten = false;
    bool failed = false;
};

void reportFailure(TForm1 &form, const QString &path, const QString &reason)
{
    qln::userDialogs().inform(&form, QMessageBox::Warning, QStringLiteral("Quillon"),
        QCoreApplication::translate("TForm1", "Unable to save %1\n\n%2").arg(QDir::toNativeSeparators(path), reason));
}

// The colours the recorded markers left in the picture: wherever a point's block differs from the
// pixels saved before its marker, the picture shows a marker colour. The GIF palette must keep them.
std::vector<qln::ColorValue> markerColors(const TForm1 &form)
{
    std::unordered_set<qln::ColorValue> seen;
    if ((uint32_t(form.pointColor()) >> 24) == 0)
        seen.insert(form.pointColor());
    const qln::Document &doc = form.document();
    const QImage &pic = doc.picture();
    for (int k = 0; k < doc.pointCount(); ++k) {
        const qln::TPointData &p = doc.point(k);
        for (int i = 1; i <= 5; ++i) {
            for (int j = 1; j <= 5; ++j) {
                const int x = p.X + i - 3;
                const int y = p.Y + j - 3;
                if (!p.hasSaved(i, j) || x < 0 || y < 0 || x >= pic.width() || y >= pic.height())
                    continue;
                const qln::ColorValue now = qln::colorAt(pic, x, y);
                if (now != p.saved(i, j))
                    seen.insert(now);
            }
        }
    }
    std::vector<qln::ColorValue> colors(seen.begin(), seen.end());
    std::sort(colors.begin(), colors.end());
    return colors;
}

// Asked once the dialog has returned, for the name the file will really get.
bool replaceAllowed(TForm1 &form, const QString &path)
{
    return qln::userDialogs().ask(&form, QCoreApplication::translate("TForm1", "Confirm"),
               QCoreApplication::translate("TForm1", "%1 already exists. Do you want to replace it?")
                   .arg(QFileInfo(path).fileName()),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

// Where a save dialog opens while the document has written no coordinate file yet: beside its picture
// file, and for a pasted or blank picture (or points whose picture is gone) in the folder used last, that
// of the last coordinate file saved or else of the last picture opened.
QString proposedFolder(TForm1 &form, bool ownPoints)
{
    const QString picture = ownPoints ? form.document().pictureFileName() : QString();
    const QFileInfo info(picture);
    if (!picture.isEmpty() && picture != QStringLiteral("untitled") && info.isAbsolute() && info.absoluteDir().exists())
        return info.absolutePath();
    if (!form.saveDialogMemory().SaveDirectory.isEmpty())
        return form.saveDialogMemory().SaveDirectory;
    const QString opened = QDir::fromNativeSeparators(form.lastDirectory());
    return !opened.isEmpty() && QFileInfo(opened).isDir() ? opened : QString();
}

// other: points that are not the document's (a recovery file's whose picture is gone); the document's
// file names stay as they are then.
void saveCoordinates(TForm1 &form, SaveOutcome &outcome, const qln::PointListModel *other = nullptr)
{
    const qln::Calibration *axes = other ? nullptr : form.document().calibration();
    const std::vector<const qln::CoordinateFileKind *> kinds = qln::offeredCoordinateKinds(axes != nullptr);
    QStringList filters;
    for (const qln::CoordinateFileKind *kind : kinds)
        filters += QCoreApplication::translate("qln::FileKinds", kind->filter);
    QString filter = filters.contains(form.saveDialogMemory().SaveDialogFilter)
        ? form.saveDialogMemory().SaveDialogFilter
        : filters.first();
    // With axes the values are what the points are for: proposed unless a value kind was chosen last.
    if (axes) {
        const qsizetype remembered = filters.indexOf(filter);
        if (remembered < 0 || !kinds[size_t(remembered)]->needsAxes) {
            const auto values = std::find_if(
                kinds.begin(), kinds.end(), [](const qln::CoordinateFileKind *k) { return k->needsAxes; });
            filter = QString::fromLatin1((*values)->filter);
        }
    }
    // The file this document wrote last is saved again without a question; any other is asked about.
    const QString wroteLast = other ? QString() : form.document().coordinateFileName();
    QString start = !wroteLast.isEmpty() && wroteLast != QStringLiteral("untitled")
        ? wroteLast
        : qln::proposedCoordinateFile(other ? QString() : form.document().pictureFileName(),
            proposedFolder(form, other == nullptr),
            QString::fromLatin1(kinds[size_t(std::max(0, int(filters.indexOf(filter))))]->suffix));
    QString path;
    const qln::CoordinateFileKind *kind = nullptr;
    for (;;) {
        const QString typed
            = qln::userDialogs().saveFile(&form, QCoreApplication::translate("TForm1", "Save Coordinate File"), start,
                filters, &filter, QStringLiteral("txt"));
        if (typed.isEmpty())
            return;
        const int entry = std::max(0, int(filters.indexOf(filter)));
        form.saveDialogMemory().SaveDialogFilter = filters[entry];
        kind = &qln::coordinateKindForName(typed, *kinds[size_t(entry)], kinds, &path);
        const bool same = !wroteLast.isEmpty() && QFileInfo(path).absoluteFilePath() == wroteLast;
        if (!QFileInfo::exists(path) || same || replaceAllowed(form, path))
            break;
        start = typed; // back to the dialog with the name kept
    }
    const QString error
        = kind->save(other ? *other : *form.document().points(), axes, path, !other && form.valuesWithUncertainty());
    if (!error.isEmpty()) {
        outcome.failed = true;
        reportFailure(form, path, error);
        return;
    }
    outcome.coordinatesWritten = true;
    if (other)
        return;
    form.document().markSaved();
    const QFileInfo info(path);
    form.document().setCoordinateFileName(info.absoluteFilePath());
    form.saveDialogMemory().SaveDirectory = info.absolutePath();
}

// The marked picture's file as the user names it in the dialog; nullopt when the dialog is cancelled.
struct PictureTarget
{
    QString path;
    qln::PictureFormat format;
};
std::optional<PictureTarget> askPictureFile(TForm1 &form)
{
    const QStringList filters = qln::pictureSaveFilters();
    QString filter = filters.contains(form.saveDialogMemory().ImageSaveFilter) ? form.saveDialogMemory().ImageSaveFilter
                                                                               : filters.first();
    // Beside the coordinate file this document wrote, else where its coordinate file would go.
    const QString wrote = form.document().coordinateFileName();
    QString start = wrote != QStringLiteral("untitled") && QFileInfo(wrote).isAbsolute()
        ? QFileInfo(wrote).absolutePath()
        : proposedFolder(form, true);
    QString path;
    const qln::PictureFileKind *kind = nullptr;
    for (;;) {
        const QString typed = qln::userDialogs().saveFile(&form,
            QCoreApplication::translate("TForm1", "Save Image File"), start, filters, &filter, QStringLiteral("jpg"));
        if (typed.isEmpty())
            return std::nullopt;
        const int entry = std::max(0, int(filters.indexOf(filter)));
        form.saveDialogMemory().ImageSaveFilter = filters[entry];
        kind = &qln::pictureKindForName(typed, qln::pictureFileKinds()[size_t(entry)], &path);
        // Saving the marked picture over its own scan would destroy the scan: always asked.
        if (!QFileInfo::exists(path) || replaceAllowed(form, path))
            break;
        start = typed;
    }
    return PictureTarget { path, kind->format };
}

// Where the project save dialog opens: the project in use, else beside the picture under its name.
QString proposedProject(TForm1 &form)
{
    const qln::Document &doc = form.document();
    if (!doc.projectFileName().isEmpty())
        return doc.projectFileName();
    const QString picture = doc.pictureFileName();
    const QString base = picture != QStringLiteral("untitled") && !picture.isEmpty()
        ? QFileInfo(picture).completeBaseName()
        : QStringLiteral("untitled");
    const QString folder = proposedFolder(form, true);
    const QString name = base + QStringLiteral(".qlnproj");
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

} // namespace

TForm1::SaveAnswer TForm1::QuerySave(const QString &whatStays, std::function<void()> then)
{
    if (!m_document->isModified())
        return SaveAnswer::Proceed;
    // A project keeps everything; without one, coordinates keep the points, and what only a project can
    // keep (a calibration, series or notes without points) is offered as a project.
    const QString project = m_document->projectFileName();
    const bool asProject = !project.isEmpty() || m_document->pointCount() == 0;
    const QString question = !project.isEmpty()
        ? tr("The changes to the project %1 will be discarded. Do you want to save the project first?")
              .arg(QFileInfo(project).fileName())
        : asProject ? tr("The changes to the calibration, series or notes will be discarded. Do you want to save "
                         "them as a project first?")
                    : tr("The recorded points will be discarded. Do you want to save the coordinates and the "
                         "marked picture first?");
    const auto answer = qln::userDialogs().ask(
        this, tr("Confirm"), question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::No)
        return SaveAnswer::Proceed;
    if (answer != QMessageBox::Yes)
        return SaveAnswer::Stay;
    const auto notSaved = [this, whatStays] {
        qln::userDialogs().inform(this, QMessageBox::Information, QStringLiteral("Quillon"),
            tr("The points were not saved, so %1.").arg(whatStays));
    };
    if (asProject) {
        bool embed = m_projectEmbeds;
        const QString path = !project.isEmpty()
            ? project
            : qln::userDialogs().saveProject(this, tr("Save Project"), proposedProject(*this), &embed);
        if (path.isEmpty()) {
            notSaved();
            return SaveAnswer::Stay;
        }
        if (project.isEmpty() && QFileInfo::exists(path) && !replaceAllowed(*this, path))
            return SaveAnswer::Stay;
        return saveProjectTo(path, embed, std::move(then)) ? SaveAnswer::Saving : SaveAnswer::Stay;
    }
    // Going on discards the points, so only once they are on disk and nothing failed.
    SaveOutcome outcome;
    saveCoordinates(*this, outcome);
    // The picture is still offered when the coordinates were not written, but the discard then stays off.
    const bool pointsSafe = outcome.coordinatesWritten && !outcome.failed;
    const bool tell = !outcome.coordinatesWritten && !outcome.failed;
    const std::optional<PictureTarget> target = askPictureFile(*this);
    if (!target) {
        if (tell)
            notSaved();
        return pointsSafe ? SaveAnswer::Proceed : SaveAnswer::Stay;
    }
    // The marked picture is written on the pool, as File Save writes it; the discard waits for it.
    const QString path = target->path;
    const bool started = startJob(
        tr("Saving Image"),
        [picture = m_document->picture(), path, format = target->format, colors = markerColors(*this)](
            const qln::ProgressFn &progress, const std::atomic<bool> &cancelled) {
            return qln::savePicture(picture, path, format, colors, &cancelled, progress);
        },
        [this, path, pointsSafe, tell, notSaved, then = std::move(then)](const QString &error) {
            if (!error.isEmpty())
                reportFailure(*this, path, error);
            else if (tell)
                notSaved();
            if (error.isEmpty() && pointsSafe && then)
                then();
        });
    return started && pointsSafe ? SaveAnswer::Saving : SaveAnswer::Stay;
}

bool TForm1::SaveCoordinatesOf(const qln::PointListModel &points)
{
    SaveOutcome outcome;
    saveCoordinates(*this, outcome, &points);
    return outcome.coordinatesWritten;
}

void TForm1::FileSave1Execute()
{
    // The project this document came from, or was saved as, is written again where it is.
    if (!m_document->projectFileName().isEmpty()) {
        saveProjectTo(m_document->projectFileName(), m_projectEmbeds, {});
        return;
    }
    FileSaveAs1Execute();
}

void TForm1::FileSaveAs1Execute()
{
    SaveOutcome outcome;
    saveCoordinates(*this, outcome);
    const std::optional<PictureTarget> target = askPictureFile(*this);
    if (!target)
        return;
    // Encoded and written on the pool from the picture as it is now (a 12000 x 12000 GIF takes seconds).
    const QString path = target->path;
    startJob(
        tr("Saving Image"),
        [picture = m_document->picture(), path, format = target->format, colors = markerColors(*this)](
            const qln::ProgressFn &progress, const std::atomic<bool> &cancelled) {
            return qln::savePicture(picture, path, format, colors, &cancelled, progress);
        },
        [this, path](const QString &error) {
            if (!error.isEmpty())
                reportFailure(*this, path, error);
        });
}

void TForm1::FileSaveProject1Execute()
{
    bool embed = m_projectEmbeds;
    const QString path = qln::userDialogs().saveProject(this, tr("Save Project"), proposedProject(*this), &embed);
    if (path.isEmpty())
        return;
    const bool same = QFileInfo(path).absoluteFilePath() == m_document->projectFileName();
    if (QFileInfo::exists(path) && !same && !replaceAllowed(*this, path))
        return;
    saveProjectTo(path, embed, {});
}

bool TForm1::saveProjectTo(const QString &path, bool embed, std::function<void()> then)
{
    const QString full = QFileInfo(path).absoluteFilePath();
    // Here only what the document holds is taken, the picture shared; the file's hash, the picture's copy
    // without its markers, its PNG and the write are made on the pool. The safe writer keeps the old file
    // whole on any failure.
    auto capture = std::make_shared<qln::ProjectCapture>(
        qln::beginProjectCapture(*m_document, m_document->notes(), full, embed));
    struct Saved
    {
        QString failure;
        bool embedded = false;
    };
    return startJob(
        tr("Saving Project"),
        [capture, full](const qln::ProgressFn &) {
            const qln::ProjectData data = qln::finishProjectCapture(std::move(*capture));
            return Saved { qln::saveProject(data, full), data.embedded };
        },
        [this, full, then = std::move(then)](const Saved &saved) {
            const QString &failure = saved.failure;
            const bool embedded = saved.embedded;
            if (!failure.isEmpty()) {
                reportFailure(*this, full, failure);
                return;
            }
            m_document->setProjectFileName(full);
            m_projectEmbeds = embedded
                && (m_document->source().kind == qln::PictureSource::Kind::File
                    || m_document->source().kind == qln::PictureSource::Kind::PdfPage);
            m_document->markSaved();
            rememberOpenedFile(full);
            if (then)
                then();
        });
}
