#include "ini/IniDocument.h"

#include <QStringDecoder>

namespace qln {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

int skipBlanks(const QByteArray &text, int from)
{
    while (from < text.size() && isBlank(text.at(from)))
        ++from;
    return from;
}

QByteArray trimBlanks(const QByteArray &text)
{
    int begin = skipBlanks(text, 0);
    int end = int(text.size());
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool sameName(const QString &a, QStringView b)
{
    return QStringView(a).compare(b, Qt::CaseInsensitive) == 0;
}

const char kUtf8Bom[] = "\xEF\xBB\xBF";

// Names and values are UTF-8; a value that happens to begin with U+FEFF keeps it.
QString decode(const QByteArray &bytes)
{
    QStringDecoder decoder(
        QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes);
}

} // namespace

IniDocument::Line IniDocument::classify(QByteArray text, QByteArray eol, bool firstLine)
{
    Line line;
    line.text = std::move(text);
    line.eol = std::move(eol);
    // An editor may have put a byte order mark before the first section.
    const int start = (firstLine && line.text.startsWith(kUtf8Bom)) ? 3 : 0;
    const int first = skipBlanks(line.text, start);
    if (first >= line.text.size())
        return line;
    const char c = line.text.at(first);
    if (c == ';' || c == '#')
        return line;
    if (c == '[') {
        const int close = int(line.text.indexOf(']', first + 1));
        if (close < 0)
            return line;
        line.kind = Kind::Section;
        line.name = decode(trimBlanks(line.text.mid(first + 1, close - first - 1)));
        return line;
    }
    const int eq = int(line.text.indexOf('=', first));
    if (eq < 0)
        return line;
    const QByteArray key = trimBlanks(line.text.mid(first, eq - first));
    if (key.isEmpty())
        return line;
    line.kind = Kind::Key;
    line.name = decode(key);
    line.valueStart = skipBlanks(line.text, eq + 1);
    return line;
}

IniDocument IniDocument::parse(const QByteArray &bytes)
{
    IniDocument doc;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', pos);
        if (nl < 0) {
            // A carriage return at the very end is the start of a line break, not part of the text.
            QByteArray rest = bytes.mid(pos);
            QByteArray eol;
            if (rest.endsWith('\r')) {
                rest.chop(1);
                eol = QByteArrayLiteral("\r");
            }
            doc.m_lines.push_back(classify(std::move(rest), std::move(eol), doc.m_lines.empty()));
            break;
        }
        qsizetype end = nl;
        if (end > pos && bytes.at(end - 1) == '\r')
            --end;
        doc.m_lines.push_back(classify(bytes.mid(pos, end - pos), bytes.mid(end, nl + 1 - end), doc.m_lines.empty()));
        pos = nl + 1;
    }
    return doc;
}

QByteArray IniDocument::toBytes() const
{
    QByteArray out;
    for (const Line &line : m_lines) {
        out += line.text;
        out += line.eol;
    }
    return out;
}

int IniDocument::findSection(QStringView section) const
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Section && sameName(m_lines[i].name, section))
            return int(i);
    }
    return -1;
}

int IniDocument::sectionEnd(int sectionLine) const
{
    for (size_t i = size_t(sectionLine) + 1; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Section)
            return int(i);
    }
    return int(m_lines.size());
}

int IniDocument::findKey(int sectionLine, QStringView key) const
{
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        if (m_lines[size_t(i)].kind == Kind::Key && sameName(m_lines[size_t(i)].name, key))
            return i;
    }
    return -1;
}

bool IniDocument::hasSection(QStringView section) const
{
    return findSection(section) >= 0;
}

QStringList IniDocument::keys(QStringView section) const
{
    QStringList names;
    const int s = findSection(section);
    if (s < 0)
        return names;
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i) {
        const Line &line = m_lines[size_t(i)];
        if (line.kind == Kind::Key && findKey(s, line.name) == i)
            names.append(line.name);
    }
    return names;
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const
{
    const int s = findSection(section);
    if (s < 0)
        return std::nullopt;
    const int k = findKey(s, key);
    if (k < 0)
        return std::nullopt;
    const Line &line = m_lines[size_t(k)];
    return decode(trimBlanks(line.text.mid(line.valueStart)));
}

QByteArray IniDocument::newLineBreak() const
{
    // New lines follow the file's own convention, so a file made on another system stays uniform.
    for (const Line &line : m_lines) {
        if (line.eol.endsWith('\n'))
            return line.eol;
    }
    return QByteArrayLiteral("\n");
}

void IniDocument::insertLine(int at, const QByteArray &text)
{
    const QByteArray eol = newLineBreak();
    if (at > 0) {
        QByteArray &before = m_lines[size_t(at) - 1].eol;
        if (before.isEmpty())
            before = eol;
        else if (before == "\r")
            before = QByteArrayLiteral("\r\n");
    }
    m_lines.insert(m_lines.begin() + at, classify(text, eol, at == 0));
}

void IniDocument::setValue(QStringView section, QStringView key, const QString &value)
{
    QString flat = value;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray bytes = flat.toUtf8();

    int s = findSection(section);
    if (s < 0) {
        s = int(m_lines.size());
        insertLine(s, QByteArrayLiteral("[") + section.toUtf8() + QByteArrayLiteral("]"));
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        Line &line = m_lines[size_t(k)];
        line.text = line.text.left(line.valueStart) + bytes;
        return;
    }
    int after = s;
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i) {
        if (m_lines[size_t(i)].kind == Kind::Key)
            after = i;
    }
    insertLine(after + 1, key.toUtf8() + '=' + bytes);
}

void IniDocument::removeKey(QStringView section, QStringView key)
{
    const int s = findSection(section);
    if (s < 0)
        return;
    // Every line of the key, should the user have written it twice.
    for (int k = findKey(s, key); k >= 0; k = findKey(s, key))
        m_lines.erase(m_lines.begin() + k);
}

} // namespace qln
