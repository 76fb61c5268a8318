#pragma once
// PDF files made by the tests: pages drawn by Qt's PDF writer (which needs a QGuiApplication for its
// fonts) and files written object by object.
#include <QByteArray>
#include <QFont>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <algorithm>

namespace fixtures {

// One page per entry: its size in points and the top-left corner of a 72-point black square on it.
struct PageSpec
{
    QSizeF points;
    QPointF square;
};

// Painter units are points here: the page has no margins and the writer 72 dots per inch.
inline QString writePdf(const QString &path, const QList<PageSpec> &pages, bool withText = true)
{
    QPdfWriter w(path);
    w.setResolution(72);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setPageSize(QPageSize(pages.first().points, QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter p(&w);
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            w.setPageSize(QPageSize(pages[i].points, QPageSize::Point, QString(), QPageSize::ExactMatch));
            w.newPage();
        }
        p.fillRect(QRectF(pages[i].square, QSizeF(72, 72)), Qt::black);
        // A red rule 2 points thick across the page at 300 points from the top, and a diagonal.
        p.setPen(QPen(Qt::red, 2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QLineF(0, 300, pages[i].points.width(), 300));
        p.setPen(QPen(Qt::blue, 1));
        p.drawLine(QLineF(10, 350, 200, 420));
        if (withText) {
            p.setPen(Qt::black);
            p.setFont(QFont(QStringLiteral("DejaVu Sans"), 24));
            p.drawText(QPointF(40, 250), QStringLiteral("Chart 42"));
        }
    }
    p.end();
    return path;
}

inline const QList<PageSpec> kLetter = { { QSizeF(612, 792), QPointF(72, 72) } };

// A PDF written object by object, with a correct cross-reference table; object 1 is the catalogue.
inline QByteArray handPdf(const QList<QByteArray> &objects)
{
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        out += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// A letter page drawing one side x side grey image, as a broken or hostile file may: Poppler needs
// seconds to draw even its thumbnail, yet the file is a few kilobytes (runs of zeros, then Flate).
inline QByteArray hugeImagePage(int side)
{
    const qint64 bytes = qint64(side) * side;
    QByteArray runs;
    runs.reserve(bytes / 128 * 2 + 4);
    for (qint64 left = bytes; left > 0; left -= 128) {
        const int n = int(std::min<qint64>(left, 128));
        runs += char(257 - n);
        runs += char(0);
    }
    runs += char(128); // end of data
    const QByteArray flate = qCompress(runs, 9).mid(4); // without Qt's length prefix: a zlib stream
    const QByteArray image = "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(side) + " /Height "
        + QByteArray::number(side) + " /ColorSpace /DeviceGray /BitsPerComponent 8"
        + " /Filter [/FlateDecode /RunLengthDecode] /Length " + QByteArray::number(flate.size()) + " >>\nstream\n"
        + flate + "\nendstream";
    const QByteArray content = "q 612 0 0 792 0 0 cm /Im1 Do Q";
    const QByteArray small = "0 0 0 rg 72 648 72 72 re f";
    return handPdf({ "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << /Im1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        image, "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 7 0 R >>",
        "<< /Length " + QByteArray::number(small.size()) + " >>\nstream\n" + small + "\nendstream" });
}

} // namespace fixtures
