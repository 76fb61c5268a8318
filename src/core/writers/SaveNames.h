#pragma once
// The names the save and print dialogs propose: a proposal belongs to the document being saved.
#include <QString>

namespace qln {

// The coordinate file a document proposes: its picture's name with suffix ("chart.png" gives
// "chart.txt"), "untitled.txt" for a picture without a file, in folder when one is given.
QString proposedCoordinateFile(const QString &pictureFileName, const QString &folder, const QString &suffix);

// The picture job's print file beside the list's: "-picture" before the extension.
QString picturePrintFile(const QString &listFile);

} // namespace qln
