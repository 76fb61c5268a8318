#include "Bench.h"

#include "unit1.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace bench {

std::vector<Entry> &registry()
{
    static std::vector<Entry> r;
    return r;
}

static long long statusField(const char *key)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(std::strlen(key))) * 1024;
    }
    return -1;
}

long long peakRssBytes()
{
    return statusField("VmHWM:");
}
long long currentRssBytes()
{
    return statusField("VmRSS:");
}

void resetPeakRss()
{
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The child's peak is read from /proc while it runs: the rusage of a child forked from this (big) process
// would report this process's resident size, which the child held until its exec.
ProgramRun runProgram(const std::vector<std::string> &argv)
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    const std::string program = argv[0].substr(argv[0].rfind('/') + 1).substr(0, 15);
    ProgramRun run;
    const double start = nowMs();
    const pid_t pid = fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        execvp(args[0], args.data());
        _exit(127);
    }
    const std::string proc = "/proc/" + std::to_string(pid) + "/";
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0) {
        std::ifstream comm(proc + "comm");
        std::string name;
        std::getline(comm, name);
        if (name == program) {
            std::ifstream f(proc + "status");
            std::string line;
            while (std::getline(f, line)) {
                if (line.rfind("VmHWM:", 0) == 0)
                    run.peakRssBytes = std::max(run.peakRssBytes, std::stoll(line.substr(6)) * 1024);
            }
        }
        usleep(1000);
    }
    if (done != pid)
        return run;
    run.ms = nowMs() - start;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

void photoRow(int y, int w, int h, unsigned char *out, unsigned &seed)
{
    for (int x = 0; x < w; ++x) {
        const double u = double(x) / w, v = double(y) / h;
        seed = seed * 1664525u + 1013904223u;
        const int noise = int(seed >> 29) - 4;
        const double sky = 0.5 + 0.5 * std::sin(6.0 * u + 2.0 * std::sin(9.0 * v));
        const double hills = v > 0.55 + 0.1 * std::sin(14.0 * u) ? 1.0 : 0.0;
        const double texture = 0.5 + 0.5 * std::sin(x * 0.35) * std::sin(y * 0.27);
        const int r = int(60 + 120 * sky * (1 - hills) + 70 * hills * texture + 40 * u);
        const int g = int(90 + 100 * (1 - sky) * (1 - hills) + 110 * hills * (0.6 + 0.4 * texture));
        const int b = int(150 + 90 * sky * (1 - hills) + 30 * hills - 60 * v);
        out[3 * x] = (unsigned char)std::clamp(r + noise, 0, 255);
        out[3 * x + 1] = (unsigned char)std::clamp(g + noise, 0, 255);
        out[3 * x + 2] = (unsigned char)std::clamp(b + noise, 0, 255);
    }
}

QImage photograph(int w, int h)
{
    const int tw = std::min(w, 4000), th = std::min(h, 4000);
    QImage tile(tw, th, QImage::Format_RGB888);
    unsigned seed = 1;
    for (int y = 0; y < th; ++y)
        photoRow(y, tw, th, tile.scanLine(y), seed);
    if (tw == w && th == h)
        return tile;
    QImage picture(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        // Mirrored tiles, so no edge is sharper than the content's own.
        const int ty = (y / th) % 2 ? th - 1 - y % th : y % th;
        const uchar *from = tile.constScanLine(ty);
        uchar *to = picture.scanLine(y);
        for (int x = 0; x < w; x += tw) {
            const int n = std::min(tw, w - x);
            if ((x / tw) % 2 == 0) {
                std::memcpy(to + 3 * x, from, size_t(n) * 3);
            } else {
                for (int i = 0; i < n; ++i)
                    std::memcpy(to + 3 * (x + i), from + 3 * (tw - 1 - i), 3);
            }
        }
    }
    return picture;
}

} // namespace bench

// Usage: qln_bench [NAME-SUBSTRING...]; with no names every subject runs.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Every window the subjects open reads this settings file: tips and sound off, so nothing waits.
    QTemporaryDir settingsDir;
    const QString ini = settingsDir.filePath(QStringLiteral("qln.INI"));
    QFile settings(ini);
    if (settings.open(QIODevice::WriteOnly))
        settings.write("[SETTINGS]\nSTARTUP TIPS=0\nSOUND=0\n");
    settings.close();
    TForm1::setIniFileName(ini);
    // Recovery files of the benchmark's windows stay in its own folder, never offered to a real start.
    qputenv("XDG_STATE_HOME", QFile::encodeName(settingsDir.filePath(QStringLiteral("state"))));
    for (const auto &e : bench::registry()) {
        bool wanted = argc < 2;
        for (int i = 1; i < argc; ++i)
            wanted = wanted || e.name.find(argv[i]) != std::string::npos;
        if (!wanted)
            continue;
        std::printf("== %s\n", e.name.c_str());
        std::fflush(stdout);
        e.run();
        std::fflush(stdout);
    }
    return 0;
}
