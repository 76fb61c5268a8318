#include "Bench.h"

#include "Points.h"
#include "writers/CoordinateWriter.h"

#include <QFileInfo>
#include <QTemporaryDir>

// A million points written as each coordinate format, through the same temporary-file path as Save.
QLN_BENCH("save 1000000 points as text and DXF")
{
    qln::PointListModel points;
    const int total = 1000000;
    points.reserve(total);
    for (int i = 0; i < total; ++i) {
        qln::TPointData p;
        p.X = (i * 7) % 5000;
        p.Y = (i * 13) % 5000;
        p.xText = p.X + 1;
        p.yText = 5000 - p.Y;
        points.append(p);
    }
    QTemporaryDir dir;
    const struct
    {
        const char *name;
        qln::CoordinateFormat format;
        const char *file;
    } runs[] = { { "space-delimited text", qln::CoordinateFormat::SpaceDelimited, "points.txt" },
        { "comma-delimited text", qln::CoordinateFormat::CommaDelimited, "points.csv" },
        { "DXF", qln::CoordinateFormat::Dxf, "points.dxf" } };
    for (const auto &run : runs) {
        const QString path = dir.filePath(QString::fromLatin1(run.file));
        std::vector<double> times;
        for (int rep = 0; rep < 3; ++rep) {
            const double start = bench::nowMs();
            const QString error = qln::saveCoordinateFile(points, path, run.format);
            times.push_back(bench::nowMs() - start);
            if (!error.isEmpty())
                std::printf("%s: failed: %s\n", run.name, error.toLocal8Bit().constData());
        }
        std::printf("%d points as %s: %.0f ms median of 3, %.1f MB (target < 1000 ms)\n", total, run.name,
            bench::median(times), double(QFileInfo(path).size()) / 1e6);
    }
}
