#include "Sound.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QtEndian>

#include <memory>

namespace qln {

namespace {

QByteArray &clickStorage()
{
    static QByteArray bytes;
    return bytes;
}

// The sink and its buffer outlive one click; a new click stops the sink and starts it again.
struct ClickPlayer {
    std::unique_ptr<QAudioSink> sink;
    std::unique_ptr<QBuffer> buffer;
    QByteArray pcm;
    bool failed = false;
};

ClickPlayer &player()
{
    static ClickPlayer *p = [] {
        auto *created = new ClickPlayer;
        // Released before the application object goes, while the audio backend still exists.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [created] {
            created->sink.reset();
            created->buffer.reset();
        });
        return created;
    }();
    return *p;
}

} // namespace

WavInfo parseWav(const QByteArray &wav)
{
    WavInfo info;
    const auto *d = reinterpret_cast<const uchar *>(wav.constData());
    const int n = int(wav.size());
    if (n < 12 || wav.left(4) != "RIFF" || wav.mid(8, 4) != "WAVE")
        return info;
    int pos = 12;
    bool haveFormat = false;
    while (pos + 8 <= n) {
        const QByteArray id = wav.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(d + pos + 4);
        const int body = pos + 8;
        if (size > quint32(n - body))
            return info;
        if (id == "fmt " && size >= 16) {
            if (qFromLittleEndian<quint16>(d + body) != 1)
                return info; // only plain PCM
            info.channels = qFromLittleEndian<quint16>(d + body + 2);
            info.sampleRate = int(qFromLittleEndian<quint32>(d + body + 4));
            info.bitsPerSample = qFromLittleEndian<quint16>(d + body + 14);
            haveFormat = true;
        } else if (id == "data") {
            info.dataOffset = body;
            info.dataBytes = int(size);
            info.valid = haveFormat && info.channels > 0 && info.sampleRate > 0
                && (info.bitsPerSample == 8 || info.bitsPerSample == 16);
            return info;
        }
        pos = body + int(size) + int(size & 1);
    }
    return info;
}

const QByteArray &clickSound()
{
    return clickStorage();
}

void LoadClickSound()
{
    QFile f(QStringLiteral(":/click.wav"));
    if (f.open(QIODevice::ReadOnly))
        clickStorage() = f.readAll();
}

void PlayClickSound()
{
    const QByteArray &wav = clickStorage();
    if (wav.isEmpty())
        return;
    ClickPlayer &p = player();
    if (p.failed)
        return;
    if (!p.sink) {
        const WavInfo info = parseWav(wav);
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (!info.valid || device.isNull()) {
            p.failed = true; // no device now; stay silent rather than retry on every click
            return;
        }
        QAudioFormat format;
        format.setSampleRate(info.sampleRate);
        format.setChannelCount(info.channels);
        format.setSampleFormat(info.bitsPerSample == 16 ? QAudioFormat::Int16 : QAudioFormat::UInt8);
        if (!device.isFormatSupported(format)) {
            p.failed = true;
            return;
        }
        p.pcm = wav.mid(info.dataOffset, info.dataBytes);
        p.sink = std::make_unique<QAudioSink>(device, format);
        p.buffer = std::make_unique<QBuffer>(&p.pcm);
    }
    p.sink->stop();
    p.buffer->close();
    p.buffer->open(QIODevice::ReadOnly);
    p.buffer->seek(0);
    p.sink->start(p.buffer.get());
}

} // namespace qln
