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

#include <cstdio>
#include <vector>

namespace {

struct Subject
{
    const char *name;
    QString program;
    QStringList args;
    std::vector<double> ms;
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

// One start: milliseconds from the start of the process to its painted window, or a negative value.
double timeOneStart(Subject &s, const QProcessEnvironment &env, const QString &probeOut)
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
        return -1;
    const QList<QByteArray> fields = f.readAll().trimmed().split(' ');
    if (fields.size() != 2)
        return -1;
    s.libraries = fields[1].toInt();
    return fields[0].toDouble() * 1000.0 - t0;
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
    subjects.push_back({ "Quillon", qln, {}, {}, 0, 0 });
    subjects.push_back({ "bare Qt 6 window", QStringLiteral(QLN_BENCH_BARE_WINDOW), {}, {}, 0, 0 });
    // Another build of Quillon to set beside this one (an older commit, say): QLN_BENCH_OTHER_QLN.
    const QString other = qEnvironmentVariable("QLN_BENCH_OTHER_QLN");
    if (!other.isEmpty()) {
        const QString otherBin = dir.filePath(QStringLiteral("other"));
        QDir().mkpath(otherBin);
        QFile::copy(other, otherBin + QStringLiteral("/qln"));
        QFile::copy(ini.fileName(), otherBin + QStringLiteral("/qln.INI"));
        subjects.push_back({ "Quillon (QLN_BENCH_OTHER_QLN)", otherBin + QStringLiteral("/qln"), {}, {}, 0, 0 });
    }
    const QString peer = QStandardPaths::findExecutable(QStringLiteral("engauge"));
    if (!peer.isEmpty())
        subjects.push_back({ "peer: Engauge Digitizer", peer, {}, {}, 0, 0 });

    // One start each to fill the file cache, then the measured ones in turn, so that whatever else the
    // machine does falls on all alike.
    constexpr int kRuns = 15;
    for (Subject &s : subjects)
        timeOneStart(s, env, probeOut);
    for (int i = 0; i < kRuns; ++i) {
        for (Subject &s : subjects) {
            const double ms = timeOneStart(s, env, probeOut);
            if (ms > 0)
                s.ms.push_back(ms);
            else
                ++s.failures;
        }
    }
    const double floor = subjects[1].ms.empty() ? 0 : bench::median(subjects[1].ms);
    for (const Subject &s : subjects) {
        if (s.ms.empty()) {
            std::printf("  %s: never painted a window the probe saw\n", s.name);
            continue;
        }
        const double m = bench::median(s.ms);
        std::printf(
            "  %-32s %6.1f ms (median of %zu), %3d shared libraries mapped", s.name, m, s.ms.size(), s.libraries);
        if (floor > 0)
            std::printf(", %.2f x the bare window", m / floor);
        std::printf("\n");
    }
    if (floor > 0 && !subjects[0].ms.empty())
        std::printf("  target: Quillon <= 1.1 x the bare window: %s\n",
            bench::median(subjects[0].ms) <= 1.1 * floor ? "met" : "NOT MET");
}
