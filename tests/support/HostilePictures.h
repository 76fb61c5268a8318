#pragma once
// Small files that claim or hold pictures far beyond the limits, made byte by byte, for the loader's and
// the clipboard's tests.
#include <QByteArray>
#include <QtEndian>

namespace qln::test {

inline quint32 pngCrc(const QByteArray &bytes)
{
    quint32 c = 0xFFFFFFFFu;
    for (char ch : bytes) {
        c ^= uchar(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

inline QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(pngCrc(body), crc.data());
    return out + body + crc;
}

// A real, complete 1-bit grey PNG of w x h white pixels: tiny as a file, huge once decoded. With
// fullData false the image data stops after the first rows, which is enough for anything that reads the
// header alone.
inline QByteArray monoPng(quint32 w, quint32 h, bool fullData = true)
{
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(w, ihdr.data());
    qToBigEndian<quint32>(h, ihdr.data() + 4);
    ihdr[8] = 1; // bit depth
    ihdr[9] = 0; // grey
    const qsizetype stride = qsizetype((w + 7) / 8) + 1;
    QByteArray raw(stride * qsizetype(fullData ? h : 2), '\xFF');
    for (qsizetype i = 0; i < raw.size(); i += stride)
        raw[i] = 0; // filter: none
    const QByteArray zlib = qCompress(raw, 9).mid(4); // qCompress puts the length first
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", zlib)
        + pngChunk("IEND", QByteArray());
}

// An icon file whose one directory entry says 256 x 256 (stored as 0) and holds entry instead.
inline QByteArray iconHolding(const QByteArray &entry)
{
    QByteArray ico(6 + 16, '\0');
    ico[2] = 1; // type: icon
    ico[4] = 1; // one entry
    ico[10] = 1; // planes
    ico[12] = 32; // bits per pixel
    qToLittleEndian<quint32>(quint32(entry.size()), ico.data() + 14);
    qToLittleEndian<quint32>(22, ico.data() + 18);
    return ico + entry;
}

// The bitmap header of an icon entry of w x h pixels at 32 bits (its height counts the mask too), with
// only the first few pixel rows behind it.
inline QByteArray iconBitmapEntry(qint32 w, qint32 h)
{
    QByteArray b(40, '\0');
    qToLittleEndian<quint32>(40, b.data());
    qToLittleEndian<qint32>(w, b.data() + 4);
    qToLittleEndian<qint32>(2 * h, b.data() + 8);
    qToLittleEndian<quint16>(1, b.data() + 12);
    qToLittleEndian<quint16>(32, b.data() + 14);
    return b + QByteArray(425, '\x7F');
}

} // namespace qln::test
