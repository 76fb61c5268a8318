#include "CodecSupport.h"
#include "PictureLoader.h"

#include "RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace qln {

namespace {

// Real progressive files have a dozen scans; thousands of tiny ones are a way to make a small file
// take minutes, each scan walking the whole picture.
constexpr int kMaxScans = 500;

struct JpegDecoder
{
    jpeg_decompress_struct cinfo {};
    struct ErrorManager
    {
        jpeg_error_mgr pub;
        std::jmp_buf jump;
    } err {};
    jpeg_progress_mgr progressMgr {};
    codec::ProgressReporter *report = nullptr;
    PictureLimits limits;
    const unsigned char *mem = nullptr;
    unsigned long memSize = 0;
    std::FILE *file = nullptr;

    bool created = false;
    QImage image;
    QString error;
    std::vector<JSAMPLE> cmykRow;
    QSize fitBox; // valid: decode reduced, no smaller than what fits this box needs
    int denominator = 1; // the reduction used
    int endOfFileRow = -1; // rows returned when the file ran out
    int firstMissingRow = -1; // the first output row that the data did not reach
    bool progressive = false;

    ~JpegDecoder()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

JpegDecoder &decoderOf(j_common_ptr cinfo)
{
    return *static_cast<JpegDecoder *>(cinfo->client_data);
}

void errorExit(j_common_ptr cinfo)
{
    JpegDecoder &d = decoderOf(cinfo);
    if (d.error.isEmpty()) {
        const int code = cinfo->err->msg_code;
        if (code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE || code == JERR_TFILE_CREATE) {
            d.error = QCoreApplication::translate("qln::Codecs", "There is not enough memory to open this picture.");
        } else {
            char text[JMSG_LENGTH_MAX];
            (*cinfo->err->format_message)(cinfo, text);
            d.error = codec::damagedMessage(QStringLiteral("JPEG"), QString::fromLocal8Bit(text) + QLatin1Char('.'));
        }
    }
    std::longjmp(d.err.jump, 1);
}

// Warnings never stop the decode (a little corrupt data still gives a picture), but the end of the
// file arriving early marks where the real rows stop.
void emitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    JpegDecoder &d = decoderOf(cinfo);
    if (cinfo->err->msg_code == JWRN_JPEG_EOF && d.endOfFileRow < 0)
        d.endOfFileRow = int(d.cinfo.output_scanline);
    // Only data that the decoder really needed makes the rows missing; a file that merely lacks its
    // end marker is whole. An end marker in the middle of the data is a cut as well.
    if (cinfo->err->msg_code == JWRN_HIT_MARKER && d.firstMissingRow < 0) {
        if (d.endOfFileRow >= 0)
            d.firstMissingRow = d.endOfFileRow;
        else if (d.cinfo.unread_marker == JPEG_EOI)
            d.firstMissingRow = d.endOfFileRow = int(d.cinfo.output_scanline);
    }
}

void progressMonitor(j_common_ptr cinfo)
{
    JpegDecoder &d = decoderOf(cinfo);
    if (d.cinfo.input_scan_number > kMaxScans) {
        d.error = codec::damagedMessage(QStringLiteral("JPEG"),
            QCoreApplication::translate("qln::Codecs", "it holds more than %1 scans.").arg(kMaxScans));
        std::longjmp(d.err.jump, 1);
    }
    const jpeg_progress_mgr *p = cinfo->progress;
    if (p->total_passes <= 0 || p->pass_limit <= 0)
        return;
    const double fraction = (p->completed_passes + double(p->pass_counter) / double(p->pass_limit)) / p->total_passes;
    d.report->update(qint64(fraction * 1000), 1000);
}

// Beside the picture, a multi-scan file holds the coefficients of every block until its last scan.
qint64 coefficientBytes(jpeg_decompress_struct &c)
{
    qint64 bytes = 0;
    if (c.progressive_mode || jpeg_has_multiple_scans(&c)) {
        for (int i = 0; i < c.num_components; ++i) {
            const jpeg_component_info &comp = c.comp_info[i];
            const qint64 wBlocks = (qint64(c.image_width) * comp.h_samp_factor + 8 * c.max_h_samp_factor - 1)
                / (8 * c.max_h_samp_factor);
            const qint64 hBlocks = (qint64(c.image_height) * comp.v_samp_factor + 8 * c.max_v_samp_factor - 1)
                / (8 * c.max_v_samp_factor);
            bytes += (wBlocks + comp.h_samp_factor) * (hBlocks + comp.v_samp_factor) * qint64(sizeof(JBLOCK));
        }
    }
    return bytes;
}

// Everything libjpeg may jump out of lives in the decoder object, so nothing here needs unwinding.
bool run(JpegDecoder &d)
{
    if (setjmp(d.err.jump))
        return false;

    jpeg_decompress_struct &c = d.cinfo;
    c.err = jpeg_std_error(&d.err.pub);
    d.err.pub.error_exit = errorExit;
    d.err.pub.emit_message = emitMessage;
    jpeg_create_decompress(&c);
    d.created = true;
    c.client_data = &d;
    c.mem->max_memory_to_use = long(qMin<qint64>(d.limits.maxBytes > 0 ? d.limits.maxBytes : LONG_MAX, LONG_MAX));
    d.progressMgr.progress_monitor = progressMonitor;
    c.progress = &d.progressMgr;

    if (d.file)
        jpeg_stdio_src(&c, d.file);
    else
        jpeg_mem_src(&c, d.mem, d.memSize);

    jpeg_read_header(&c, TRUE);
    const bool cmyk = c.jpeg_color_space == JCS_CMYK || c.jpeg_color_space == JCS_YCCK;
    c.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    c.dct_method = JDCT_ISLOW;
    c.do_fancy_upsampling = TRUE;
    if (d.fitBox.isValid()) {
        // The picture itself stays within the loader's limits, whatever its reduced size.
        d.error = checkPictureSize(c.image_width, c.image_height, 0, coefficientBytes(c), d.limits);
        if (!d.error.isEmpty())
            return false;
        // libjpeg decodes at 1/2, 1/4 or 1/8 for a fraction of the work: the largest reduction that still
        // leaves at least as many pixels as the box shows.
        const double most = std::max(double(c.image_width) / std::max(1, d.fitBox.width()),
            double(c.image_height) / std::max(1, d.fitBox.height()));
        d.denominator = 1;
        for (int den : { 8, 4, 2 })
            if (den <= most) {
                d.denominator = den;
                break;
            }
        c.scale_num = 1;
        c.scale_denom = unsigned(d.denominator);
    }
    jpeg_calc_output_dimensions(&c);
    d.progressive = c.progressive_mode || jpeg_has_multiple_scans(&c);

    d.error = checkPictureSize(c.output_width, c.output_height, 3, coefficientBytes(c), d.limits);
    if (!d.error.isEmpty())
        return false;
    d.image = codec::allocatePicture(int(c.output_width), int(c.output_height), d.error);
    if (d.image.isNull())
        return false;
    if (cmyk)
        d.cmykRow.resize(size_t(c.output_width) * 4);

    d.report->start();
    jpeg_start_decompress(&c);
    if (c.output_components != (cmyk ? 4 : 3)) {
        d.error = codec::damagedMessage(
            QStringLiteral("JPEG"), QCoreApplication::translate("qln::Codecs", "its colour channels are not usable."));
        return false;
    }

    // Adobe's CMYK files store the channels inverted.
    const bool inverted = c.saw_Adobe_marker;
    JSAMPROW rows[16];
    while (c.output_scanline < c.output_height) {
        // Past the end of the data every further row would be whitened anyway.
        if (d.firstMissingRow >= 0 && !d.progressive)
            break;
        const int y = int(c.output_scanline);
        if (cmyk) {
            rows[0] = d.cmykRow.data();
            if (jpeg_read_scanlines(&c, rows, 1) != 1)
                break;
            uchar *out = d.image.scanLine(y);
            const JSAMPLE *in = d.cmykRow.data();
            for (JDIMENSION x = 0; x < c.output_width; ++x, in += 4, out += 3) {
                const int k = inverted ? in[3] : 255 - in[3];
                for (int ch = 0; ch < 3; ++ch) {
                    const int v = inverted ? in[ch] : 255 - in[ch];
                    out[ch] = uchar((v * k + 127) / 255);
                }
            }
        } else {
            const int n = qMin<int>(16, int(c.output_height) - y);
            for (int i = 0; i < n; ++i)
                rows[i] = d.image.scanLine(y + i);
            if (jpeg_read_scanlines(&c, rows, JDIMENSION(n)) == 0)
                break;
        }
    }
    if (c.output_scanline < c.output_height && d.firstMissingRow < 0)
        d.firstMissingRow = int(c.output_scanline);
    // After the data ran out there is nothing left to check at the end; the abort happens on destroy.
    if (d.endOfFileRow < 0)
        jpeg_finish_decompress(&c);
    return true;
}

LoadResult decode(JpegDecoder &d, const ProgressFn &progress, const PictureLimits &limits)
{
    codec::ProgressReporter report(progress);
    d.report = &report;
    d.limits = limits;
    LoadResult r;
    const bool ok = run(d);
    if (!ok) {
        // Once the data ran out, whatever libjpeg trips over next is the cut, not the cause.
        if (d.endOfFileRow >= 0 && d.firstMissingRow <= 0 && codec::isDamagedMessage(QStringLiteral("JPEG"), d.error))
            r.error = QCoreApplication::translate(
                "qln::Codecs", "The JPEG file is cut short: it ends before the picture does.");
        else
            r.error = d.error.isEmpty() ? codec::damagedMessage(QStringLiteral("JPEG")) : d.error;
        return r;
    }
    // A file cut short keeps the rows that arrived and shows the rest white, as picture programs do.
    // A multi-scan file has every row from its first scans, only coarser, so it stays as decoded.
    if (d.firstMissingRow >= 0 && !d.progressive) {
        if (d.firstMissingRow == 0) {
            r.error = QCoreApplication::translate(
                "qln::Codecs", "The JPEG file is cut short: it ends before the first rows of the picture.");
            return r;
        }
        for (int y = d.firstMissingRow; y < d.image.height(); ++y)
            std::memset(d.image.scanLine(y), 0xFF, size_t(d.image.width()) * 3);
        r.notice = QCoreApplication::translate("qln::Codecs",
            "The JPEG file is cut short: only the first %1 of its %2 rows could be read. The "
            "rows below them are shown white.")
                       .arg(QLocale().toString(d.firstMissingRow), QLocale().toString(d.image.height()));
    } else if (d.firstMissingRow >= 0) {
        r.notice = QCoreApplication::translate("qln::Codecs",
            "The JPEG file is cut short: its %1 rows could be read only from its first scans, "
            "so the picture shows less detail than the whole file would.")
                       .arg(QLocale().toString(d.image.height()));
    }
    report.finish();
    r.image = std::move(d.image);
    return r;
}

} // namespace

namespace codec {

LoadResult decodeJpegReduced(std::FILE *file, QSize box, int *denominator, const PictureLimits &limits)
{
    JpegDecoder d;
    d.file = file;
    d.fitBox = box.isValid() ? box : QSize(1, 1);
    LoadResult r = decode(d, ProgressFn(), limits);
    if (denominator)
        *denominator = d.denominator;
    return r;
}

} // namespace codec

LoadResult decodeJpegBytes(const QByteArray &bytes, const ProgressFn &progress, const PictureLimits &limits)
{
    JpegDecoder d;
    if (bytes.isEmpty()) {
        LoadResult r;
        r.error = QCoreApplication::translate("qln::Codecs", "The JPEG file is empty.");
        return r;
    }
    d.mem = reinterpret_cast<const unsigned char *>(bytes.constData());
    d.memSize = static_cast<unsigned long>(bytes.size());
    return decode(d, progress, limits);
}

LoadResult loadJpegFile(const QString &path, const ProgressFn &progress, const PictureLimits &limits)
{
    LoadResult r;
    const int fd = openRegularFileDescriptor(path, &r.error);
    if (fd < 0)
        return r;
    std::FILE *f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        r.error = QCoreApplication::translate("qln::Codecs", "There is not enough memory to open this picture.");
        return r;
    }
    auto closer = codec::onExit([f] { std::fclose(f); });
    struct stat st
    {
    };
    if (::fstat(fd, &st) == 0 && st.st_size == 0) {
        r.error = QCoreApplication::translate("qln::Codecs", "The JPEG file is empty.");
        return r;
    }
    JpegDecoder d;
    d.file = f;
    return decode(d, progress, limits);
}

} // namespace qln
