#pragma once
// The kinds of file Quillon reads and writes, one table row each: the dialogs' filter texts, the
// extensions and the code that reads or writes the kind all come from the same row, so they cannot
// disagree, and a new kind is one more row.
#include "Progress.h"
#include "codecs/PictureLoader.h"
#include "codecs/PictureWriter.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qln {

class Calibration;
class PointListModel;

// ---- Coordinate files, in the order of the coordinate save dialog ----
struct CoordinateFileKind
{
    const char *filter; // the save dialog's entry
    const char *suffix; // given to a name typed without one
    bool needsAxes; // offered only while chart axes are applied
    // Writes the points (with their values by axes, for the kinds that need them) to path; the empty
    // text on success, else the reason.
    // uncertainty: chart values carry their x_err and y_err.
    QString (*save)(const PointListModel &points, const Calibration *axes, const QString &path, bool uncertainty);
    // A name typed with this extension picks this kind when the chosen kind's own is another, so a
    // file's name never lies about its content; nullptr: no extension picks it.
    const char *claims;
    // While offered, the extension picks this kind whatever kind was chosen: with axes applied a
    // "data.csv" is what a user wants for a spreadsheet, the chart values.
    bool claimsFirst = false;
};
const std::vector<CoordinateFileKind> &coordinateFileKinds();
// The entries the dialog offers for a document with or without chart axes, in order.
std::vector<const CoordinateFileKind *> offeredCoordinateKinds(bool axesApplied);

// The kind a name typed in the dialog gives, and the name the file gets (*path). No extension: the
// chosen kind, with its suffix added. The chosen kind's own extension: the chosen kind (.txt keeps the
// chosen delimiter). An extension an offered kind claims first: that kind (.csv gives chart values while
// axes are applied). Another extension that an offered kind claims: that kind, from the chosen kind's
// family (pixels or chart values) first (.dxf gives DXF, .csv comma-delimited text without axes). Any
// other: the chosen kind, with the name as typed.
const CoordinateFileKind &coordinateKindForName(const QString &typed, const CoordinateFileKind &chosen,
    const std::vector<const CoordinateFileKind *> &offered, QString *path);

// ---- Pictures ----
struct PictureFileKind
{
    const char *name; // "JPEG", as messages name it
    const char *saveFilter; // the image save dialog's entry
    const char *saveSuffix; // given to a name typed without one
    QStringList suffixes; // every extension that names the kind, the save suffix first
    QStringList openFilters; // the open dialog's entry for each of suffixes
    QByteArray magic; // the file's first bytes
    PictureFormat format; // what savePicture writes
    LoadResult (*load)(const QString &path, const ProgressFn &progress, const PictureLimits &limits);
};
// In the order of the image save dialog.
const std::vector<PictureFileKind> &pictureFileKinds();
// The kind an extension (any case, without the dot) names, or nullptr.
const PictureFileKind *pictureKindOfSuffix(const QString &suffix);
// The kind a name typed in the image dialog gives: an extension of a kind gives that kind; any other
// name gets the chosen kind's save suffix appended ("x.png" is saved as "x.png.jpg"), into *path.
const PictureFileKind &pictureKindForName(const QString &typed, const PictureFileKind &chosen, QString *path);
// The kind whose first bytes head starts with, or nullptr.
const PictureFileKind *pictureKindOfContent(const QByteArray &head);
// The open dialog's entries: all picture files, one entry per extension, then all files.
QStringList pictureOpenFilters();
// The open dialog's first entry, chosen when it opens: every kind of file Quillon opens, so a folder of
// PNG charts and PDF articles does not look empty.
QString allOpenableFilter();
// "Quillon projects (*.qlnproj)", and whether a path names one (by its suffix, as PDF files are known).
QString projectFilter();
bool isProjectFileName(const QString &path);
QStringList pictureSaveFilters();

} // namespace qln
