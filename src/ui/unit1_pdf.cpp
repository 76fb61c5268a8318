// File Open of a PDF file: the password where one is needed, the page and resolution asked, then the
// page rendered into the document's picture as any opened picture is loaded.
#include "unit1.h"

#include "PdfPageDialog.h"
#include "RecentPictures.h"
#include "UserDialogs.h"
#include "codecs/PdfPages.h"
#include "drawing/DrawingKeeper.h"
#include "progress.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kPasswordTries = 3;

} // namespace

bool TForm1::unlockPdf(qln::PdfFile &pdf, const QString &path, const std::function<void(const QString &)> &refuse)
{
    QString error;
    if (pdf.isLocked()) {
        QString prompt
            = tr("%1 is protected by a password.\nType the password to open it:").arg(QFileInfo(path).fileName());
        bool unlocked = false;
        for (int i = 0; i < kPasswordTries && !unlocked; ++i) {
            QString password;
            if (!qln::userDialogs().askPassword(this, tr("Password"), prompt, &password)) {
                refuse(tr("The PDF file needs a password to open."));
                return false;
            }
            unlocked = pdf.unlock(password, &error);
            // A right password on a file with nothing in it is a refusal of its own.
            if (!unlocked && !pdf.isLocked()) {
                refuse(error);
                return false;
            }
            prompt = tr("The password is not right. Try again:");
        }
        if (!unlocked) {
            refuse(tr("The password was not right %1 times.").arg(kPasswordTries));
            return false;
        }
    }
    return true;
}

void TForm1::OpenPdfPage(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto refuse = [this, shown](const QString &reason) {
        qln::userDialogs().inform(
            this, QMessageBox::Warning, QStringLiteral("Quillon"), tr("Unable to open %1\n\n%2").arg(shown, reason));
    };

    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::shared_ptr<qln::PdfFile> pdf = qln::PdfFile::open(path, &error);
    QApplication::restoreOverrideCursor();
    if (!pdf) {
        refuse(error);
        return;
    }

    if (!unlockPdf(*pdf, path, refuse))
        return;

    PdfPageDialog dialog(*pdf, path, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int page = dialog.page();
    const int dpi = dialog.dpi();

    // Rendered on the pool, which the file goes with; the document changes once the page is whole.
    qln::PictureSource source;
    source.kind = qln::PictureSource::Kind::PdfPage;
    source.path = QFileInfo(path).absoluteFilePath();
    source.page = page;
    source.dpi = dpi;
    // The page's vector paths are collected alongside, with a document of their own.
    m_drawings->collect(*pdf, source);
    startJob(
        TProgressForm::loadingTitle(),
        [pdf, page, dpi](const qln::ProgressFn &progress) { return pdf->render(page, dpi, progress); },
        [this, refuse, source](qln::LoadResult result) {
            if (!result.ok()) {
                refuse(result.error);
                return;
            }
            CopyPictureToImage(std::move(result.image), source);
            rememberOpenedFile(source.path);
        });
}
