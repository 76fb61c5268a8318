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
    // A picture that opened moves to the top.
    void add(const QString &path);
    const QStringList &paths() const { return m_paths; }

signals:
    void chosen(const QString &path);

private:
    void rebuildMenu();

    QMenu *m_menu;
    QStringList m_paths;
};

} // namespace qln
