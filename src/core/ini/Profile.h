#pragma once
// The settings file's reading and writing rules on top of IniDocument: integers in signed decimal or
// hexadecimal ("$1F", "0x1F"), yes/no values as integers, texts of at most kMaxProfileText characters,
// and a file that is replaced whole so an interrupted write never leaves half of it behind.
#include "ini/IniDocument.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace qln {

constexpr int kMaxProfileText = 2047;

// Signed decimal, or hexadecimal after "$", "0x" or "0X" (an optional sign first); hexadecimal takes up
// to 32 bits, so "$FFFFFFFF" is -1. Blanks around the number are allowed; anything else is not a number.
std::optional<int32_t> parseProfileInteger(QStringView text);

int32_t readProfileInteger(const IniDocument &doc, QStringView section, QStringView key, int32_t fallback);
// 0 is no, every other integer yes; a value that is no integer gives the fallback.
bool readProfileBool(const IniDocument &doc, QStringView section, QStringView key, bool fallback);
// A present key gives its value even when empty; either result is cut to kMaxProfileText characters.
QString readProfileText(const IniDocument &doc, QStringView section, QStringView key, const QString &fallback);

void writeProfileInteger(IniDocument &doc, QStringView section, QStringView key, int32_t value);
void writeProfileBool(IniDocument &doc, QStringView section, QStringView key, bool value);
void writeProfileText(IniDocument &doc, QStringView section, QStringView key, const QString &value);

// doc with every key of defaults' section that doc's same section lacks added to it.
IniDocument withDefaults(IniDocument doc, const IniDocument &defaults, QStringView section);

// No settings file is read beyond this; a larger one is read in its first part and left as it is.
constexpr qint64 kMaxIniFileBytes = qint64(1) << 20;

// A settings file as read. A missing file reads as an empty document. Only an ordinary file is read, and
// nothing waits: a named pipe or device under the file's name is not read at all. keep says the file must
// not be written over (it was not an ordinary file, or only its first kMaxIniFileBytes were read), and
// problem then says why, in words for the user.
struct IniFileRead
{
    IniDocument doc;
    bool readable = true; // false: the file exists but could not be read (doc is empty)
    bool keep = false;
    QString problem;
};
IniFileRead readIniFile(const QString &path, qint64 maxBytes = kMaxIniFileBytes);

// The document to update before writing: nullopt for a file that exists but cannot be read whole, which
// must then not be written over either.
std::optional<IniDocument> loadIniFile(const QString &path);
// Writes the whole text to a temporary file beside path and renames it over the old one. An existing
// file that is read-only is not replaced. On failure returns false with a reason in *error.
bool saveIniFile(const QString &path, const IniDocument &doc, QString *error = nullptr);

} // namespace qln
