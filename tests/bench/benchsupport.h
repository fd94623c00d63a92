#pragma once
// What the benchmark programs share: their clock, the machine's load, a
// home of their own and the stand-in that answers every box.

#include "platform/ui.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The load averages of the last 1, 5 and 15 minutes.
inline std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Qt's offscreen platform unless another was asked for, and `home` as the
// home and the settings' place, before the application is made.
inline void prepareEnvironment(const QTemporaryDir& home)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
}

// The sizes named on the command line, else `defaults`.
inline std::vector<int> sizesFrom(int argc, char** argv, std::vector<int> defaults)
{
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    return sizes.empty() ? defaults : sizes;
}

// Whether a row is wanted: every one, or those whose name holds BENCH_ONLY.
inline std::function<bool(const std::string&)> wantedRows()
{
    const std::string only = qEnvironmentVariable("BENCH_ONLY").toStdString();
    return [only](const std::string& name) { return only.empty() || name.find(only) != std::string::npos; };
}

// The shortest of three runs of `timed`, each after `prepare` (and followed
// by `after`); one run when it took over two seconds.
inline double shortestRun(const std::function<void()>& prepare, const std::function<void()>& timed,
                          const std::function<void()>& after = {})
{
    double best = 1e9;
    for (int run = 0; run < 3 && (run == 0 || best < 2.0); ++run) {
        prepare();
        const auto start = Clock::now();
        timed();
        best = std::min(best, secondsSince(start));
        if (after)
            after();
    }
    return best;
}

// The floor: the shorter of two runs of `decipherAll`, which deciphers every
// value once and counts them into `values`.
inline double floorOf(const std::function<void(std::size_t& values)>& decipherAll, std::size_t& values)
{
    double best = 0;
    for (int run = 0; run < 2; ++run) {
        values = 0;
        const auto start = Clock::now();
        decipherAll(values);
        const double took = secondsSince(start);
        best = run == 0 ? took : std::min(best, took);
    }
    return best;
}

// Answers every box as the user would (OK, Yes) and a file dialog with
// `openPath`; starts nothing and prints nothing. OnBox sees each box first.
class AnsweringUi : public plat::UiHandler {
public:
    std::string openPath;

    int messageBox(QWidget*, const std::string& text, const std::string&, unsigned flags) override
    {
        OnBox(text);
        if ((flags & 0xF) == plat::MB_YESNO || (flags & 0xF) == plat::MB_YESNOCANCEL)
            return plat::IDYES;
        return plat::IDOK;
    }
    std::optional<std::string> fileDialog(QWidget*, const plat::FileDialogRequest&) override { return openPath; }
    bool startProcess(const plat::ProcessRequest&) override { return false; }
    bool printDialog(QWidget*, QPrinter&, const plat::PrintDialogRequest&) override { return false; }

protected:
    virtual void OnBox(const std::string&) {}
};

} // namespace bench
