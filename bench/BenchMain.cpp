#include "Bench.h"

#include "unit1.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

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

long long peakRssBytes() { return statusField("VmHWM:"); }
long long currentRssBytes() { return statusField("VmRSS:"); }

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
