#pragma once
// The language of the program's texts, chosen as other desktop programs choose theirs: the first of
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set decides (LANGUAGE may list several, tried in
// order); a language without a translation, or C / POSIX, gives English. Numbers are no part of this:
// they follow the locale as before.
#include <QString>
#include <QStringList>

#include <functional>

class QCoreApplication;

namespace qln {

// The language codes with a translation built in ("de", ...); English needs none.
QStringList builtInLanguages();
// The language the environment asks for among those available: a code from available, or empty for
// English. getenv answers for one variable (empty when unset).
QString pickLanguage(const std::function<QString(const char *)> &getenv, const QStringList &available);
// Installs the program's translation and Qt's own for the environment's language, if there is one,
// and remembers the language for uiLanguage(). Call once, right after the application is made.
void installTranslations(QCoreApplication &app);
// The language installTranslations chose: empty for English.
QString uiLanguage();

} // namespace qln
