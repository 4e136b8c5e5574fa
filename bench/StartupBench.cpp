// Start-up of pelmain: the time from process start to the main window shown and
// the resident memory once it is shown, beside an empty Qt Widgets program
// measured the same way in the same run. Each program runs offscreen on a fresh
// platform root, reports "shown" on its standard output (PEL_STARTUP_PROBE) and
// is then asked to end.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace {

// The resident memory of process `pid` in kB (VmRSS), 0 when unknown.
long residentKb(qint64 pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void measureStart(benchmark::State& state, const char* program)
{
    long rss = 0;
    for (auto _ : state) {
        QTemporaryDir root;
        QTemporaryDir runtime;
        QFile::setPermissions(root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("PEL_PLATFORM_ROOT", root.path());
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("PEL_STARTUP_PROBE", "1");
        QProcess process;
        process.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        process.start(QString::fromLatin1(program), {});
        bool shown = false;
        while (!shown && process.waitForReadyRead(10000))
            shown = process.readAllStandardOutput().contains("shown");
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (!shown) {
            state.SkipWithError("the program did not show its window");
            process.kill();
            process.waitForFinished();
            break;
        }
        state.SetIterationTime(seconds);
        rss = residentKb(process.processId());
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
        }
    }
    state.counters["rss_MB"] = rss / 1024.0;
}

void BM_StartPelmain(benchmark::State& state)
{
    measureStart(state, PEL_MAIN_PROGRAM);
}

void BM_StartEmptyWidgetsProgram(benchmark::State& state)
{
    measureStart(state, PEL_EMPTY_PROGRAM);
}

BENCHMARK(BM_StartEmptyWidgetsProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartPelmain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
