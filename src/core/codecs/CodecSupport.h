#pragma once
// Helpers the decoders and writers share; not part of the loader's contract.
#include "PictureLoader.h"

#include <QCoreApplication>
#include <QFile>
#include <QSize>
#include <QString>

#include <cstdio>
#include <cstring>
#include <utility>

namespace qln::codec {

template <class F> class ScopeGuard
{
public:
    explicit ScopeGuard(F f)
        : f_(std::move(f))
    {
    }
    ~ScopeGuard() { f_(); }
    ScopeGuard(const ScopeGuard &) = delete;
    ScopeGuard &operator=(const ScopeGuard &) = delete;

private:
    F f_;
};
template <class F> ScopeGuard<F> onExit(F f)
{
    return ScopeGuard<F>(std::move(f));
}

// Sends Starting once, Running only when the percentage moves, and Ending once on success.
class ProgressReporter
{
public:
    explicit ProgressReporter(const ProgressFn &fn)
        : fn_(fn)
    {
    }
    void start()
    {
        if (fn_)
            fn_(ProgressStage::Starting, 0, message());
    }
    void update(qint64 done, qint64 total)
    {
        if (!fn_ || total <= 0)
            return;
        const int pct = int(qBound<qint64>(0, done * 100 / total, qint64(100)));
        if (pct != last_) {
            last_ = pct;
            fn_(ProgressStage::Running, pct, message());
        }
    }
    void finish()
    {
        if (fn_)
            fn_(ProgressStage::Ending, 100, message());
    }
    static QString message() { return QCoreApplication::translate("qln::Codecs", "Loading picture..."); }

private:
    const ProgressFn &fn_;
    int last_ = -1;
};

// Random access to the bytes of a file or of a memory block, so the readers never need the whole file at once.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual qint64 size() const = 0;
    // Reads exactly n bytes at offset, or fails.
    virtual bool readAt(qint64 offset, void *dst, qint64 n) = 0;
};

class MemorySource : public ByteSource
{
public:
    explicit MemorySource(const QByteArray &bytes)
        : bytes_(bytes)
    {
    }
    qint64 size() const override { return bytes_.size(); }
    bool readAt(qint64 offset, void *dst, qint64 n) override
    {
        if (offset < 0 || n < 0 || offset > bytes_.size() || n > bytes_.size() - offset)
            return false;
        std::memcpy(dst, bytes_.constData() + offset, size_t(n));
        return true;
    }

private:
    const QByteArray &bytes_;
};

class FileSource : public ByteSource
{
public:
    explicit FileSource(QFile &file)
        : file_(file)
        , size_(file.size())
    {
    }
    qint64 size() const override { return size_; }
    bool readAt(qint64 offset, void *dst, qint64 n) override
    {
        if (offset < 0 || n < 0 || offset > size_ || n > size_ - offset)
            return false;
        if (file_.pos() != offset && !file_.seek(offset))
            return false;
        return file_.read(static_cast<char *>(dst), n) == n;
    }

private:
    QFile &file_;
    qint64 size_;
};

// The picture buffer itself, or a message when it cannot be had.
QImage allocatePicture(int w, int h, QString &error);

QString damagedMessage(const QString &format, const QString &detail = QString());
// Whether error is a damagedMessage of format, with or without detail.
bool isDamagedMessage(const QString &format, const QString &error);

// Opens path and hands it to a reader that works on any byte source.
using SourceDecoder = LoadResult (*)(ByteSource &source, const ProgressFn &progress, const PictureLimits &limits);
LoadResult decodeFile(
    const QString &path, SourceDecoder decode, const ProgressFn &progress, const PictureLimits &limits);

// A JPEG decoded at 1/2, 1/4 or 1/8 of its size where that still covers box; denominator gets the reduction.
LoadResult decodeJpegReduced(std::FILE *file, QSize box, int *denominator, const PictureLimits &limits);
// The BMP and GIF readers on an open byte source.
LoadResult decodeBmpSource(ByteSource &source, const PictureLimits &limits);
LoadResult decodeGifSource(ByteSource &source, const PictureLimits &limits);

} // namespace qln::codec
