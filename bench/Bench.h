#pragma once
// A tiny registry so each measured subject lives in its own file and one run prints every figure.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Entry {
    std::string name;
    std::function<void()> run;
};
std::vector<Entry> &registry();

struct Register {
    Register(const char *name, std::function<void()> fn) { registry().push_back({name, std::move(fn)}); }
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

} // namespace bench

#define QLN_BENCH_CAT2(a, b) a##b
#define QLN_BENCH_CAT(a, b) QLN_BENCH_CAT2(a, b)
#define QLN_BENCH(name)                                                                                  \
    static void QLN_BENCH_CAT(bench_fn_, __LINE__)();                                                     \
    static bench::Register QLN_BENCH_CAT(bench_reg_, __LINE__)(name, QLN_BENCH_CAT(bench_fn_, __LINE__)); \
    static void QLN_BENCH_CAT(bench_fn_, __LINE__)()
