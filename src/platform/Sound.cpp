#include "Sound.h"

#include "ClickOutput.h"
#include "modules/Modules.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QtEndian>

#include <atomic>

namespace qln {

namespace {

// How long the end of the program waits for the sound thread to let go of the device; a sound server
// that does not answer is not waited for.
constexpr unsigned long kSoundStopWaitMs = 250;

QByteArray &clickStorage()
{
    static QByteArray bytes;
    return bytes;
}

// The click sounds on a thread of its own: the sound library is loaded there on the first click, and a
// sound server that is slow or hangs holds neither the window nor the end of the program.
class SoundThread
{
public:
    static SoundThread &instance()
    {
        // Never deleted: a thread stuck in a sound server that does not answer is left behind at exit.
        static SoundThread *t = new SoundThread;
        return *t;
    }

    void play()
    {
        // One click waiting is enough: clicks made while the thread is held up do not pile up.
        if (stopping_ || queued_.exchange(true))
            return;
        QMetaObject::invokeMethod(
            context_, [this] { playNow(); }, Qt::QueuedConnection);
    }

    bool stop()
    {
        if (!stopping_) {
            stopping_ = true;
            QMetaObject::invokeMethod(
                context_,
                [this] {
                    if (output_)
                        output_->release();
                    context_->deleteLater();
                },
                Qt::QueuedConnection);
            thread_.quit();
        }
        stopped_ = thread_.wait(kSoundStopWaitMs);
        return stopped_;
    }

    bool stopped() const { return stopped_; }

private:
    SoundThread()
    {
        thread_.setObjectName(QStringLiteral("qln-sound"));
        context_ = new QObject;
        context_->moveToThread(&thread_);
        thread_.start();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [this] { stop(); });
        // Also where the event loop never ran to its end (a test, an end from outside): the device is let
        // go on its own thread before the application object and the audio back-end go.
        qAddPostRoutine([] { instance().stop(); });
    }

    void playNow()
    {
        queued_ = false;
        if (failed_)
            return;
        if (!output_) {
            const QByteArray &wav = clickStorage();
            info_ = parseWav(wav);
            QString error;
            const auto entry
                = reinterpret_cast<QlnClickOutputEntry>(moduleEntry("quillon_sound", "qln_click_output", &error));
            if (!info_.valid || !entry) {
                failed_ = true;
                return;
            }
            pcm_ = wav.mid(info_.dataOffset, info_.dataBytes);
            output_ = entry();
        }
        if (!output_->play(pcm_, info_.sampleRate, info_.channels, info_.bitsPerSample))
            failed_ = true;
    }

    QThread thread_;
    QObject *context_ = nullptr;
    std::atomic<bool> queued_ { false };
    bool stopping_ = false; // GUI thread only
    bool stopped_ = false;
    // Used on the sound thread only.
    ClickOutput *output_ = nullptr;
    WavInfo info_;
    QByteArray pcm_;
    bool failed_ = false;
};

bool g_soundStarted = false;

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
    if (clickStorage().isEmpty())
        return;
    g_soundStarted = true;
    SoundThread::instance().play();
}

bool StopClickSound()
{
    if (!g_soundStarted)
        return true;
    SoundThread &t = SoundThread::instance();
    return t.stopped() || t.stop();
}

} // namespace qln
