// File Open of a PDF file: the password where one is needed, the page and resolution asked, then the
// page rendered into the document's picture as any opened picture is loaded.
#include "unit1.h"

#include "PdfPageDialog.h"
#include "RecentPictures.h"
#include "UserDialogs.h"
#include "codecs/PdfPages.h"
#include "progress.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kPasswordTries = 3;

} // namespace

bool TForm1::OpenPdfPage(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto refuse = [this, &shown](const QString &reason) {
        qln::userDialogs().inform(
            this, QMessageBox::Warning, QStringLiteral("Quillon"), tr("Unable to open %1\n\n%2").arg(shown, reason));
        return false;
    };

    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::unique_ptr<qln::PdfFile> pdf = qln::PdfFile::open(path, &error);
    QApplication::restoreOverrideCursor();
    if (!pdf)
        return refuse(error);

    if (pdf->isLocked()) {
        QString prompt
            = tr("%1 is protected by a password.\nType the password to open it:").arg(QFileInfo(path).fileName());
        bool unlocked = false;
        for (int i = 0; i < kPasswordTries && !unlocked; ++i) {
            QString password;
            if (!qln::userDialogs().askPassword(this, tr("Password"), prompt, &password))
                return refuse(tr("The PDF file needs a password to open."));
            unlocked = pdf->unlock(password, &error);
            // A right password on a file with nothing in it is a refusal of its own.
            if (!unlocked && !pdf->isLocked())
                return refuse(error);
            prompt = tr("The password is not right. Try again:");
        }
        if (!unlocked)
            return refuse(tr("The password was not right %1 times.").arg(kPasswordTries));
    }

    PdfPageDialog dialog(*pdf, path, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const int page = dialog.page();
    const int dpi = dialog.dpi();

    QApplication::setOverrideCursor(Qt::WaitCursor);
    qln::LoadResult result = pdf->render(
        page, dpi, [this](qln::ProgressStage s, int pct, const QString &msg) { MyPictureProgress(s, pct, msg); });
    QApplication::restoreOverrideCursor();
    if (!result.ok()) {
        if (ProgressForm && ProgressForm->isVisible())
            ProgressForm->close();
        return refuse(result.error);
    }
    const QFileInfo info(path);
    qln::PictureSource source;
    source.kind = qln::PictureSource::Kind::PdfPage;
    source.path = info.absoluteFilePath();
    source.page = page;
    source.dpi = dpi;
    CopyPictureToImage(std::move(result.image), source);
    rememberOpenedFile(source.path);
    return true;
}
