#include "codecs/PictureLoader.h"
#include "snap/SnapToCentre.h"

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

using namespace qln;

namespace {

// The picture a chart program would give: white or a white page with a grey grid every 16 pixels.
QImage page(bool grid)
{
    QImage img(400, 300, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    if (grid) {
        QPainter p(&img);
        p.setPen(QPen(QColor(190, 190, 190), 1));
        for (int x = 8; x < img.width(); x += 16)
            p.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, img.height()));
        for (int y = 8; y < img.height(); y += 16)
            p.drawLine(QPointF(0, y + 0.5), QPointF(img.width(), y + 0.5));
    }
    return img;
}

// Pixel (x, y) of a click stands for its centre (x, y); the painter's pixel (x, y) spans x .. x + 1.
QPointF painterPoint(QPointF centre)
{
    return centre + QPointF(0.5, 0.5);
}

enum class Shape { Disc, Square, Ring, Plus };

void drawMarker(QPainter &p, Shape shape, QPointF centre, double size, QColor colour)
{
    const QPointF c = painterPoint(centre);
    const double r = size / 2;
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (shape) {
    case Shape::Disc:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(c, r, r);
        break;
    case Shape::Square:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRect(QRectF(c.x() - r, c.y() - r, size, size));
        break;
    case Shape::Ring:
        p.setPen(QPen(colour, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r, r);
        break;
    case Shape::Plus:
        p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(c - QPointF(r, 0), c + QPointF(r, 0));
        p.drawLine(c - QPointF(0, r), c + QPointF(0, r));
        break;
    }
}

struct Marker
{
    Shape shape;
    double size;
    QColor colour;
};

// Markers of several shapes, sizes and colours at sub-pixel centres spread over the page (never on a
// grid line's crossing, as a marker on a real chart may land anywhere, but kept apart).
struct Placed
{
    Marker marker;
    QPointF centre;
};

std::vector<Placed> placeMarkers(QImage &img)
{
    const std::vector<Marker> markers = { { Shape::Disc, 4, Qt::black }, { Shape::Disc, 7, QColor(220, 30, 30) },
        { Shape::Disc, 12, QColor(20, 60, 200) }, { Shape::Disc, 20, QColor(0, 128, 0) },
        { Shape::Square, 5, Qt::black }, { Shape::Square, 9, QColor(200, 0, 200) },
        { Shape::Ring, 10, QColor(220, 30, 30) }, { Shape::Plus, 9, QColor(20, 60, 200) },
        { Shape::Disc, 6, QColor(255, 140, 0) }, { Shape::Plus, 13, Qt::black } };
    std::vector<Placed> placed;
    QPainter p(&img);
    for (size_t i = 0; i < markers.size(); ++i) {
        // Fractions that are neither halves nor quarters.
        const QPointF centre(
            40 + 70 * double(i % 5) + 0.13 + 0.17 * double(i), 60 + 110 * double(i / 5) + 0.71 - 0.19 * double(i));
        drawMarker(p, markers[i].shape, centre, markers[i].size, markers[i].colour);
        placed.push_back({ markers[i], centre });
    }
    return placed;
}

QImage rgb888(const QImage &img)
{
    return img.convertToFormat(QImage::Format_RGB888);
}

// Clicks 1 to 5 pixels off, in all directions.
const std::vector<QPointF> kOffsets
    = { { 1, 0 }, { 0, -2 }, { -1, 1 }, { 2, 2 }, { -3, 0 }, { 0, 4 }, { 3, -3 }, { -4, -2 }, { 5, 0 }, { -3, 4 } };

QByteArray jpegBytes(const QImage &rgb, int quality)
{
    jpeg_compress_struct c {};
    jpeg_error_mgr err {};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = JDIMENSION(rgb.width());
    c.image_height = JDIMENSION(rgb.height());
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(c.next_scanline)));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    QByteArray out(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}

} // namespace

struct SnapRow
{
    const char *name;
    bool grid;
    int jpegQuality; // 0: the pixels as drawn
    double tolerance;
};
void PrintTo(const SnapRow &r, std::ostream *os)
{
    *os << r.name;
}

class SnapToMarkers : public ::testing::TestWithParam<SnapRow>
{
};

// Every marker, clicked 1 to 5 pixels off its centre, snaps to that centre.
TEST_P(SnapToMarkers, LandOnTheCentre)
{
    const SnapRow row = GetParam();
    QImage drawn = page(row.grid);
    const std::vector<Placed> placed = placeMarkers(drawn);
    QImage picture = rgb888(drawn);
    if (row.jpegQuality > 0) {
        const LoadResult decoded = decodeJpegBytes(jpegBytes(picture, row.jpegQuality));
        ASSERT_TRUE(decoded.ok()) << decoded.error.toStdString();
        picture = decoded.image;
    }
    double worst = 0;
    for (const Placed &m : placed)
        for (QPointF off : kOffsets) {
            // A click lands on a whole pixel.
            const QPointF click(std::round(m.centre.x() + off.x()), std::round(m.centre.y() + off.y()));
            const std::optional<SnapResult> snap = snapToCentre(picture, click);
            ASSERT_TRUE(snap) << "size " << m.marker.size << " at " << m.centre.x() << "," << m.centre.y()
                              << " clicked at " << click.x() << "," << click.y();
            EXPECT_EQ(snap->kind, SnapResult::Kind::Marker);
            const double miss = QLineF(snap->position, m.centre).length();
            worst = std::max(worst, miss);
            EXPECT_LT(miss, row.tolerance)
                << "size " << m.marker.size << " at " << m.centre.x() << "," << m.centre.y() << " clicked at "
                << click.x() << "," << click.y() << " snapped to " << snap->position.x() << "," << snap->position.y();
            EXPECT_GT(snap->sigma.x(), 0.0);
            EXPECT_LT(snap->sigma.x(), row.tolerance);
            EXPECT_LT(snap->sigma.y(), row.tolerance);
        }
    std::printf("%s: worst miss %.3f px\n", row.name, worst);
}

INSTANTIATE_TEST_SUITE_P(Rows, SnapToMarkers,
    ::testing::Values(SnapRow { "white", false, 0, 0.1 }, SnapRow { "greyGrid", true, 0, 0.1 },
        SnapRow { "jpeg75", false, 75, 0.2 }, SnapRow { "jpeg75GreyGrid", true, 75, 0.2 }));

// Lines of several widths and slopes: a click beside one lands on its centre line, where it was clicked
// along it.
TEST(SnapToLines, LandOnTheCentreAcrossTheLine)
{
    struct LineCase
    {
        QPointF from, to; // centres, in the frame of clicks
        double width;
        QColor colour;
    };
    const std::vector<LineCase> lines
        = { { { 20, 40.3 }, { 380, 40.3 }, 1.0, Qt::black }, { { 30.6, 60 }, { 30.6, 280 }, 2.0, QColor(220, 30, 30) },
              { { 60, 80.2 }, { 380, 200.9 }, 1.5, QColor(20, 60, 200) },
              { { 40, 290.4 }, { 200, 140.1 }, 3.0, QColor(0, 128, 0) } };
    for (bool grid : { false, true }) {
        QImage drawn = page(grid);
        {
            QPainter p(&drawn);
            p.setRenderHint(QPainter::Antialiasing, true);
            for (const LineCase &l : lines) {
                p.setPen(QPen(l.colour, l.width, Qt::SolidLine, Qt::FlatCap));
                p.drawLine(painterPoint(l.from), painterPoint(l.to));
            }
        }
        const QImage picture = rgb888(drawn);
        for (const LineCase &l : lines) {
            const QLineF line(l.from, l.to);
            const QPointF along = line.unitVector().p2() - line.unitVector().p1();
            const QPointF across(-along.y(), along.x());
            for (double f : { 0.3, 0.55 })
                for (double off : { 1.0, -2.0, 3.0, -4.0, 5.0 }) {
                    const QPointF onLine = line.pointAt(f);
                    const QPointF click(
                        std::round(onLine.x() + off * across.x()), std::round(onLine.y() + off * across.y()));
                    const std::optional<SnapResult> snap = snapToCentre(picture, click);
                    ASSERT_TRUE(snap) << "width " << l.width << " clicked at " << click.x() << "," << click.y();
                    EXPECT_EQ(snap->kind, SnapResult::Kind::Line);
                    // Distance from the line's centre line.
                    const QPointF d = snap->position - l.from;
                    const double miss = std::fabs(d.x() * across.x() + d.y() * across.y());
                    EXPECT_LT(miss, 0.1) << (grid ? "grid " : "") << "width " << l.width << " clicked at " << click.x()
                                         << "," << click.y() << " snapped to " << snap->position.x() << ","
                                         << snap->position.y();
                    // Along the line it stays where it was clicked.
                    const QPointF moved = snap->position - click;
                    EXPECT_LT(std::fabs(moved.x() * along.x() + moved.y() * along.y()), 0.5);
                }
        }
    }
}

// Nothing to snap to, or a centre beyond the search radius: the click stays as it was.
TEST(SnapToCentre, RefusesWhatIsTooFarOrNotThere)
{
    QImage drawn = page(false);
    {
        QPainter p(&drawn);
        drawMarker(p, Shape::Disc, QPointF(100.3, 100.6), 30, Qt::black); // radius 15
        drawMarker(p, Shape::Disc, QPointF(300, 100), 5, Qt::black);
        // Too faint to stand out.
        drawMarker(p, Shape::Disc, QPointF(200, 200), 8, QColor(245, 245, 245));
    }
    const QImage picture = rgb888(drawn);
    EXPECT_FALSE(snapToCentre(picture, QPointF(300, 110))); // 10 px from the small marker, 7.5 from its edge
    EXPECT_FALSE(snapToCentre(picture, QPointF(200, 200)));
    EXPECT_FALSE(snapToCentre(picture, QPointF(50, 250)));
    // On the big marker's rim its centre is 14 px away: more than the radius.
    EXPECT_FALSE(snapToCentre(picture, QPointF(114, 101)));
    // Within it the snap holds.
    const std::optional<SnapResult> inside = snapToCentre(picture, QPointF(104, 103));
    ASSERT_TRUE(inside);
    EXPECT_LT(QLineF(inside->position, QPointF(100.3, 100.6)).length(), 0.1);
    // Clicks at the picture's corners and edges read only what is there.
    EXPECT_FALSE(snapToCentre(picture, QPointF(0, 0)));
    EXPECT_FALSE(snapToCentre(picture, QPointF(399, 299)));
    EXPECT_FALSE(snapToCentre(QImage(), QPointF(0, 0)));
    // A marker cut by the picture's edge still snaps within its radius, never beyond.
    QImage edge = page(false);
    {
        QPainter p(&edge);
        drawMarker(p, Shape::Disc, QPointF(1.2, 150.4), 6, Qt::black);
    }
    const std::optional<SnapResult> cut = snapToCentre(rgb888(edge), QPointF(3, 151));
    ASSERT_TRUE(cut);
    EXPECT_LE(QLineF(cut->position, QPointF(3, 151)).length(), kSnapRadius);
}
