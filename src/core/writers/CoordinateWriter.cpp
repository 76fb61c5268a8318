#include "CoordinateWriter.h"

#include "Common.h"
#include "io/SafeSaveFile.h"
#include <QBuffer>

#include <algorithm>
#include <limits>
#include <vector>

namespace qln {

namespace {

// Collects output and hands it to the device in large blocks; a million points stay one pass.
class BlockWriter
{
public:
    explicit BlockWriter(QIODevice &device)
        : m_device(device)
        , m_buffer(kBlock)
    {
    }
    void put(const char *s)
    {
        while (*s)
            put(*s++);
    }
    void put(const QString &s)
    {
        // The list's texts and layer names are short ASCII: narrowed in place, without a temporary array.
        for (const QChar c : s)
            put(char(c.unicode()));
    }
    void put(char c)
    {
        if (m_used == kBlock)
            flush();
        m_buffer[m_used++] = c;
    }
    bool finish()
    {
        flush();
        return m_ok;
    }

private:
    static constexpr size_t kBlock = 1 << 16;
    void flush()
    {
        if (m_ok && m_used > 0 && m_device.write(m_buffer.data(), qint64(m_used)) != qint64(m_used))
            m_ok = false;
        m_used = 0;
    }
    QIODevice &m_device;
    std::vector<char> m_buffer;
    size_t m_used = 0;
    bool m_ok = true;
};

// The list's texts are whole numbers; anything else still parses as a real.
double numberOf(const QString &text)
{
    bool whole = false;
    const qlonglong n = text.toLongLong(&whole);
    return whole ? double(n) : text.toDouble();
}

// A DXF real: the list's whole numbers get a decimal point so every reader takes them as reals.
void putDxfReal(BlockWriter &out, const QString &text)
{
    out.put(text);
    if (!text.contains(QLatin1Char('.')))
        out.put(".0");
}

void writeGroup(BlockWriter &out, const char *code, const char *value)
{
    out.put(code);
    out.put('\n');
    out.put(value);
    out.put('\n');
}

void writeGroup(BlockWriter &out, const char *code, const QString &value)
{
    out.put(code);
    out.put('\n');
    out.put(value);
    out.put('\n');
}

void writeDxfHeader(BlockWriter &out, const PointListModel &points)
{
    writeGroup(out, "  0", "SECTION");
    writeGroup(out, "  2", "HEADER");
    writeGroup(out, "  9", "$ACADVER");
    writeGroup(out, "  1", "AC1009");
    writeGroup(out, "  9", "$INSBASE");
    writeGroup(out, " 10", "0.0");
    writeGroup(out, " 20", "0.0");
    writeGroup(out, " 30", "0.0");
    if (points.count() > 0) {
        // The extents let a CAD program open the drawing zoomed onto the points.
        double minX = std::numeric_limits<double>::max(), minY = minX;
        double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
        for (int i = 0; i < points.count(); ++i) {
            const double x = numberOf(points.cellText(i, 0));
            const double y = numberOf(points.cellText(i, 1));
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        writeGroup(out, "  9", "$EXTMIN");
        writeGroup(out, " 10", QString::number(minX, 'f', 1));
        writeGroup(out, " 20", QString::number(minY, 'f', 1));
        writeGroup(out, " 30", "0.0");
        writeGroup(out, "  9", "$EXTMAX");
        writeGroup(out, " 10", QString::number(maxX, 'f', 1));
        writeGroup(out, " 20", QString::number(maxY, 'f', 1));
        writeGroup(out, " 30", "0.0");
    }
    writeGroup(out, "  0", "ENDSEC");
}

// A layer name every DXF reader takes: R12 allows letters, digits, "$", "-" and "_"; anything else
// becomes "_", and a name that two series would share gets a number.
std::vector<QString> layerNames(const std::vector<Series> &series)
{
    std::vector<QString> names;
    for (const Series &s : series) {
        QString name;
        for (const QChar c : s.name)
            name += (c.unicode() < 128
                        && (c.isLetterOrNumber() || c == QLatin1Char('$') || c == QLatin1Char('-')
                            || c == QLatin1Char('_')))
                ? c
                : QLatin1Char('_');
        if (name.isEmpty())
            name = QStringLiteral("_");
        QString unique = name;
        for (int n = 2; std::any_of(names.begin(), names.end(),
                 [&](const QString &o) { return o.compare(unique, Qt::CaseInsensitive) == 0; });
             ++n)
            unique = name + QLatin1Char('_') + QString::number(n);
        names.push_back(unique);
    }
    return names;
}

// The nearest of the seven basic drawing colours (1 red .. 7 white/black), so each layer shows in its
// series' colour as near as a CAD program's palette allows.
int layerColor(ColorValue color)
{
    static const int basic[7][3] = { { 255, 0, 0 }, { 255, 255, 0 }, { 0, 255, 0 }, { 0, 255, 255 }, { 0, 0, 255 },
        { 255, 0, 255 }, { 0, 0, 0 } };
    const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    int best = 7;
    long bestDistance = -1;
    for (int i = 0; i < 7; ++i) {
        const long d = long(r - basic[i][0]) * (r - basic[i][0]) + long(g - basic[i][1]) * (g - basic[i][1])
            + long(b - basic[i][2]) * (b - basic[i][2]);
        if (bestDistance < 0 || d < bestDistance) {
            best = i + 1;
            bestDistance = d;
        }
    }
    return best;
}

void writeLayer(BlockWriter &out, const QString &name, int color)
{
    writeGroup(out, "  0", "LAYER");
    writeGroup(out, "  2", name);
    writeGroup(out, " 70", "0");
    writeGroup(out, " 62", QString::number(color));
    writeGroup(out, "  6", "CONTINUOUS");
}

void writeDxfTables(BlockWriter &out, const PointListModel &points, const std::vector<QString> &layers)
{
    writeGroup(out, "  0", "SECTION");
    writeGroup(out, "  2", "TABLES");

    writeGroup(out, "  0", "TABLE");
    writeGroup(out, "  2", "LTYPE");
    writeGroup(out, " 70", "1");
    writeGroup(out, "  0", "LTYPE");
    writeGroup(out, "  2", "CONTINUOUS");
    writeGroup(out, " 70", "0");
    writeGroup(out, "  3", "Solid line");
    writeGroup(out, " 72", "65");
    writeGroup(out, " 73", "0");
    writeGroup(out, " 40", "0.0");
    writeGroup(out, "  0", "ENDTAB");

    writeGroup(out, "  0", "TABLE");
    writeGroup(out, "  2", "LAYER");
    writeGroup(out, " 70", QString::number(1 + layers.size()));
    writeLayer(out, QStringLiteral("0"), 7);
    for (size_t i = 0; i < layers.size(); ++i)
        writeLayer(out, layers[i], layerColor(resolveColorValue(points.series()[i].color)));
    writeGroup(out, "  0", "ENDTAB");

    writeGroup(out, "  0", "ENDSEC");

    writeGroup(out, "  0", "SECTION");
    writeGroup(out, "  2", "BLOCKS");
    writeGroup(out, "  0", "ENDSEC");
}

bool writeDxf(BlockWriter &out, const PointListModel &points)
{
    // One series stays on layer 0, as a drawing without series always was; several get a layer each.
    const std::vector<QString> layers
        = points.series().size() > 1 ? layerNames(points.series()) : std::vector<QString>();
    writeDxfHeader(out, points);
    writeDxfTables(out, points, layers);
    writeGroup(out, "  0", "SECTION");
    writeGroup(out, "  2", "ENTITIES");
    for (int i = 0; i < points.count(); ++i) {
        out.put("  0\nPOINT\n  8\n");
        const int s = layers.empty() ? -1 : points.seriesIndex(points.at(i).series);
        out.put(s < 0 ? QStringLiteral("0") : layers[size_t(s)]);
        out.put("\n 10\n");
        putDxfReal(out, points.cellText(i, 0));
        out.put("\n 20\n");
        putDxfReal(out, points.cellText(i, 1));
        out.put("\n 30\n0.0\n");
    }
    writeGroup(out, "  0", "ENDSEC");
    writeGroup(out, "  0", "EOF");
    return out.finish();
}

bool writeText(BlockWriter &out, const PointListModel &points, char separator)
{
    for (int i = 0; i < points.count(); ++i) {
        out.put(points.cellText(i, 0));
        out.put(separator);
        out.put(points.cellText(i, 1));
        out.put(separator);
        out.put('0');
        out.put('\n');
    }
    return out.finish();
}

} // namespace

bool writeCoordinates(QIODevice &device, const PointListModel &points, CoordinateFormat format)
{
    BlockWriter out(device);
    switch (format) {
    case CoordinateFormat::SpaceDelimited:
        return writeText(out, points, ' ');
    case CoordinateFormat::CommaDelimited:
        return writeText(out, points, ',');
    case CoordinateFormat::TabDelimited:
        return writeText(out, points, '\t');
    case CoordinateFormat::Dxf:
        return writeDxf(out, points);
    }
    return false;
}

QByteArray coordinateFileBytes(const PointListModel &points, CoordinateFormat format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeCoordinates(buffer, points, format);
    return bytes;
}

QString saveCoordinateFile(const PointListModel &points, const QString &path, CoordinateFormat format)
{
    SafeSaveFile file(path);
    if (!file.open())
        return file.error();
    writeCoordinates(file, points, format);
    // A failed write is remembered by the file, which then refuses to replace the old one.
    if (!file.commit())
        return file.error();
    return QString();
}

} // namespace qln
