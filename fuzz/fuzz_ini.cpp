// Arbitrary bytes as a settings file: parsing must keep every byte, and values written must read back
// while the other lines stay as they were.
#include "ini/Profile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    qln::IniDocument doc = qln::IniDocument::parse(bytes);
    if (doc.toBytes() != bytes)
        std::abort();

    const auto section = QStringLiteral("SETTINGS");
    // Reading never fails, whatever the text holds.
    (void)qln::readProfileInteger(doc, section, QStringLiteral("CURSOR"), 8);
    (void)qln::readProfileBool(doc, section, QStringLiteral("SOUND"), true);
    const QString dir = qln::readProfileText(doc, section, QStringLiteral("DIRECTORY"), QString());
    if (dir.size() > qln::kMaxProfileText)
        std::abort();

    // The input's first bytes double as the values to write, so odd texts get written too.
    const QString text = QString::fromUtf8(bytes.left(64)).simplified();
    const int32_t number = size >= 4
        ? int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24)
        : int32_t(size);
    const bool otherSettingsSection = doc.hasSection(QStringLiteral("OTHER"));
    const std::optional<QString> other = doc.value(QStringLiteral("OTHER"), QStringLiteral("CURSOR"));
    qln::writeProfileInteger(doc, section, QStringLiteral("CURSOR"), number);
    qln::writeProfileText(doc, section, QStringLiteral("directory"), text);
    qln::writeProfileBool(doc, QStringLiteral("settings"), QStringLiteral("Sound"), number & 1);

    const qln::IniDocument again = qln::IniDocument::parse(doc.toBytes());
    if (again.toBytes() != doc.toBytes())
        std::abort();
    if (qln::readProfileInteger(again, section, QStringLiteral("cursor"), number ^ 1) != number)
        std::abort();
    if (qln::readProfileBool(again, section, QStringLiteral("SOUND"), !(number & 1)) != bool(number & 1))
        std::abort();
    if (again.value(section, QStringLiteral("DIRECTORY")) != std::optional<QString>(text.trimmed()))
        std::abort();
    if (again.hasSection(QStringLiteral("OTHER")) != otherSettingsSection
        || again.value(QStringLiteral("OTHER"), QStringLiteral("CURSOR")) != other)
        std::abort();
    return 0;
}
