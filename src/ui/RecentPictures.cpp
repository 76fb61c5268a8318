#include "RecentPictures.h"

#include "ini/Profile.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace qln {

namespace {

const QString kSection = QStringLiteral("RECENT PICTURES");
const QString kFolderKey = QStringLiteral("DIRECTORY");

QString keyOf(int index)
{
    return QStringLiteral("FILE%1").arg(index + 1);
}

} // namespace

RecentPictures::RecentPictures(QMenu *menu)
    : QObject(menu)
    , m_menu(menu)
{
    // Files come and go while the program runs: look again each time the menu opens.
    connect(m_menu, &QMenu::aboutToShow, this, &RecentPictures::rebuildMenu);
    rebuildMenu();
}

void RecentPictures::load(const IniDocument &ini)
{
    m_paths.clear();
    for (int i = 0; i < kMaxEntries; ++i) {
        const QString path = readProfileText(ini, kSection, keyOf(i), QString());
        if (!path.isEmpty() && !m_paths.contains(path))
            m_paths.append(path);
    }
    rebuildMenu();
}

void RecentPictures::save(IniDocument &ini) const
{
    // A first run that opened nothing leaves the file with the main section alone. Otherwise every slot
    // is written, an empty one too, so a shorter list leaves no stale names behind.
    if (m_paths.isEmpty() && !ini.hasSection(kSection))
        return;
    for (int i = 0; i < kMaxEntries; ++i)
        writeProfileText(ini, kSection, keyOf(i), i < m_paths.size() ? m_paths[i] : QString());
}

QString RecentPictures::lastFolder(const IniDocument &ini)
{
    return readProfileText(ini, kSection, kFolderKey, QString());
}

void RecentPictures::saveLastFolder(IniDocument &ini, const QString &folder)
{
    if (folder.isEmpty())
        ini.removeKey(kSection, kFolderKey);
    else
        writeProfileText(ini, kSection, kFolderKey, folder);
}

void RecentPictures::add(const QString &path)
{
    const QString full = QFileInfo(path).absoluteFilePath();
    const QStringList before = m_paths;
    m_paths.removeAll(full);
    m_paths.prepend(full);
    while (m_paths.size() > kMaxEntries)
        m_paths.removeLast();
    rebuildMenu();
    if (m_paths != before)
        emit changed();
}

void RecentPictures::rebuildMenu()
{
    m_menu->clear();
    for (int i = 0; i < m_paths.size(); ++i) {
        const QString path = m_paths[i];
        // "&1" to "&8" give each entry its access key; a "&" in a name must stay a "&".
        QString name = QDir::toNativeSeparators(path);
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *a = m_menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        a->setToolTip(QDir::toNativeSeparators(path));
        a->setStatusTip(QDir::toNativeSeparators(path));
        a->setEnabled(QFileInfo(path).isFile());
        connect(a, &QAction::triggered, this, [this, path] { emit chosen(path); });
    }
    m_menu->setEnabled(!m_paths.isEmpty());
}

} // namespace qln
