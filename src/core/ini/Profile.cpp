#include "ini/Profile.h"
#include "RegularFile.h"

#include "io/SafeSaveFile.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace qln {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

QString capText(QString text)
{
    if (text.size() > kMaxProfileText) {
        text.truncate(kMaxProfileText);
        // Never leave half of a character that needs two code units.
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

} // namespace

std::optional<int32_t> parseProfileInteger(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    int base = 10;
    if (text.startsWith(u'$')) {
        base = 16;
        text = text.mid(1);
    } else if (text.startsWith(u"0x") || text.startsWith(u"0X")) {
        base = 16;
        text = text.mid(2);
    }
    if (text.isEmpty())
        return std::nullopt;
    uint64_t magnitude = 0;
    for (QChar c : text) {
        const int d = base == 16 ? hexDigit(c) : (c.isDigit() && c.unicode() < 128 ? c.unicode() - u'0' : -1);
        if (d < 0)
            return std::nullopt;
        magnitude = magnitude * uint64_t(base) + uint64_t(d);
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (base == 16) {
        const uint32_t bits = uint32_t(magnitude);
        return int32_t(negative ? 0u - bits : bits);
    }
    if (negative) {
        if (magnitude > 2147483648ull)
            return std::nullopt;
        return int32_t(-int64_t(magnitude));
    }
    if (magnitude > 2147483647ull)
        return std::nullopt;
    return int32_t(magnitude);
}

int32_t readProfileInteger(const IniDocument &doc, QStringView section, QStringView key, int32_t fallback)
{
    const std::optional<QString> text = doc.value(section, key);
    if (!text)
        return fallback;
    return parseProfileInteger(*text).value_or(fallback);
}

bool readProfileBool(const IniDocument &doc, QStringView section, QStringView key, bool fallback)
{
    return readProfileInteger(doc, section, key, fallback ? 1 : 0) != 0;
}

QString readProfileText(const IniDocument &doc, QStringView section, QStringView key, const QString &fallback)
{
    return capText(doc.value(section, key).value_or(fallback));
}

void writeProfileInteger(IniDocument &doc, QStringView section, QStringView key, int32_t value)
{
    doc.setValue(section, key, QString::number(value));
}

void writeProfileBool(IniDocument &doc, QStringView section, QStringView key, bool value)
{
    writeProfileInteger(doc, section, key, value ? 1 : 0);
}

void writeProfileText(IniDocument &doc, QStringView section, QStringView key, const QString &value)
{
    doc.setValue(section, key, value);
}

IniFileRead readIniFile(const QString &path, qint64 maxBytes)
{
    IniFileRead read;
    const QFileInfo info(path);
    if (!info.exists())
        return read;
    QFile file;
    QString reason;
    if (!openRegularFile(path, file, &reason)) {
        read.readable = false;
        // A folder, pipe or device stands where the file belongs: replacing it would be wrong as well.
        read.keep = !info.isFile();
        if (read.keep)
            read.problem = reason;
        return read;
    }
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes) {
        bytes.truncate(qsizetype(maxBytes));
        read.keep = true;
        read.problem = QCoreApplication::translate(
            "qln::Profile", "The file is larger than %1 MB: only its first %1 MB were read.")
                           .arg(double(maxBytes) / double(1 << 20));
    }
    read.doc = IniDocument::parse(bytes);
    return read;
}

std::optional<IniDocument> loadIniFile(const QString &path)
{
    IniFileRead read = readIniFile(path);
    if (!read.readable || read.keep)
        return std::nullopt;
    return std::move(read.doc);
}

bool saveIniFile(const QString &path, const IniDocument &doc, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo info(path);
    // Renaming over a read-only file would succeed in a writable folder; its owner meant it to stay. The
    // owner's write bit counts too, since the administrator passes every access check. Any other reason
    // (a read-only file system, another user's file) the writer gives in the system's words.
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return fail(QCoreApplication::translate("qln::Profile", "the file is read-only"));
    const QString why = saveFileSafely(path, doc.toBytes());
    if (!why.isEmpty())
        return fail(why);
    return true;
}

IniDocument withDefaults(IniDocument doc, const IniDocument &defaults, QStringView section)
{
    for (const QString &key : defaults.keys(section)) {
        if (!doc.value(section, key))
            doc.setValue(section, key, *defaults.value(section, key));
    }
    return doc;
}

} // namespace qln
