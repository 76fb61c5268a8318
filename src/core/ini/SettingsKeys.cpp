#include "ini/SettingsKeys.h"

#include "ini/Profile.h"

namespace qln {

const std::vector<SettingsKey> &settingsKeys()
{
    using P = Preferences;
    using R = SettingsRule;
    static const std::vector<SettingsKey> keys = {
        { "MAXIMIZED", R::YesNo, 1, false, &P::maximized },
        { "WINDOW TOP", R::Integer, std::nullopt, true, nullptr, &P::windowTop },
        { "WINDOW LEFT", R::Integer, std::nullopt, true, nullptr, &P::windowLeft },
        { "WINDOW WIDTH", R::Integer, std::nullopt, true, nullptr, &P::windowWidth },
        { "WINDOW HEIGHT", R::Integer, std::nullopt, true, nullptr, &P::windowHeight },
        { "DIRECTORY", R::Text, std::nullopt, false, nullptr, nullptr, &P::directory },
        { "CURSOR", R::Integer, std::nullopt, false, nullptr, &P::cursorStyle },
        { "POINT STYLE", R::LowByte, std::nullopt, false, nullptr, &P::pointStyle },
        { "POINT COLOR", R::Integer, std::nullopt, false, nullptr, &P::pointColor },
        { "SOUND", R::YesNo, 1, false, &P::sound },
        { "STARTUP TIPS", R::YesNo, 1, false, &P::startupTips },
        { "TIP NUMBER", R::Integer, std::nullopt, false, nullptr, &P::tipNumber },
        { "UNCERTAINTY", R::YesNo, 0, false, &P::uncertainty, nullptr, nullptr, true },
        { "SNAP TO CENTRE", R::YesNo, 0, false, &P::snapToCentre, nullptr, nullptr, true },
    };
    return keys;
}

void readSettings(const IniDocument &ini, const QString &section, Preferences &prefs,
    const std::function<void(Preferences &)> &afterMaximized)
{
    for (const SettingsKey &key : settingsKeys()) {
        if (key.yesNo == &Preferences::maximized) {
            prefs.maximized = readProfileBool(ini, section, QString::fromLatin1(key.name), *key.fixedDefault != 0);
            if (afterMaximized)
                afterMaximized(prefs);
            continue;
        }
        if (key.windowBounds && prefs.maximized)
            continue;
        const QString name = QString::fromLatin1(key.name);
        switch (key.rule) {
        case SettingsRule::YesNo:
            prefs.*key.yesNo
                = readProfileBool(ini, section, name, key.fixedDefault ? *key.fixedDefault != 0 : prefs.*key.yesNo);
            break;
        case SettingsRule::Integer:
            prefs.*key.integer = readProfileInteger(ini, section, name, key.fixedDefault.value_or(prefs.*key.integer));
            break;
        case SettingsRule::LowByte:
            prefs.*key.integer
                = uint8_t(readProfileInteger(ini, section, name, key.fixedDefault.value_or(prefs.*key.integer)));
            break;
        case SettingsRule::Text:
            prefs.*key.text = readProfileText(ini, section, name, prefs.*key.text);
            break;
        }
    }
}

void writeSettings(IniDocument &ini, const QString &section, const Preferences &prefs)
{
    for (const SettingsKey &key : settingsKeys()) {
        const QString name = QString::fromLatin1(key.name);
        if (key.writtenWhenSet && key.yesNo && !(prefs.*key.yesNo) && !ini.value(section, name))
            continue;
        switch (key.rule) {
        case SettingsRule::YesNo:
            writeProfileBool(ini, section, name, prefs.*key.yesNo);
            break;
        case SettingsRule::Integer:
        case SettingsRule::LowByte:
            writeProfileInteger(ini, section, name, prefs.*key.integer);
            break;
        case SettingsRule::Text:
            writeProfileText(ini, section, name, prefs.*key.text);
            break;
        }
    }
}

} // namespace qln
