#include "ImageList.h"

#include <QFile>
#include <QHash>

namespace qln {

namespace {
QHash<int, QIcon> &overrides()
{
    static QHash<int, QIcon> h;
    return h;
}
} // namespace

QIcon imageListIcon(int slot)
{
    auto it = overrides().constFind(slot);
    if (it != overrides().constEnd())
        return *it;
    const QString path = QStringLiteral(":/icons/%1.svg").arg(slot, 2, 10, QLatin1Char('0'));
    if (!QFile::exists(path))
        return QIcon();
    return QIcon(path);
}

void setImageListIcon(int slot, const QIcon &icon)
{
    overrides().insert(slot, icon);
}

} // namespace qln
