#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace qln {

// An INI text held line by line as raw bytes, so that writing a value touches only that value and a
// hand-edited file keeps its comments, blank lines, foreign keys and sections exactly as they were.
// Section and key names match without regard to case; the first matching section and key win.
class IniDocument
{
public:
    IniDocument() = default;
    static IniDocument parse(const QByteArray &bytes);
    QByteArray toBytes() const;

    // The value after "=", with surrounding blanks removed; nullopt when the section or key is missing.
    std::optional<QString> value(QStringView section, QStringView key) const;
    bool hasSection(QStringView section) const;
    // The key names of the first matching section, in file order (a repeated key once).
    QStringList keys(QStringView section) const;

    // Replaces the value of the key in place, or adds "key=value" after the last line of the section
    // (a missing section is added at the end of the text). Line breaks in value become spaces, since
    // they would split the line.
    void setValue(QStringView section, QStringView key, const QString &value);
    // Takes the key's lines out of the first matching section; the other lines stay as they are.
    void removeKey(QStringView section, QStringView key);

private:
    enum class Kind { Other, Section, Key };
    struct Line
    {
        QByteArray text; // without its line break
        QByteArray eol; // "\n", "\r\n" or empty for a last line without one
        Kind kind = Kind::Other;
        QString name; // section or key name, blanks trimmed
        int valueStart = 0; // key lines: where the value (after "=" and blanks) begins in text
    };
    static Line classify(QByteArray text, QByteArray eol, bool firstLine);
    int findSection(QStringView section) const;
    int findKey(int sectionLine, QStringView key) const;
    int sectionEnd(int sectionLine) const; // index of the next section line, or the line count
    QByteArray newLineBreak() const;
    void insertLine(int at, const QByteArray &text);

    std::vector<Line> m_lines;
};

} // namespace qln
