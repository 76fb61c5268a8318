#include "unit1.h"

#include "ClipboardPicture.h"
#include "PictureView.h"
#include "UserDialogs.h"
#include "codecs/PictureLoader.h"
#include "codecs/PngEncoder.h"
#include "progress.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

namespace {

// From about this size a Copy takes long enough to show the progress window, as opening does.
constexpr qint64 kCopyProgressPixels = 12'000'000;

} // namespace

void TForm1::EditCut1Execute()
{
    // Cut would leave a hole in the document; like Copy it only hands the picture over.
    EditCopy1Execute();
}

void TForm1::EditCopy1Execute()
{
    // The picture at its own resolution, markers included, whatever the zoom of the view, as PNG bytes made
    // now: another program's paste is then served from ready bytes (handing Qt the picture would make it
    // encode on this thread when asked, and share the pixels, so the next click copied them all).
    // While the workers read the picture the event loop lets no user input through (as when opening), so
    // no click changes it meanwhile; should anything else, the picture detaches from the workers' copy.
    const QImage &pic = m_document->picture();
    const bool big = qint64(pic.width()) * pic.height() >= kCopyProgressPixels;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString loadingTitle = ProgressForm ? ProgressForm->windowTitle() : QString();
    if (big && ProgressForm)
        ProgressForm->setWindowTitle(tr("Copying Image"));
    // A smaller picture shows no window, but the event loop keeps turning for it all the same.
    qln::PngResult png = qln::encodePngFast(pic, [this, big](qln::ProgressStage s, int pct, const QString &msg) {
        if (big)
            MyPictureProgress(s, pct, msg);
        else
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (ProgressForm) {
        if (ProgressForm->isVisible())
            ProgressForm->close();
        ProgressForm->setWindowTitle(loadingTitle);
    }
    QApplication::restoreOverrideCursor();
    if (!png.ok()) {
        qln::userDialogs().inform(this, QMessageBox::Warning, QStringLiteral("Quillon"), png.error);
        return;
    }
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("image/png"), png.bytes);
    QGuiApplication::clipboard()->setMimeData(mime);
}

void TForm1::EditPaste1Execute()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return;
    const QStringList formats = mime->formats();
    if (std::none_of(formats.begin(), formats.end(), qln::isPastableFormat))
        return;
    if (m_document->hasUnsavedPoints() && !QuerySave())
        return;
    // The question may have run an event loop: read what the clipboard offers now.
    QClipboard *clipboard = QGuiApplication::clipboard();
    mime = clipboard->mimeData();
    qln::PastedPicture pasted;
    if (mime)
        pasted = qln::readClipboardPicture(*mime, clipboard->ownsClipboard());
    else
        pasted.error = tr("Invalid clipboard format");
    if (pasted.image.isNull()) {
        qln::userDialogs().inform(this, QMessageBox::Warning, QStringLiteral("Quillon"), pasted.error);
        return;
    }
    qln::PictureSource source;
    source.kind = qln::PictureSource::Kind::Clipboard;
    CopyPictureToImage(std::move(pasted.image), source);
}
