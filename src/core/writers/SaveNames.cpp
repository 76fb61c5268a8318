#include "writers/SaveNames.h"

#include <QDir>
#include <QFileInfo>

namespace qln {

QString proposedCoordinateFile(const QString &pictureFileName, const QString &folder, const QString &suffix)
{
    const QFileInfo picture(pictureFileName);
    QString base = pictureFileName == QStringLiteral("untitled") ? QString() : picture.completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("untitled");
    const QString name = base + QLatin1Char('.') + suffix;
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

QString picturePrintFile(const QString &listFile)
{
    const QFileInfo info(listFile);
    const QString suffix = info.suffix();
    QString base = info.fileName();
    if (!suffix.isEmpty())
        base.chop(int(suffix.size()) + 1);
    const QString name = base + QStringLiteral("-picture") + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    return info.path() == QStringLiteral(".") && !listFile.startsWith(QStringLiteral("./"))
        ? name
        : QDir(info.path()).filePath(name);
}

} // namespace qln
