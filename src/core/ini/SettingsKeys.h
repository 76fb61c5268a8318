#pragma once
// The settings file's keys, one table row each: the key's name, how its value is read, its default and
// the preference it fills. Reading and writing walk the table in its order, so a new key is one row.
#include "ini/IniDocument.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qln {

// The preferences the settings file keeps, with the values a first start without a file has.
struct Preferences
{
    bool maximized = true;
    // The main window's outer bounds; read only while the window is not maximized.
    int32_t windowTop = 0;
    int32_t windowLeft = 0;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    QString directory; // the folder the open dialog starts in
    int32_t cursorStyle = 8;
    int32_t pointStyle = 1;
    int32_t pointColor = 255;
    bool sound = true;
    bool startupTips = true;
    int32_t tipNumber = 1;
    // Options added later than the keys above: written only once set (or already in the file), so a
    // file of a user who never turned them on stays as it was.
    bool uncertainty = false; // chart values carry their uncertainty
    bool snapToCentre = false; // clicks snap to the centre of a marker or line
};

enum class SettingsRule {
    YesNo, // an integer, 0 no and anything else yes; written as 1 or 0
    Integer, // decimal, "$" or "0x" hexadecimal; anything else reads as the default
    LowByte, // an integer of which only the low 8 bits count, as an unsigned byte
    Text, // taken as read, at most 2047 characters
};

struct SettingsKey
{
    const char *name;
    SettingsRule rule;
    // The default when the key is missing or unreadable; nothing means the preference's present value.
    std::optional<int32_t> fixedDefault;
    bool windowBounds; // read only when the window's state is normal
    // The preference it fills: exactly one of these is set.
    bool Preferences::*yesNo = nullptr;
    int32_t Preferences::*integer = nullptr;
    QString Preferences::*text = nullptr;
    // Written only when on or already in the file.
    bool writtenWhenSet = false;
};

// In the order the keys are written and read.
const std::vector<SettingsKey> &settingsKeys();

// Reads every key of section into prefs. A key without a fixed default keeps the preference's present
// value when missing, so prefs should hold the values in force (and directory the default folder).
// The window-bound keys are read only when the MAXIMIZED key just read says normal.
// afterMaximized runs once MAXIMIZED is read, before the window bounds: the window takes the state
// there and puts its present bounds into prefs, as the defaults of the bound keys.
void readSettings(const IniDocument &ini, const QString &section, Preferences &prefs,
    const std::function<void(Preferences &)> &afterMaximized = {});
// Writes every key in the table's order.
void writeSettings(IniDocument &ini, const QString &section, const Preferences &prefs);

} // namespace qln
