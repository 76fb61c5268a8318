#pragma once
#include <QByteArray>

namespace qln {

// The click resource as loaded at start: the whole RIFF WAVE image, empty when it is missing.
const QByteArray &clickSound();

// Loads the "click" sound from the program's resources; safe to call before any window exists.
void LoadClickSound();
// Starts the click and returns at once; a click still sounding is replaced. Without a sound
// device, or with the resource missing, nothing happens. The sound library is loaded, and the sound
// server reached, on a thread of the sound's own when the first click sounds.
void PlayClickSound();
// Lets go of the sound device (also done when the application is about to quit); false when the sound
// server did not answer in time, and the thread is left behind.
bool StopClickSound();

// PCM layout of a WAV image, for the player and for tests.
struct WavInfo
{
    bool valid = false;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int dataOffset = 0;
    int dataBytes = 0;
};
WavInfo parseWav(const QByteArray &wav);

} // namespace qln
