#pragma once
// File, Open Recent: the last pictures opened, newest first, kept in a section of their own in the
// settings file so the main section's keys and their order stay as they are.
#include <QObject>
#include <QStringList>

class QMenu;

namespace qln {
class IniDocument;

class RecentPictures : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 8;

    explicit RecentPictures(QMenu *menu);

    void load(const IniDocument &ini);
    void save(IniDocument &ini) const;
    // The folder of the last picture opened, kept in the section while the main section's key has not
    // been written since (the window was not closed); empty when there is none newer. An empty folder
    // takes the key out.
    static QString lastFolder(const IniDocument &ini);
    static void saveLastFolder(IniDocument &ini, const QString &folder);
    // A picture that opened moves to the top.
    void add(const QString &path);
    const QStringList &paths() const { return m_paths; }

signals:
    void chosen(const QString &path);
    // The list is different: a picture opened that was not on top.
    void changed();

private:
    void rebuildMenu();

    QMenu *m_menu;
    QStringList m_paths;
};

} // namespace qln
