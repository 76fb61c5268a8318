// The module that brings Qt Multimedia: the click played through a QAudioSink fed from memory (a
// QSoundEffect in Qt 6.4 did not play a click this short).
#include "ClickOutput.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include <memory>

namespace {

class QtClickOutput : public qln::ClickOutput
{
public:
    bool play(const QByteArray &pcm, int sampleRate, int channels, int bitsPerSample) override
    {
        if (failed_)
            return false;
        if (!sink_) {
            const QAudioDevice device = QMediaDevices::defaultAudioOutput();
            QAudioFormat format;
            format.setSampleRate(sampleRate);
            format.setChannelCount(channels);
            format.setSampleFormat(bitsPerSample == 16 ? QAudioFormat::Int16 : QAudioFormat::UInt8);
            if (device.isNull() || !device.isFormatSupported(format)) {
                failed_ = true; // no device now; stay silent rather than retry on every click
                return false;
            }
            pcm_ = pcm;
            sink_ = std::make_unique<QAudioSink>(device, format);
            buffer_ = std::make_unique<QBuffer>(&pcm_);
        }
        // Stopping and starting again is how a new click replaces one still sounding.
        sink_->stop();
        buffer_->close();
        buffer_->open(QIODevice::ReadOnly);
        buffer_->seek(0);
        sink_->start(buffer_.get());
        return true;
    }

    void release() override
    {
        sink_.reset();
        buffer_.reset();
    }

private:
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<QBuffer> buffer_;
    QByteArray pcm_;
    bool failed_ = false;
};

} // namespace

extern "C" Q_DECL_EXPORT qln::ClickOutput *qln_click_output()
{
    // Never destroyed: where the program ends without quitting its event loop (a test, an end from
    // outside), a sink torn down after the audio back-end went would crash the exit.
    static auto *output = new QtClickOutput;
    return output;
}
