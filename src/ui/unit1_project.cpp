// Opening a project: the archive read and its picture found on the pool, a missing or changed picture
// asked about, then the document rebuilt in one go; until then the open document stays as it was.
#include "unit1.h"

#include "FileKinds.h"
#include "ProjectNotesDialog.h"
#include "UserDialogs.h"
#include "codecs/PdfPages.h"
#include "progress.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

struct ProjectFound
{
    std::shared_ptr<const qln::ProjectData> data;
    QString why;
    qln::ProjectPicture picture;
};

bool fromFile(const qln::ProjectData &d)
{
    return d.kind == qln::PictureSource::Kind::File || d.kind == qln::PictureSource::Kind::PdfPage;
}

} // namespace

void TForm1::OpenProjectFile(const QString &path)
{
    const QString full = QFileInfo(path).absoluteFilePath();
    startJob(
        TProgressForm::loadingTitle(),
        [full](const qln::ProgressFn &) {
            ProjectFound r;
            std::optional<qln::ProjectData> d = qln::readProjectFile(full, &r.why);
            if (!d)
                return r;
            auto data = std::make_shared<qln::ProjectData>(std::move(*d));
            r.picture = qln::findProjectPicture(*data, full);
            r.data = std::move(data);
            return r;
        },
        [this, full](ProjectFound r) {
            if (!r.data) {
                qln::userDialogs().inform(this, QMessageBox::Warning, QStringLiteral("Quillon"),
                    tr("Unable to open %1\n\n%2").arg(QDir::toNativeSeparators(full), r.why));
                return;
            }
            projectPictureFound(full, std::move(r.data), std::move(r.picture));
        });
}

void TForm1::projectPictureFound(const QString &projectPath, std::shared_ptr<const qln::ProjectData> data,
    qln::ProjectPicture picture, bool mayOpenAnyway)
{
    using Status = qln::ProjectPicture::Status;
    if (picture.status == Status::Ok) {
        if (data->kind == qln::PictureSource::Kind::PdfPage && picture.image.isNull())
            renderProjectPage(projectPath, std::move(data), picture.path);
        else
            finishProjectOpen(projectPath, *data, std::move(picture.image), picture.path);
        return;
    }
    const QString project = QFileInfo(projectPath).fileName();
    const QString shown = QDir::toNativeSeparators(picture.path);
    QString text;
    switch (picture.status) {
    case Status::Missing:
        text = tr("The picture of the project %1 is not at %2.").arg(project, shown);
        break;
    case Status::Changed:
        text = mayOpenAnyway
            ? tr("%1 has changed since the project %2 was saved: it is not the picture the points were "
                 "recorded on.")
                  .arg(shown, project)
            : tr("%1 does not have the %2 x %3 pixels the points of the project %4 were recorded on.")
                  .arg(shown)
                  .arg(data->width)
                  .arg(data->height)
                  .arg(project);
        break;
    case Status::Unreadable:
    case Status::Ok:
        text = tr("The picture of the project %1 cannot be read: %2\n\n%3").arg(project, shown, picture.why);
        break;
    }
    // A picture kept inside the project has nowhere else to be looked for.
    if (!fromFile(*data) || data->embedded) {
        qln::userDialogs().inform(this, QMessageBox::Warning, QStringLiteral("Quillon"),
            tr("Unable to open %1\n\n%2").arg(QDir::toNativeSeparators(projectPath), text));
        return;
    }
    QStringList choices { tr("&Locate the Picture...") };
    const bool anyway = picture.status == Status::Changed && mayOpenAnyway;
    if (anyway)
        choices << tr("&Open Anyway");
    text += QStringLiteral("\n\n")
        + (anyway ? tr("Locate the picture, open the changed one anyway, or cancel to keep the document open now.")
                  : tr("Locate the picture, or cancel to keep the document open now."));
    const int choice = qln::userDialogs().choose(this, tr("Open Project"), text, choices);
    if (choice == 0) {
        const QFileInfo was(picture.path);
        const QString folder = was.absoluteDir().exists() ? was.absolutePath() : QFileInfo(projectPath).absolutePath();
        const QStringList filters = data->kind == qln::PictureSource::Kind::PdfPage
            ? QStringList { tr("PDF Documents (*.pdf)"),
                  QCoreApplication::translate("qln::FileKinds", "All Files (*)") }
            : QStringList { qln::allOpenableFilter() } + qln::pictureOpenFilters();
        const QString located = qln::userDialogs().openPicture(this, QDir::toNativeSeparators(folder), filters);
        if (located.isEmpty())
            return;
        loadProjectPicture(projectPath, std::move(data), QFileInfo(located).absoluteFilePath(), false);
    } else if (choice == 1 && anyway) {
        loadProjectPicture(projectPath, std::move(data), picture.path, true);
    }
}

void TForm1::loadProjectPicture(const QString &projectPath, std::shared_ptr<const qln::ProjectData> data,
    const QString &picturePath, bool acceptChanged)
{
    startJob(
        TProgressForm::loadingTitle(),
        [data, picturePath, acceptChanged](
            const qln::ProgressFn &) { return qln::loadProjectPictureFrom(*data, picturePath, acceptChanged); },
        [this, projectPath, data, acceptChanged](qln::ProjectPicture found) {
            using Status = qln::ProjectPicture::Status;
            if (data->kind == qln::PictureSource::Kind::PdfPage && acceptChanged && found.status == Status::Changed) {
                // The changed PDF was taken: its page is rendered and its size checked then.
                renderProjectPage(projectPath, data, found.path);
                return;
            }
            // Taken as it is and still refused: only its pixel size can be wrong.
            projectPictureFound(
                projectPath, data, std::move(found), !(acceptChanged && found.status == Status::Changed));
        });
}

void TForm1::renderProjectPage(
    const QString &projectPath, std::shared_ptr<const qln::ProjectData> data, const QString &pdfPath)
{
    const QString shown = QDir::toNativeSeparators(pdfPath);
    const auto refuse = [this, shown](const QString &reason) {
        qln::userDialogs().inform(
            this, QMessageBox::Warning, QStringLiteral("Quillon"), tr("Unable to open %1\n\n%2").arg(shown, reason));
    };
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::shared_ptr<qln::PdfFile> pdf = qln::PdfFile::open(pdfPath, &error);
    QApplication::restoreOverrideCursor();
    if (!pdf) {
        refuse(error);
        return;
    }
    // The password is never stored: it is asked for again.
    if (!unlockPdf(*pdf, pdfPath, refuse))
        return;
    if (data->page < 1 || data->page > pdf->pageCount()) {
        refuse(tr("The PDF file has no page %1.").arg(data->page));
        return;
    }
    startJob(
        TProgressForm::loadingTitle(),
        [pdf, page = data->page, dpi = data->dpi](
            const qln::ProgressFn &progress) { return pdf->render(page, dpi, progress); },
        [this, refuse, projectPath, data, pdfPath](qln::LoadResult result) {
            if (!result.ok()) {
                refuse(result.error);
                return;
            }
            if (result.image.width() != data->width || result.image.height() != data->height) {
                qln::ProjectPicture wrong;
                wrong.status = qln::ProjectPicture::Status::Changed;
                wrong.path = pdfPath;
                projectPictureFound(projectPath, data, std::move(wrong), false);
                return;
            }
            finishProjectOpen(projectPath, *data, std::move(result.image), pdfPath);
        });
}

void TForm1::finishProjectOpen(
    const QString &projectPath, const qln::ProjectData &data, QImage picture, const QString &picturePath)
{
    // The one road: the document starts on the picture, and the points are recorded again in order.
    qln::restoreProject(*m_document, std::move(picture), data, fromFile(data) ? picturePath : QString(), projectPath);
    m_projectEmbeds = data.embedded && fromFile(data);
    rememberOpenedFile(projectPath);
}

void TForm1::FileProjectNotes1Execute()
{
    ProjectNotesDialog dialog(m_document->notes(), this);
    if (dialog.exec() == QDialog::Accepted)
        m_document->setNotes(dialog.notes());
}
