#include "PngEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <QCoreApplication>

namespace qln {

namespace {

// About 2 MB of rows per stripe: a few milliseconds of deflate, so the calling thread hears often, and
// big enough that restarting the dictionary at each stripe costs nothing measurable in size.
constexpr qint64 kStripeBytes = qint64(1) << 21;
// Level 1 with the Sub filter: measured on a scanned chart and a photograph, within 10 % of the size of
// level 6 at a sixth of its time; Up and Paeth are no smaller, and choosing per row costs twice the time.
constexpr int kLevel = 1;
constexpr int kMaxThreads = 16;
constexpr std::chrono::milliseconds kProgressEvery(30);

// Raw bytes that grow without being zeroed first: a stripe's output room is sized for incompressible rows
// and mostly never touched, so it never becomes resident.
class Bytes
{
public:
    Bytes() = default;
    Bytes(Bytes &&o) noexcept
        : p_(std::exchange(o.p_, nullptr))
        , size_(std::exchange(o.size_, 0))
    {
    }
    Bytes &operator=(Bytes &&o) noexcept
    {
        std::swap(p_, o.p_);
        std::swap(size_, o.size_);
        return *this;
    }
    ~Bytes() { std::free(p_); }
    void resize(size_t n)
    {
        void *q = std::realloc(p_, std::max<size_t>(n, 1));
        if (!q)
            throw std::bad_alloc();
        p_ = static_cast<uchar *>(q);
        size_ = n;
    }
    uchar *data() const { return p_; }
    size_t size() const { return size_; }

private:
    uchar *p_ = nullptr;
    size_t size_ = 0;
};

struct Stripe
{
    Bytes deflated; // raw deflate, ends byte-aligned (sync flush) or final (last stripe)
    uLong adler = 1; // of the filtered bytes
    uLong crc = 0; // of deflated
    uLong filteredLength = 0;
    bool done = false;
};

void put32(QByteArray &out, quint32 v)
{
    const char b[4] = { char(v >> 24), char(v >> 16), char(v >> 8), char(v) };
    out.append(b, 4);
}

void appendChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    put32(out, quint32(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    put32(out, quint32(crc32(0, reinterpret_cast<const Bytef *>(out.constData() + start), uInt(out.size() - start))));
}

class Job
{
public:
    Job(const QImage &picture, const RowPatches *patches, int rowsPerStripe, int stripes, int lookahead)
        : picture_(picture)
        , patches_(patches)
        , rowsPerStripe_(rowsPerStripe)
        , lookahead_(lookahead)
        , stripes_(size_t(stripes))
    {
    }

    void work()
    {
        z_stream z {};
        if (deflateInit2(&z, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            fail();
            return;
        }
        try {
            std::vector<uchar> row(size_t(picture_.width()) * 3 + 1);
            std::vector<uchar> patched(patches_ ? size_t(picture_.width()) * 3 : 0);
            for (;;) {
                int i = 0;
                {
                    std::unique_lock<std::mutex> lock(mutex_);
                    // Not too far ahead of the joining, so finished stripes never pile up.
                    taken_.wait(lock, [&] { return failed_ || next_ >= count() || next_ < joined_ + lookahead_; });
                    if (failed_ || next_ >= count())
                        break;
                    i = next_++;
                }
                Stripe s;
                if (!encode(z, i, row, patched, s)) {
                    fail();
                    break;
                }
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    stripes_[size_t(i)] = std::move(s);
                    stripes_[size_t(i)].done = true;
                }
                finished_.notify_one();
            }
        } catch (const std::bad_alloc &) {
            fail();
        }
        deflateEnd(&z);
    }

    // On the calling thread: waits up to one progress interval for the next stripes in order, and hands
    // them over. Empty when none was ready or the job failed.
    std::vector<Stripe> takeReady()
    {
        std::vector<Stripe> ready;
        std::unique_lock<std::mutex> lock(mutex_);
        finished_.wait_for(lock, kProgressEvery, [&] { return failed_ || stripes_[size_t(joined_)].done; });
        while (!failed_ && joined_ + int(ready.size()) < count() && stripes_[size_t(joined_) + ready.size()].done)
            ready.push_back(std::move(stripes_[size_t(joined_) + ready.size()]));
        return ready;
    }
    void joined(int n)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            joined_ = n;
        }
        taken_.notify_all();
    }
    void fail()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            failed_ = true;
        }
        taken_.notify_all();
        finished_.notify_all();
    }
    bool failed()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return failed_;
    }
    int count() const { return int(stripes_.size()); }

private:
    bool encode(z_stream &z, int index, std::vector<uchar> &row, std::vector<uchar> &patched, Stripe &s)
    {
        if (deflateReset(&z) != Z_OK)
            return false;
        const int w = picture_.width();
        const int y0 = index * rowsPerStripe_;
        const int y1 = std::min(picture_.height(), y0 + rowsPerStripe_);
        const bool last = index == count() - 1;
        const uLong n = uLong(row.size());
        s.filteredLength = n * uLong(y1 - y0);
        s.deflated.resize(deflateBound(&z, s.filteredLength) + 64);
        size_t used = 0;
        const auto deflateSome = [&](int flush) {
            if (used == s.deflated.size())
                s.deflated.resize(s.deflated.size() + s.deflated.size() / 2 + 4096);
            z.next_out = s.deflated.data() + used;
            z.avail_out = uInt(std::min<size_t>(s.deflated.size() - used, 1u << 30));
            const uInt room = z.avail_out;
            const int r = deflate(&z, flush);
            used += room - z.avail_out;
            return r;
        };
        row[0] = 1; // Sub: each byte less the same channel of the pixel to its left
        for (int y = y0; y < y1; ++y) {
            const uchar *p = picture_.constScanLine(y);
            const int bytes = 3 * w;
            if (patches_ && size_t(y) < patches_->rows.size() && !patches_->rows[size_t(y)].empty()) {
                std::copy(p, p + bytes, patched.begin());
                for (const auto &[x, c] : patches_->rows[size_t(y)]) {
                    if (x < 0 || x >= w)
                        continue;
                    uchar *q = patched.data() + 3 * x;
                    q[0] = uchar(c & 0xFF);
                    q[1] = uchar((c >> 8) & 0xFF);
                    q[2] = uchar((c >> 16) & 0xFF);
                }
                p = patched.data();
            }
            uchar *out = row.data() + 1;
            for (int k = 0; k < 3 && k < bytes; ++k)
                out[k] = p[k];
            for (int k = 3; k < bytes; ++k)
                out[k] = uchar(p[k] - p[k - 3]);
            s.adler = adler32(s.adler, row.data(), uInt(n));
            z.next_in = row.data();
            z.avail_in = uInt(n);
            while (z.avail_in > 0) {
                if (deflateSome(Z_NO_FLUSH) == Z_STREAM_ERROR)
                    return false;
            }
        }
        // A sync flush ends the stripe on a byte boundary without ending the stream, so the next stripe's
        // independent deflate output can follow it; only the last one ends the stream.
        for (;;) {
            const int r = deflateSome(last ? Z_FINISH : Z_SYNC_FLUSH);
            if (r == Z_STREAM_ERROR)
                return false;
            if (last ? r == Z_STREAM_END : z.avail_out > 0)
                break;
        }
        s.deflated.resize(used);
        s.crc = crc32(0, s.deflated.data(), uInt(used));
        return true;
    }

    const QImage &picture_;
    const RowPatches *patches_;
    const int rowsPerStripe_;
    const int lookahead_;
    std::mutex mutex_;
    std::condition_variable taken_, finished_;
    std::vector<Stripe> stripes_;
    int next_ = 0;
    int joined_ = 0;
    bool failed_ = false;
};

// One IDAT chunk per stripe; the first carries the zlib header, the last the checksum of all of them.
void appendStripe(QByteArray &out, const Stripe &s, bool first, bool last, uLong &adler)
{
    adler = adler32_combine(adler, s.adler, z_off_t(s.filteredLength));
    const char header[2] = { 0x78, 0x01 };
    const char trailer[4] = { char(adler >> 24), char(adler >> 16), char(adler >> 8), char(adler) };
    const qsizetype length = qsizetype(s.deflated.size()) + (first ? 2 : 0) + (last ? 4 : 0);
    put32(out, quint32(length));
    uLong crc = crc32(0, reinterpret_cast<const Bytef *>("IDAT"), 4);
    out.append("IDAT", 4);
    if (first) {
        out.append(header, 2);
        crc = crc32(crc, reinterpret_cast<const Bytef *>(header), 2);
    }
    out.append(reinterpret_cast<const char *>(s.deflated.data()), qsizetype(s.deflated.size()));
    crc = crc32_combine(crc, s.crc, z_off_t(s.deflated.size()));
    if (last) {
        out.append(trailer, 4);
        crc = crc32(crc, reinterpret_cast<const Bytef *>(trailer), 4);
    }
    put32(out, quint32(crc));
}

QString noMemory()
{
    return QCoreApplication::translate("qln::Codecs", "There is not enough memory to copy the picture.");
}

} // namespace

PngResult encodePngFast(QImage picture, const ProgressFn &progress, int threads, const RowPatches *patches)
{
    if (picture.isNull())
        return { QByteArray(), QCoreApplication::translate("qln::Codecs", "There is no picture to copy.") };
    if (picture.format() != QImage::Format_RGB888)
        picture = picture.convertToFormat(QImage::Format_RGB888);
    if (picture.isNull())
        return { QByteArray(), noMemory() };
    const int w = picture.width(), h = picture.height();
    const qint64 rowBytes = qint64(w) * 3 + 1;
    // Each stripe's IDAT chunk must stay below 2 GB, far beyond any row the loaders accept.
    const int rowsPerStripe = int(std::clamp<qint64>(kStripeBytes / rowBytes, 1, h));
    const int stripes = int((qint64(h) + rowsPerStripe - 1) / rowsPerStripe);
    if (threads <= 0)
        threads = int(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, std::min(kMaxThreads, stripes));

    PngResult result;
    try {
        QByteArray &out = result.bytes;
        // Room for incompressible rows, reserved but untouched, so the bytes are never moved as they grow;
        // the pages that stay unwritten never become resident and are given back at the end.
        const qint64 raw = rowBytes * h;
        try {
            out.reserve(qsizetype(raw + raw / 8 + 64 * qint64(stripes) + 4096));
        } catch (const std::bad_alloc &) {
        }
        out.append("\x89PNG\r\n\x1a\n", 8);
        QByteArray ihdr;
        put32(ihdr, quint32(w));
        put32(ihdr, quint32(h));
        ihdr.append("\x08\x02\x00\x00\x00", 5); // 8 bits a channel, truecolour, no interlace
        appendChunk(out, "IHDR", ihdr);

        Job job(picture, patches, rowsPerStripe, stripes, 2 * threads + 2);
        std::vector<std::thread> workers;
        if (progress)
            progress(ProgressStage::Starting, 0, QCoreApplication::translate("qln::Codecs", "Copying picture..."));
        try {
            for (int i = 0; i < threads; ++i)
                workers.emplace_back(&Job::work, &job);
        } catch (const std::system_error &) {
            if (workers.empty())
                job.fail();
        }
        const auto stopAll = [&] {
            job.fail();
            for (std::thread &t : workers)
                t.join();
        };
        int joined = 0;
        uLong adler = 1;
        auto lastProgress = std::chrono::steady_clock::now();
        while (joined < stripes && !job.failed()) {
            std::vector<Stripe> ready;
            try {
                ready = job.takeReady();
                for (Stripe &s : ready) {
                    appendStripe(out, s, joined == 0, joined == stripes - 1, adler);
                    s = Stripe();
                    ++joined;
                }
            } catch (const std::bad_alloc &) {
                stopAll();
                return { QByteArray(), noMemory() };
            }
            job.joined(joined);
            const auto now = std::chrono::steady_clock::now();
            if (progress && now - lastProgress >= kProgressEvery) {
                lastProgress = now;
                progress(ProgressStage::Running, int(qint64(joined) * 100 / stripes),
                    QCoreApplication::translate("qln::Codecs", "Copying picture..."));
            }
        }
        const bool complete = joined == stripes;
        stopAll();
        if (!complete)
            return { QByteArray(), noMemory() };
        out.append("\0\0\0\0IEND\xae\x42\x60\x82", 12);
        out.squeeze();
        if (progress)
            progress(ProgressStage::Ending, 100, QCoreApplication::translate("qln::Codecs", "Copying picture..."));
    } catch (const std::bad_alloc &) {
        return { QByteArray(), noMemory() };
    }
    return result;
}

} // namespace qln
