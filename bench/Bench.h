#pragma once
// A tiny registry so each measured subject lives in its own file and one run prints every figure.
#include <QImage>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Entry
{
    std::string name;
    std::function<void()> run;
};
std::vector<Entry> &registry();

struct Register
{
    Register(const char *name, std::function<void()> fn) { registry().push_back({ name, std::move(fn) }); }
};

inline double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Peak resident set size of this process so far, in bytes (VmHWM), and a way to reset it.
long long peakRssBytes();
long long currentRssBytes();
void resetPeakRss();

double median(std::vector<double> v);

// Another program run to its end: wall time and its own peak resident set size (sampled every millisecond).
struct ProgramRun
{
    bool ok = false; // started and exited with status 0
    double ms = 0;
    long long peakRssBytes = 0;
};
ProgramRun runProgram(const std::vector<std::string> &argv);

// Photograph-like rows: smooth colour fields, edges, fine texture and a little sensor noise.
void photoRow(int y, int w, int h, unsigned char *out, unsigned &seed);
// A 24-bit picture of that content (RGB888), tiled from a 4000 x 4000 one beyond that size so a huge one
// is quick to make; neither PNG nor JPEG can profit from repeats that far apart.
QImage photograph(int w, int h);

} // namespace bench

#define QLN_BENCH_CAT2(a, b) a##b
#define QLN_BENCH_CAT(a, b) QLN_BENCH_CAT2(a, b)
#define QLN_BENCH(name)                                                                                                \
    static void QLN_BENCH_CAT(bench_fn_, __LINE__)();                                                                  \
    static bench::Register QLN_BENCH_CAT(bench_reg_, __LINE__)(name, QLN_BENCH_CAT(bench_fn_, __LINE__));              \
    static void QLN_BENCH_CAT(bench_fn_, __LINE__)()
