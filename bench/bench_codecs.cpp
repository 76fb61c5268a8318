// Opening big JPEGs through the real loader next to a bare libjpeg decode, and saving a photograph as
// GIF next to ImageMagick. Prints figures only.
#include "Bench.h"
#include "codecs/PictureLoader.h"
#include "codecs/PictureWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

using bench::photoRow;

void writePhotoJpeg(const QString &path, int w, int h, bool progressive = false)
{
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "wb");
    jpeg_compress_struct c {};
    jpeg_error_mgr err {};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    if (progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(size_t(w) * 3);
    unsigned seed = 1;
    while (c.next_scanline < c.image_height) {
        photoRow(int(c.next_scanline), w, h, row.data(), seed);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
}

// libjpeg alone with the same settings: stdio source, RGB out, accurate DCT, fancy upsampling.
void bareDecode(const QString &path)
{
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "rb");
    jpeg_decompress_struct c {};
    jpeg_error_mgr err {};
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    jpeg_stdio_src(&c, f);
    jpeg_read_header(&c, TRUE);
    c.out_color_space = JCS_RGB;
    c.dct_method = JDCT_ISLOW;
    c.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&c);
    const size_t stride = size_t(c.output_width) * 3;
    auto *buf = static_cast<unsigned char *>(std::malloc(stride * c.output_height));
    while (c.output_scanline < c.output_height) {
        JSAMPROW rows[16];
        const int n = std::min<int>(16, int(c.output_height - c.output_scanline));
        for (int i = 0; i < n; ++i)
            rows[i] = buf + stride * (c.output_scanline + i);
        jpeg_read_scanlines(&c, rows, JDIMENSION(n));
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    std::fclose(f);
    std::free(buf);
}

// What libjpeg must hold for a multi-scan file until its last scan: every DCT coefficient of every
// component (two bytes each, 64 to a block). A single-scan file needs none of it.
double coefficientBytes(const QString &path)
{
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "rb");
    jpeg_decompress_struct c {};
    jpeg_error_mgr err {};
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    jpeg_stdio_src(&c, f);
    jpeg_read_header(&c, TRUE);
    double bytes = 0;
    if (jpeg_has_multiple_scans(&c)) {
        for (int i = 0; i < c.num_components; ++i) {
            const jpeg_component_info &comp = c.comp_info[i];
            // Whole MCU rows and columns, as libjpeg allocates them.
            const double cols = std::ceil(double(comp.width_in_blocks) / comp.h_samp_factor) * comp.h_samp_factor;
            const double rows = std::ceil(double(comp.height_in_blocks) / comp.v_samp_factor) * comp.v_samp_factor;
            bytes += cols * rows * 64 * sizeof(JCOEF);
        }
    }
    jpeg_destroy_decompress(&c);
    std::fclose(f);
    return bytes;
}

QString findTool(const char *name)
{
    // The packaged binary itself, not any wrapper earlier on the PATH.
    const QString direct = QStringLiteral("/usr/bin/") + QLatin1String(name);
    return QFileInfo(direct).isExecutable() ? direct : QString();
}

double psnrOf(const QString &compare, const QString &a, const QString &b)
{
    QProcess p;
    p.start(compare, { QStringLiteral("-metric"), QStringLiteral("PSNR"), a, b, QStringLiteral("null:") });
    p.waitForFinished(-1);
    const QString out = QString::fromLatin1(p.readAllStandardError());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^\\s*([0-9.]+)")).match(out);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

} // namespace

QLN_BENCH("codecs: open big JPEGs")
{
    QTemporaryDir dir;
    // The progressive file must hold every coefficient until its last scan, so its floor is the coefficients
    // plus the picture (about 6 bytes a pixel at 4:2:0); its limit adds that to the single-scan one.
    for (auto [side, progressive] :
        { std::pair { 5000, false }, std::pair { 12000, false }, std::pair { 5000, true } }) {
        const QString path = dir.filePath(QStringLiteral("photo%1%2.jpg").arg(side).arg(progressive ? "p" : ""));
        writePhotoJpeg(path, side, side, progressive);
        if (progressive)
            std::printf("  progressive:\n");
        const double pixels = double(side) * side;

        bench::resetPeakRss();
        const long long before = bench::currentRssBytes();
        int notices = 0;
        double t0 = bench::nowMs();
        qln::LoadResult r
            = qln::loadPictureFile(path, [&notices](qln::ProgressStage, int, const QString &) { ++notices; });
        const double firstOpen = bench::nowMs() - t0;
        const long long peak = bench::peakRssBytes();
        if (!r.ok()) {
            std::printf("  %dx%d: open failed: %s\n", side, side, r.error.toLocal8Bit().constData());
            continue;
        }
        r = {};

        std::vector<double> ours { firstOpen }, bare;
        for (int i = 0; i < 2; ++i) {
            t0 = bench::nowMs();
            qln::LoadResult again = qln::loadPictureFile(path);
            ours.push_back(bench::nowMs() - t0);
        }
        for (int i = 0; i < 3; ++i) {
            t0 = bench::nowMs();
            bareDecode(path);
            bare.push_back(bench::nowMs() - t0);
        }
        const double o = bench::median(ours), b = bench::median(bare);
        const double coefficients = coefficientBytes(path);
        const double limit = 3.5 * pixels + coefficients + 50.0 * (1 << 20);
        std::printf(
            "  %5d x %-5d open %7.0f ms, bare libjpeg %7.0f ms, ratio %.2f (target <= 1.30); %d progress notices\n",
            side, side, o, b, o / b, notices);
        std::printf("                peak RSS %.0f MB = %.2f B/px (growth during the open %.2f B/px); "
                    "limit 3.5 B/px%s + 50 MB = %.0f MB: %s\n",
            peak / 1048576.0, peak / pixels, (peak - before) / pixels,
            coefficients > 0
                ? QStringLiteral(" + coefficients %1 B/px").arg(coefficients / pixels, 0, 'f', 2).toLatin1().constData()
                : "",
            limit / 1048576.0, peak <= limit ? "within" : "OVER");
    }
}

// Our GIF save of picture (already on disk as source) against ImageMagick's convert of the same file.
void compareGif(const char *label, const QImage &picture, const QString &source, const QTemporaryDir &dir)
{
    const QString convert = findTool("convert"), compare = findTool("compare");
    const QString ours = dir.filePath(QStringLiteral("ours.gif"));
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        const double t0 = bench::nowMs();
        const QString err = qln::savePicture(picture, ours, qln::PictureFormat::Gif, { 0x0000FF });
        times.push_back(bench::nowMs() - t0);
        if (!err.isEmpty()) {
            std::printf("  GIF save failed: %s\n", err.toLocal8Bit().constData());
            return;
        }
    }
    const double oursMs = bench::median(times);
    if (convert.isEmpty() || compare.isEmpty()) {
        std::printf("  %s: GIF save %.0f ms; ImageMagick not installed, no comparison\n", label, oursMs);
        return;
    }
    const QString theirs = dir.filePath(QStringLiteral("magick.gif"));
    const double t0 = bench::nowMs();
    QProcess::execute(convert, { source, theirs });
    const double magickMs = bench::nowMs() - t0;
    const double psnrOurs = psnrOf(compare, source, ours), psnrMagick = psnrOf(compare, source, theirs);
    std::printf("  %s %d x %d GIF: ours %.0f ms, ImageMagick convert %.0f ms, ratio %.2f (target <= 0.60)\n", label,
        picture.width(), picture.height(), oursMs, magickMs, oursMs / magickMs);
    std::printf("                PSNR ours %.2f dB, ImageMagick %.2f dB, difference %+.2f dB (target >= +1.5)\n",
        psnrOurs, psnrMagick, psnrOurs - psnrMagick);
}

QLN_BENCH("codecs: save a photograph as GIF")
{
    QTemporaryDir dir;
    const int side = 5000;
    QImage photo(side, side, QImage::Format_RGB888);
    unsigned seed = 7;
    for (int y = 0; y < side; ++y)
        photoRow(y, side, side, photo.scanLine(y), seed);
    // A marker colour the palette must keep.
    photo.setPixel(100, 100, qRgb(255, 0, 0));
    const QString source = dir.filePath(QStringLiteral("source.ppm"));
    photo.save(source, "PPM");
    compareGif("synthetic photograph", photo, source, dir);

    // A second, busier picture from ImageMagick's fractal noise, softened like a lens would.
    const QString convert = findTool("convert");
    if (convert.isEmpty())
        return;
    const QString fractal = dir.filePath(QStringLiteral("fractal.ppm"));
    QProcess::execute(convert,
        { QStringLiteral("-size"), QStringLiteral("%1x%1").arg(side), QStringLiteral("-seed"), QStringLiteral("3"),
            QStringLiteral("plasma:fractal"), QStringLiteral("-blur"), QStringLiteral("0x2"), fractal });
    const QImage noise = QImage(fractal).convertToFormat(QImage::Format_RGB888);
    if (!noise.isNull())
        compareGif("fractal texture", noise, fractal, dir);
}

namespace {

bool writePpm(const QImage &picture, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QStringLiteral("P6\n%1 %2\n255\n").arg(picture.width()).arg(picture.height()).toLatin1());
    for (int y = 0; y < picture.height(); ++y)
        f.write(reinterpret_cast<const char *>(picture.constScanLine(y)), qint64(picture.width()) * 3);
    return f.error() == QFile::NoError;
}

} // namespace

// Saving the marked picture as JPEG through the program's writer next to libjpeg-turbo's own cjpeg
// with the same settings (quality 100, no chroma subsampling) on the same pixels.
QLN_BENCH("codecs: save big pictures as JPEG")
{
    const QString cjpeg = findTool("cjpeg");
    QTemporaryDir dir;
    std::vector<int> sides { 5000, 12000, 20000 };
    if (qEnvironmentVariableIsSet("QLN_BENCH_HUGE"))
        sides.push_back(30000);
    for (int side : sides) {
        const QImage picture = bench::photograph(side, side);
        const QString ours = dir.filePath(QStringLiteral("ours.jpg")),
                      theirs = dir.filePath(QStringLiteral("cjpeg.jpg"));
        std::vector<double> times;
        long long growth = 0;
        for (int i = 0; i < 3; ++i) {
            bench::resetPeakRss();
            const long long before = bench::currentRssBytes();
            const double t0 = bench::nowMs();
            const QString err = qln::savePicture(picture, ours, qln::PictureFormat::Jpeg);
            times.push_back(bench::nowMs() - t0);
            growth = std::max(growth, bench::peakRssBytes() - before);
            if (!err.isEmpty()) {
                std::printf("  %d x %d: JPEG save failed: %s\n", side, side, err.toLocal8Bit().constData());
                break;
            }
        }
        const double oursMs = bench::median(times);
        std::printf("  %5d x %-5d ours %6.0f ms, memory growth %5.1f MB (target <= 32), file %.1f MB\n", side, side,
            oursMs, growth / 1048576.0, QFileInfo(ours).size() / 1e6);
        const QString ppm = dir.filePath(QStringLiteral("same.ppm"));
        if (cjpeg.isEmpty() || !writePpm(picture, ppm)) {
            std::printf("                cjpeg (libjpeg-turbo-progs) not installed: no anchor\n");
            continue;
        }
        std::vector<double> anchor;
        long long anchorPeak = 0;
        for (int i = 0; i < 3; ++i) {
            const bench::ProgramRun run = bench::runProgram({ cjpeg.toStdString(), "-quality", "100", "-sample", "1x1",
                "-outfile", theirs.toStdString(), ppm.toStdString() });
            anchor.push_back(run.ms);
            anchorPeak = std::max(anchorPeak, run.peakRssBytes);
        }
        const double a = bench::median(anchor);
        std::printf("                cjpeg -quality 100 -sample 1x1 %6.0f ms, peak RSS %.1f MB, file %.1f MB; "
                    "ratio %.2f (target <= 1.20)\n",
            a, anchorPeak / 1048576.0, QFileInfo(theirs).size() / 1e6, oursMs / a);
        QFile::remove(ppm);
    }
}
