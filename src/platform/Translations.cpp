#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace qln {

namespace {

QString g_language;

// "de_DE.UTF-8@euro" gives "de_DE" and then "de"; C and POSIX give nothing, as they mean English.
QStringList candidates(const QString &entry)
{
    QString name = entry.trimmed();
    name = name.left(name.indexOf(QLatin1Char('@')) < 0 ? name.size() : name.indexOf(QLatin1Char('@')));
    name = name.left(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')));
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return {};
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    QStringList out { name };
    const int cut = name.indexOf(QLatin1Char('_'));
    if (cut > 0)
        out << name.left(cut);
    return out;
}

} // namespace

QStringList builtInLanguages()
{
    QStringList codes;
    for (const QString &file : QDir(QStringLiteral(":/i18n")).entryList({ QStringLiteral("quillon_*.qm") }))
        codes << file.mid(8, file.size() - 8 - 3);
    return codes;
}

QString pickLanguage(const std::function<QString(const char *)> &getenv, const QStringList &available)
{
    for (const char *variable : { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const QString value = getenv(variable);
        if (value.trimmed().isEmpty())
            continue;
        // The first variable that is set decides, as for every other program: a French LANGUAGE over a
        // German LANG stays French, or English where there is no French.
        for (const QString &entry : value.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            for (const QString &code : candidates(entry)) {
                if (code == QLatin1String("en") || code.startsWith(QLatin1String("en_")))
                    return QString();
                for (const QString &have : available)
                    if (code.compare(have, Qt::CaseInsensitive) == 0)
                        return have;
            }
        }
        return QString();
    }
    return QString();
}

void installTranslations(QCoreApplication &app)
{
    const QString language
        = pickLanguage([](const char *name) { return qEnvironmentVariable(name); }, builtInLanguages());
    g_language = language;
    if (language.isEmpty())
        return;
    auto *own = new QTranslator(&app);
    if (own->load(QStringLiteral(":/i18n/quillon_%1.qm").arg(language)))
        QCoreApplication::installTranslator(own);
    // Qt's own texts (the file and print dialogs, standard buttons), where the system has them.
    auto *qt = new QTranslator(&app);
    if (qt->load(QStringLiteral("qtbase_%1").arg(language), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
}

QString uiLanguage()
{
    return g_language;
}

} // namespace qln
