#pragma once
// The sound card behind the click: Qt Multimedia and PulseAudio live in the module quillon_sound,
// loaded on the sound thread when the first click sounds.
#include <QByteArray>

namespace qln {

class ClickOutput
{
public:
    // Starts the PCM samples, replacing a click still sounding; false when there is no device for
    // them. Called on the sound thread only, which runs an event loop for the output.
    virtual bool play(const QByteArray &pcm, int sampleRate, int channels, int bitsPerSample) = 0;
    // Lets go of the device; on the sound thread, before the program ends.
    virtual void release() = 0;

protected:
    ~ClickOutput() = default;
};

} // namespace qln

extern "C" {
using QlnClickOutputEntry = qln::ClickOutput *(*)();
}
