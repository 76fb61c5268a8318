#include "unit1.h"

#include "RecentPictures.h"
#include "SettingsLocation.h"
#include "UserDialogs.h"
#include "WindowBounds.h"
#include "ini/Profile.h"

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
            QStringLiteral("The settings file %1 is left as it is.\n\n%2 Quillon starts with the settings it could "
                           "read and will not write this file when it closes.")
                .arg(QDir::toNativeSeparators(iniFileName()), read.problem));
    auto readInteger = [&ini](const QString &key, int32_t fallback) {
        return qln::readProfileInteger(ini, kSection, key, fallback);
    };
    auto readBool
        = [&ini](const QString &key, bool fallback) { return qln::readProfileBool(ini, kSection, key, fallback); };

    if (readBool(QStringLiteral("MAXIMIZED"), true))
        setWindowState(windowState() | Qt::WindowMaximized);
    else
        setWindowState(windowState() & ~Qt::WindowMaximized);

    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        // Outer bounds, frame included, each defaulting to the present one, then fitted to the screens
        // so the window can always be reached and is never larger than a screen can show.
        const QRect now = frameGeometry();
        qln::SavedBounds saved;
        saved.top = readInteger(QStringLiteral("WINDOW TOP"), now.top());
        saved.left = readInteger(QStringLiteral("WINDOW LEFT"), now.left());
        saved.width = readInteger(QStringLiteral("WINDOW WIDTH"), now.width());
        saved.height = readInteger(QStringLiteral("WINDOW HEIGHT"), now.height());
        qln::placeWindow(*this, saved);
        m_topLeftRead = QPoint(saved.left, saved.top);
    }

    LastDirectory = qln::readProfileText(ini, kSection, QStringLiteral("DIRECTORY"), DefaultSaveLocation());

    CursorStyle = readInteger(QStringLiteral("CURSOR"), CursorStyle);
    UpdateCursor(CursorStyle);

    PointStyle = uint8_t(readInteger(QStringLiteral("POINT STYLE"), PointStyle));
    if (PointStyle >= qln::kMarkerStyleCount)
        PointStyle = 1; // a hand-edited file may hold any number
    UpdatePointStyle(PointStyle);

    PointColor = readInteger(QStringLiteral("POINT COLOR"), PointColor);
    UpdatePointColor(PointColor);

    OptionsSound1->setChecked(readBool(QStringLiteral("SOUND"), true));
    UpdateSound(OptionsSound1->isChecked());

    ShowTips = readBool(QStringLiteral("STARTUP TIPS"), true);
    UpdateStartupTips(ShowTips);

    TipNumber = readInteger(QStringLiteral("TIP NUMBER"), TipNumber);

    RecentPictures1->load(ini);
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
    QString reason = QStringLiteral("the file that is there could not be read, so it is left as it is");
    if (ini) {
        auto writeInteger
            = [&ini](const QString &key, int32_t value) { qln::writeProfileInteger(*ini, kSection, key, value); };
        QRect bounds = frameGeometry();
        // Where the platform places windows itself, the position it reports is not one the user chose.
        if (m_topLeftRead && !qln::platformPlacesWindows())
            bounds.moveTopLeft(*m_topLeftRead);
        qln::writeProfileBool(*ini, kSection, QStringLiteral("MAXIMIZED"), windowState() & Qt::WindowMaximized);
        writeInteger(QStringLiteral("WINDOW TOP"), bounds.top());
        writeInteger(QStringLiteral("WINDOW LEFT"), bounds.left());
        writeInteger(QStringLiteral("WINDOW WIDTH"), bounds.width());
        writeInteger(QStringLiteral("WINDOW HEIGHT"), bounds.height());
        qln::writeProfileText(*ini, kSection, QStringLiteral("DIRECTORY"), LastDirectory);
        writeInteger(QStringLiteral("CURSOR"), CursorStyle);
        writeInteger(QStringLiteral("POINT STYLE"), PointStyle);
        writeInteger(QStringLiteral("POINT COLOR"), PointColor);
        qln::writeProfileBool(*ini, kSection, QStringLiteral("SOUND"), OptionsSound1->isChecked());
        qln::writeProfileBool(*ini, kSection, QStringLiteral("STARTUP TIPS"), ShowTips);
        writeInteger(QStringLiteral("TIP NUMBER"), TipNumber);
        RecentPictures1->save(*ini);
        // The user's configuration folder may not exist yet.
        QDir().mkpath(QFileInfo(path).path());
        written = qln::saveIniFile(path, *ini, &reason);
    }
    if (!written)
        qln::userDialogs().inform(this, QMessageBox::Critical, QStringLiteral("Quillon"),
            QStringLiteral("Unable to write to %1\n\n%2").arg(QDir::toNativeSeparators(path), reason));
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
