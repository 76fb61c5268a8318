// Writes the program's click sound: a RIFF WAVE file, PCM, mono, 22,050 Hz, 16-bit, 2,256 data bytes.
// A short decaying burst at 2.2 kHz sounds like a mechanical click and starts with a clean attack.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {
void put32(std::vector<unsigned char> &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(std::vector<unsigned char> &out, uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
void putTag(std::vector<unsigned char> &out, const char *tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(tag[i]));
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.wav\n", argv[0]);
        return 2;
    }
    const uint32_t rate = 22050;
    const uint32_t dataBytes = 2256;
    const uint32_t samples = dataBytes / 2;
    std::vector<unsigned char> out;
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    const double pi = 3.14159265358979323846;
    for (uint32_t n = 0; n < samples; ++n) {
        const double t = static_cast<double>(n) / rate;
        const double envelope = std::exp(-t * 160.0);
        const double v = 0.85 * envelope * (0.7 * std::sin(2 * pi * 2200.0 * t) + 0.3 * std::sin(2 * pi * 5300.0 * t));
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
    }
    FILE *f = std::fopen(argv[1], "wb");
    if (!f)
        return 1;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return (std::fclose(f) == 0 && ok) ? 0 : 1;
}
