#include "unit1.h"

#include "Logging.h"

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
    // The job encodes its own reference to the pixels: a point recorded meanwhile detaches the document's
    // picture from it, so what is copied is the picture as it was at Copy. A large one shows the progress
    // window, which also holds clicks back so that no detaching copy of a huge picture is made.
    const QImage picture = m_document->picture();
    const auto handOver = [this, size = picture.size()](qln::PngResult png) {
        if (!png.ok()) {
            qCInfo(qln::lcClipboard).noquote() << "could not copy the picture:" << png.error;
            qln::userDialogs().inform(this, QMessageBox::Warning, QStringLiteral("Quillon"), png.error);
            return;
        }
        qCInfo(qln::lcClipboard).noquote() << QStringLiteral("copied %1 x %2 as %3 bytes of PNG")
                                                  .arg(size.width())
                                                  .arg(size.height())
                                                  .arg(png.bytes.size());
        auto *mime = new QMimeData;
        mime->setData(QStringLiteral("image/png"), png.bytes);
        QGuiApplication::clipboard()->setMimeData(mime);
    };
    const quint64 number = ++m_copyNumber;
    if (qint64(picture.width()) * picture.height() >= kCopyProgressPixels) {
        startJob(
            tr("Copying Image"),
            [picture](const qln::ProgressFn &progress) { return qln::encodePngFast(picture, progress); },
            [this, number, handOver](qln::PngResult png) {
                if (number == m_copyNumber)
                    handOver(std::move(png));
            });
        return;
    }
    ++m_quietJobs;
    qln::runInBackground(
        this, [picture] { return qln::encodePngFast(picture); },
        [this, number, handOver](qln::PngResult png) {
            --m_quietJobs;
            if (number == m_copyNumber)
                handOver(std::move(png));
        });
}

void TForm1::EditPaste1Execute()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || busy())
        return;
    const QStringList formats = mime->formats();
    if (std::none_of(formats.begin(), formats.end(), qln::isPastableFormat))
        return;
    if (QuerySave(tr("they are kept"), [this] { EditPaste1Execute(); }) != SaveAnswer::Proceed)
        return;
    // The question may have run an event loop: read what the clipboard offers now.
    QClipboard *clipboard = QGuiApplication::clipboard();
    mime = clipboard->mimeData();
    const QStringList candidates = mime ? qln::pasteCandidates(*mime, clipboard->ownsClipboard()) : QStringList();
    if (candidates.isEmpty()) {
        qln::userDialogs().inform(
            this, QMessageBox::Warning, QStringLiteral("Quillon"), tr("Invalid clipboard format"));
        return;
    }
    pasteFrom(candidates);
}

void TForm1::pasteFrom(QStringList formats, bool sent)
{
    // One format at a time, in the clipboard's order: its content is taken here, where the clipboard
    // lives, and decoded on the pool; a format that gives no picture hands on to the next.
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (formats.isEmpty() || !mime) {
        qln::userDialogs().inform(this, QMessageBox::Warning, QStringLiteral("Quillon"),
            sent ? tr("Invalid clipboard format") : qln::ownerSentNothingText());
        return;
    }
    qln::ClipboardContent content = qln::takeClipboardContent(*mime, formats.takeFirst());
    if (!content.sent()) {
        // An owner that did not answer is not asked for its other formats: each would cost the same wait.
        pasteFrom(content.ownerSilent ? QStringList() : formats, sent);
        return;
    }
    startJob(
        TProgressForm::loadingTitle(),
        [content = std::move(content)](const qln::ProgressFn &) { return qln::decodeClipboardContent(content); },
        [this, formats](qln::LoadResult result) {
            if (result.ok()) {
                qln::PictureSource source;
                source.kind = qln::PictureSource::Kind::Clipboard;
                CopyPictureToImage(std::move(result.image), source);
            } else if (qln::isPictureSizeRefusal(result.error)) {
                qln::userDialogs().inform(this, QMessageBox::Warning, QStringLiteral("Quillon"), result.error);
            } else {
                pasteFrom(formats, true);
            }
        });
}
