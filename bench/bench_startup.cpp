// Start-up to the painted window: Quillon next to a bare Qt 6 Widgets main window with a menu bar and a
// toolbar (the toolkit's floor), and next to a peer digitizer when one is installed, timed alike in the
// same run on a private X server: a preloaded probe notes the first window-sized picture a program
// sends to the server and the shared libraries mapped then, and ends the program.
#include "Bench.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Subject
{
    const char *name;
    QString program;
    QStringList args;
    std::vector<double> ms;
    std::vector<double> cpuMs; // processor time of each start, all threads
    int libraries = 0;
    int failures = 0;
};

class PrivateDisplay
{
public:
    PrivateDisplay()
    {
        server_.setProgram(QStringLiteral("Xvfb"));
        server_.setArguments({ QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
            QStringLiteral("0"), QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        server_.setStandardErrorFile(QProcess::nullDevice());
        server_.start();
        if (server_.waitForReadyRead(10000))
            display_ = QLatin1Char(':') + QString::fromLatin1(server_.readLine().trimmed());
    }
    ~PrivateDisplay()
    {
        server_.terminate();
        server_.waitForFinished(3000);
    }
    QString name() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

// One start: milliseconds from the start of the process to its painted window and the processor time
// spent until then, or negative values.
struct Start
{
    double wall = -1;
    double cpu = -1;
};

Start timeOneStart(Subject &s, const QProcessEnvironment &env, const QString &probeOut)
{
    QFile::remove(probeOut);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProgram(s.program);
    p.setArguments(s.args);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    const double t0 = bench::nowMs();
    p.start();
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(3000);
    }
    QFile f(probeOut);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> fields = f.readAll().trimmed().split(' ');
    if (fields.size() != 3)
        return {};
    s.libraries = fields[1].toInt();
    return { fields[0].toDouble() * 1000.0 - t0, fields[2].toDouble() * 1000.0 };
}

// The value below which a share q of the values lies (linear between neighbours).
double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const double at = q * double(v.size() - 1);
    const size_t below = size_t(at);
    if (below + 1 >= v.size())
        return v.back();
    return v[below] + (at - double(below)) * (v[below + 1] - v[below]);
}

QByteArray loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return "?";
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() >= 3 ? fields[0] + ' ' + fields[1] + ' ' + fields[2] : QByteArray("?");
}

} // namespace

QLN_BENCH("startup: to the painted window, next to a bare Qt window and a peer")
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        std::printf("  Xvfb not found: nothing measured\n");
        return;
    }
    PrivateDisplay display;
    if (display.name().isEmpty()) {
        std::printf("  Xvfb did not start: nothing measured\n");
        return;
    }
    QTemporaryDir dir;
    // A copy of the program with settings beside it that keep the tips window shut, as a user who has
    // seen them starts it; it runs as a portable copy and reads nothing of the developer's.
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QString qln = QDir(bin).filePath(QStringLiteral("qln"));
    QFile::copy(QStringLiteral(QLN_BENCH_PROGRAM), qln);
    QFile ini(QDir(bin).filePath(QStringLiteral("qln.INI")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[SETTINGS]\r\nSTARTUP TIPS=0\r\n");
    ini.close();

    const QString home = dir.filePath(QStringLiteral("home"));
    const QString runtime = dir.filePath(QStringLiteral("run"));
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString probeOut = dir.filePath(QStringLiteral("probe.txt"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QLN_BENCH_PROBE));
    env.insert(QStringLiteral("QLN_STARTUP_PROBE_OUT"), probeOut);

    std::vector<Subject> subjects;
    subjects.push_back({ "Quillon", qln, {}, {}, {}, 0, 0 });
    subjects.push_back({ "bare Qt 6 window", QStringLiteral(QLN_BENCH_BARE_WINDOW), {}, {}, {}, 0, 0 });
    // Another build of Quillon to set beside this one (an older commit, say): QLN_BENCH_OTHER_QLN.
    const QString other = qEnvironmentVariable("QLN_BENCH_OTHER_QLN");
    if (!other.isEmpty()) {
        const QString otherBin = dir.filePath(QStringLiteral("other"));
        QDir().mkpath(otherBin);
        QFile::copy(other, otherBin + QStringLiteral("/qln"));
        QFile::copy(ini.fileName(), otherBin + QStringLiteral("/qln.INI"));
        subjects.push_back({ "Quillon (QLN_BENCH_OTHER_QLN)", otherBin + QStringLiteral("/qln"), {}, {}, {}, 0, 0 });
    }
    const QString peer = QStandardPaths::findExecutable(QStringLiteral("engauge"));
    if (!peer.isEmpty())
        subjects.push_back({ "peer: Engauge Digitizer", peer, {}, {}, {}, 0, 0 });

    // One start each to fill the file cache, then rounds of one start each. The order turns round every
    // other round (A B, B A, ...), so neither program always follows the other; each round also gives
    // a ratio of its own, taken within a second or so, which a change of the machine's load between
    // rounds cannot move much.
    const int rounds = qEnvironmentVariableIsSet("QLN_BENCH_STARTUP_RUNS")
        ? std::max(5, qEnvironmentVariableIntValue("QLN_BENCH_STARTUP_RUNS"))
        : 41;
    for (Subject &s : subjects)
        timeOneStart(s, env, probeOut);
    const QByteArray loadBefore = loadAverage();
    // Per subject, the time of each round, or a negative value where that start failed.
    std::vector<std::vector<double>> byRound(subjects.size());
    std::vector<std::vector<double>> cpuByRound(subjects.size());
    for (int i = 0; i < rounds; ++i) {
        for (size_t k = 0; k < subjects.size(); ++k) {
            const size_t j = i % 2 == 0 ? k : subjects.size() - 1 - k;
            Subject &s = subjects[j];
            const Start start = timeOneStart(s, env, probeOut);
            byRound[j].push_back(start.wall);
            cpuByRound[j].push_back(start.cpu);
            if (start.wall > 0) {
                s.ms.push_back(start.wall);
                s.cpuMs.push_back(start.cpu);
            } else {
                ++s.failures;
            }
        }
    }
    const QByteArray loadAfter = loadAverage();
    std::printf("  %d rounds, order alternating; load average %s before, %s after (%d cores)\n", rounds,
        loadBefore.constData(), loadAfter.constData(), QThread::idealThreadCount());
    const double floor = subjects[1].ms.empty() ? 0 : bench::median(subjects[1].ms);
    const double cpuFloor = subjects[1].cpuMs.empty() ? 0 : bench::median(subjects[1].cpuMs);
    // Each round's start over the same round's bare window.
    const auto pairedRatios = [&](const std::vector<std::vector<double>> &rows, size_t j) {
        std::vector<double> ratios;
        for (size_t i = 0; i < rows[j].size(); ++i)
            if (byRound[j][i] > 0 && byRound[1][i] > 0 && rows[j][i] > 0 && rows[1][i] > 0)
                ratios.push_back(rows[j][i] / rows[1][i]);
        return ratios;
    };
    double pairedQuillon = 0;
    for (size_t j = 0; j < subjects.size(); ++j) {
        const Subject &s = subjects[j];
        if (s.ms.empty()) {
            std::printf("  %s: never painted a window the probe saw\n", s.name);
            continue;
        }
        std::printf("  %s: %d shared libraries mapped at the painted window", s.name, s.libraries);
        if (s.failures)
            std::printf(", %d starts failed", s.failures);
        std::printf("\n");
        std::printf("    wall %6.1f ms median, middle half %.1f to %.1f, fastest %.1f (%zu starts)\n",
            bench::median(s.ms), quantile(s.ms, 0.25), quantile(s.ms, 0.75), quantile(s.ms, 0), s.ms.size());
        std::printf("    cpu  %6.1f ms median, middle half %.1f to %.1f, fastest %.1f\n", bench::median(s.cpuMs),
            quantile(s.cpuMs, 0.25), quantile(s.cpuMs, 0.75), quantile(s.cpuMs, 0));
        if (j == 1 || floor <= 0)
            continue;
        const std::vector<double> wall = pairedRatios(byRound, j);
        const std::vector<double> cpu = pairedRatios(cpuByRound, j);
        const double paired = wall.empty() ? 0 : bench::median(wall);
        if (j == 0)
            pairedQuillon = paired;
        std::printf("    x the bare window: wall %.2f (medians), %.2f per round (middle half %.2f to %.2f); "
                    "cpu %.2f (medians), %.2f per round (middle half %.2f to %.2f)\n",
            bench::median(s.ms) / floor, paired, quantile(wall, 0.25), quantile(wall, 0.75),
            cpuFloor > 0 ? bench::median(s.cpuMs) / cpuFloor : 0.0, cpu.empty() ? 0.0 : bench::median(cpu),
            quantile(cpu, 0.25), quantile(cpu, 0.75));
    }
    if (pairedQuillon > 0)
        std::printf("  target: Quillon <= 1.1 x the bare window (wall, per-round median): %s\n",
            pairedQuillon <= 1.1 ? "met" : "NOT MET");
}
