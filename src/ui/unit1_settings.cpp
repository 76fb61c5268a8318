#include "unit1.h"

#include "Logging.h"
#include "RecentPictures.h"
#include "SettingsLocation.h"
#include "UserDialogs.h"
#include "WindowBounds.h"
#include "ini/Profile.h"
#include "ini/SettingsKeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString &iniFileOverride()
{
    static QString path;
    return path;
}

const QString kSection = QStringLiteral("SETTINGS");

// The settings file as read at start: an installed copy's own file over the defaults shipped beside it.
qln::IniFileRead readSettingsDocument()
{
    qln::IniFileRead read = qln::readIniFile(TForm1::iniFileName());
    qCInfo(qln::lcSettings).noquote() << "read" << TForm1::iniFileName()
                                      << (read.problem.isEmpty() ? QString() : read.problem)
                                      << (read.keep ? "(left as it is)" : "");
    const QString defaults = TForm1::iniDefaultsFileName();
    if (!defaults.isEmpty()) {
        if (const auto shipped = qln::loadIniFile(defaults))
            read.doc = qln::withDefaults(std::move(read.doc), *shipped, kSection);
    }
    return read;
}

} // namespace

void TForm1::ReadIniFile()
{
    const qln::IniFileRead read = readSettingsDocument();
    const qln::IniDocument &ini = read.doc;
    m_keepIniFile = read.keep;
    if (read.keep)
        qln::userDialogs().inform(this, QMessageBox::Warning, QStringLiteral("Quillon"),
            tr("The settings file %1 is left as it is.\n\n%2 Quillon starts with the settings it could "
               "read and will not write this file when it closes.")
                .arg(QDir::toNativeSeparators(iniFileName()), read.problem));
    qln::Preferences prefs;
    prefs.directory = DefaultSaveLocation();
    prefs.cursorStyle = CursorStyle;
    prefs.pointStyle = PointStyle;
    prefs.pointColor = PointColor;
    prefs.tipNumber = tipNumber();
    qln::readSettings(ini, kSection, prefs, [this](qln::Preferences &p) {
        if (p.maximized)
            setWindowState(windowState() | Qt::WindowMaximized);
        else
            setWindowState(windowState() & ~Qt::WindowMaximized);
        // Bounds are read only in the normal state (the table skips them while maximized), each defaulting
        // to the present one.
        p.maximized = windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen);
        const QRect now = frameGeometry();
        p.windowTop = now.top();
        p.windowLeft = now.left();
        p.windowWidth = now.width();
        p.windowHeight = now.height();
    });
    if (!prefs.maximized) {
        // Fitted to the screens, so the window can always be reached and is never larger than a screen.
        qln::SavedBounds saved;
        saved.top = prefs.windowTop;
        saved.left = prefs.windowLeft;
        saved.width = prefs.windowWidth;
        saved.height = prefs.windowHeight;
        qln::placeWindow(*this, saved);
        m_topLeftRead = QPoint(saved.left, saved.top);
    }
    LastDirectory = prefs.directory;
    // A folder newer than the key: the last run was ended without closing its window.
    const QString newerFolder = qln::RecentPictures::lastFolder(ini);
    if (!newerFolder.isEmpty())
        LastDirectory = newerFolder;
    CursorStyle = prefs.cursorStyle;
    UpdateCursor(CursorStyle);
    // A hand-edited file may hold any number; UpdatePointStyle falls back to the default style.
    PointStyle = prefs.pointStyle;
    UpdatePointStyle(PointStyle);
    UpdatePointColor(prefs.pointColor);
    OptionsSound1->setChecked(prefs.sound);
    UpdateSound(OptionsSound1->isChecked());
    UpdateStartupTips(prefs.startupTips);
    tipNumber() = prefs.tipNumber;
    OptionsUncertainty->setChecked(prefs.uncertainty);
    OptionsSnapToCentre->setChecked(prefs.snapToCentre);

    RecentPictures1->load(ini);
}

void TForm1::noteNormalBounds()
{
    if (!isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    const QRect now = frameGeometry();
    if (now == m_normalBounds[0])
        return;
    m_normalBounds[1] = m_normalBounds[0];
    m_normalBounds[0] = now;
}

void TForm1::WriteIniFile()
{
    // A file that was not an ordinary file, or was read only in part, is left as it is (the user was told).
    if (m_keepIniFile)
        return;
    const QString path = iniFileName();
    // The file is read again so that lines the user added while the program ran are kept too.
    std::optional<qln::IniDocument> ini = qln::loadIniFile(path);
    bool written = false;
    QString reason = tr("the file that is there could not be read, so it is left as it is");
    if (ini) {
        QRect bounds = frameGeometry();
        if (windowState() & Qt::WindowMaximized) {
            // The normal window's bounds, so that restoring it after the next start gives it back; a window
            // never normal in this run keeps the bounds the file holds.
            const QRect &seen = m_normalBounds[0] != bounds ? m_normalBounds[0] : m_normalBounds[1];
            if (!seen.isEmpty())
                bounds = seen;
            else
                bounds = QRect(qln::readProfileInteger(*ini, kSection, u"WINDOW LEFT", bounds.left()),
                    qln::readProfileInteger(*ini, kSection, u"WINDOW TOP", bounds.top()),
                    qln::readProfileInteger(*ini, kSection, u"WINDOW WIDTH", bounds.width()),
                    qln::readProfileInteger(*ini, kSection, u"WINDOW HEIGHT", bounds.height()));
        }
        // Where the platform places windows itself, the position it reports is not one the user chose.
        if (m_topLeftRead && !qln::platformPlacesWindows())
            bounds.moveTopLeft(*m_topLeftRead);
        qln::Preferences prefs;
        prefs.maximized = windowState() & Qt::WindowMaximized;
        prefs.windowTop = bounds.top();
        prefs.windowLeft = bounds.left();
        prefs.windowWidth = bounds.width();
        prefs.windowHeight = bounds.height();
        prefs.directory = LastDirectory;
        prefs.cursorStyle = CursorStyle;
        prefs.pointStyle = PointStyle;
        prefs.pointColor = PointColor;
        prefs.sound = OptionsSound1->isChecked();
        prefs.startupTips = ShowTips;
        prefs.tipNumber = tipNumber();
        prefs.uncertainty = OptionsUncertainty->isChecked();
        prefs.snapToCentre = OptionsSnapToCentre->isChecked();
        qln::writeSettings(*ini, kSection, prefs);
        RecentPictures1->save(*ini);
        // The main section's key holds the folder now.
        qln::RecentPictures::saveLastFolder(*ini, QString());
        // The user's configuration folder may not exist yet.
        QDir().mkpath(QFileInfo(path).path());
        written = qln::saveIniFile(path, *ini, &reason);
    }
    if (written)
        qCInfo(qln::lcSettings).noquote() << "wrote" << path;
    else
        qCInfo(qln::lcSettings).noquote() << "could not write" << path << ":" << reason;
    if (!written)
        qln::userDialogs().inform(this, QMessageBox::Critical, QStringLiteral("Quillon"),
            tr("Unable to write to %1\n\n%2").arg(QDir::toNativeSeparators(path), reason));
}

void TForm1::WriteRecentPictures()
{
    if (m_keepIniFile)
        return;
    const QString path = iniFileName();
    // The rest of the file stays as it is on disk; the main section is written when the window closes.
    std::optional<qln::IniDocument> ini = QFileInfo::exists(path) ? qln::loadIniFile(path) : qln::IniDocument();
    if (!ini)
        return;
    RecentPictures1->save(*ini);
    qln::RecentPictures::saveLastFolder(*ini, LastDirectory);
    QDir().mkpath(QFileInfo(path).path());
    // A failure here is told when the window closes and the whole file is written.
    QString reason;
    qln::saveIniFile(path, *ini, &reason);
}

void TForm1::setIniFileName(const QString &path)
{
    iniFileOverride() = path;
}

QString TForm1::iniFileName()
{
    if (!iniFileOverride().isEmpty())
        return iniFileOverride();
    return qln::settingsLocation(QCoreApplication::applicationFilePath()).file;
}

QString TForm1::iniDefaultsFileName()
{
    if (!iniFileOverride().isEmpty())
        return QString();
    return qln::settingsLocation(QCoreApplication::applicationFilePath()).defaults;
}

QString TForm1::DefaultSaveLocation()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir::toNativeSeparators(documents.isEmpty() ? QDir::currentPath() : documents);
}
