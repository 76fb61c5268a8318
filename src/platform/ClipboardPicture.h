#pragma once
// Reading a picture from what the clipboard offers. Every way in is size-checked: before decoding where the
// format's header tells the size, and on the decoded picture before it is converted to 24 bits.
#include "codecs/PictureLoader.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

class QMimeData;

namespace qln {

// Whether Paste takes this clipboard format at all.
bool isPastableFormat(const QString &format);

// The picture in one format's bytes (not Qt's own decoded form, application/x-qt-image, which has none).
// A format that is not pastable gives an error too.
LoadResult decodeClipboardFormat(
    const QString &format, const QByteArray &bytes, const PictureLimits &limits = systemPictureLimits());

// The first of the offered formats, in the clipboard's order, that gives a picture. Qt's own decoded form
// is taken only from this program's own copy or where nothing else is offered, because for anything another
// program offers Qt decodes it with no size check. A picture refused as too large ends the search: the
// other formats hold the same picture. ownedHere tells whether this program put the data there.
// On failure: tooLarge says whether the refusal was the size's; error is then the message to show.
struct PastedPicture
{
    QImage image; // 24 bits per pixel, transparent areas white
    QString error;
    bool tooLarge = false;
};
PastedPicture readClipboardPicture(
    const QMimeData &mime, bool ownedHere, const PictureLimits &limits = systemPictureLimits());

// The same search in steps, so that the clipboard is read on the GUI thread and the decoding done
// elsewhere: the formats worth trying, in order; then for each, its content taken from mime (on the GUI
// thread) and decoded (on any thread). The search ends at the first picture or size refusal.
QStringList pasteCandidates(const QMimeData &mime, bool ownedHere);
struct ClipboardContent
{
    QString format;
    QByteArray bytes;
    QImage qtImage; // Qt's own decoded form, for application/x-qt-image
    // Nothing came, after a wait that was the toolkit giving up on the owner: asking for its other formats
    // would cost the same wait again for each.
    bool ownerSilent = false;
    bool sent() const { return !bytes.isEmpty() || !qtImage.isNull(); }
};
// Said when no offered format sent anything.
QString ownerSentNothingText();
ClipboardContent takeClipboardContent(const QMimeData &mime, const QString &format);
LoadResult decodeClipboardContent(const ClipboardContent &content, const PictureLimits &limits = systemPictureLimits());

} // namespace qln
