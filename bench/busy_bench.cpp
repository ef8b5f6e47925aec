// Frames on a machine that is doing other things, as live-video hosts run the plug-ins: each plug-in
// library at 1920x1080, 32-bit, default parameters, code 3 on the sample picture. Every figure is
// taken in child processes of this program, so that each gets the thread count and the company the
// scenario needs, and so that any build of the plug-ins can be measured the same way:
//   one       one thread (OMP_NUM_THREADS=1)
//   idle      all threads, nothing else running
//   busy      all threads while another process keeps two threads spinning
//   two       all threads, two processes running the plug-in at once: the slower of the two
//   cpu60     the CPU time of all the process's threads per frame when frames come 60 times a
//             second, all threads, nothing else running
// Times are medians of the frames; after the benchmarks a table gives the ratios the plug-ins are
// held to.
//
//   busy_bench [--plugins=DIR] [--frames=N] [Google Benchmark flags]
//   busy_bench --spin=N                      (internal) spins N threads until standard input closes
//   busy_bench --run=LIBRARY [--paced] [--frames=N]
//                                            (internal) runs frames, prints "median_ms cpu_ms_per_frame"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tools/plugin_library.h"
#include "tools/test_pattern.h"

namespace {

constexpr uint32_t kWidth = 1920, kHeight = 1080;
constexpr int kWarmUpFrames = 5;

std::string gSelf;
std::string gPluginDir = ZOR_PLUGIN_DIR;
int gFrames = 30;

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// ---- The child that runs frames.

int runFrames(const std::string& library, bool paced, int frames) {
    ffhost::PluginLibrary lib(library);
    const ffhost::PlugMainFn plugMain = lib.plugMain();
    zor::VideoFormatRecord format{kWidth, kHeight, 2, 1};
    const zor::PlugValue created = plugMain(zor::kInstantiate, zor::plugPointer(&format), nullptr);
    if (created.ivalue == zor::kPlugFail) return 3;
    void* instance = created.svalue;
    const ffhost::Image picture = ffhost::drawPattern("sample", kWidth, kHeight, 4);
    std::vector<uint8_t> frame(picture.aPixels.size());
    auto runFrame = [&] { return plugMain(zor::kProcessFrame, zor::plugPointer(frame.data()), instance).ivalue; };

    for (int i = 0; i < kWarmUpFrames; ++i) {
        std::memcpy(frame.data(), picture.aPixels.data(), frame.size());
        if (runFrame() != zor::kPlugSuccess) return 4;
    }
    std::vector<double> times;
    double copyCpu = 0;
    const double cpuStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        if (paced) std::this_thread::sleep_until(start + std::chrono::microseconds(int64_t(i) * 1000000 / 60));
        const double copyStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        std::memcpy(frame.data(), picture.aPixels.data(), frame.size());
        copyCpu += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - copyStart;
        const auto t0 = std::chrono::steady_clock::now();
        if (runFrame() != zor::kPlugSuccess) return 4;
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    if (paced) std::this_thread::sleep_until(start + std::chrono::microseconds(int64_t(frames) * 1000000 / 60));
    const double cpuPerFrame = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart - copyCpu) * 1000.0 / frames;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    std::printf("%.4f %.4f\n", times[times.size() / 2], cpuPerFrame);
    plugMain(zor::kReleaseInstance, zor::plugInt(0), instance);
    return 0;
}

int spin(int threads) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> spinners;
    for (int i = 0; i < threads; ++i)
        spinners.emplace_back([&stop] {
            volatile uint64_t n = 0;
            while (!stop.load(std::memory_order_relaxed)) n = n + 1;
        });
    while (std::fgetc(stdin) != EOF) {
    }
    stop = true;
    for (auto& s : spinners) s.join();
    return 0;
}

// ---- The parent: scenarios as child processes.

struct FrameFigures {
    double medianMs = 0;
    double cpuMsPerFrame = 0;
};

FILE* startRun(const std::string& library, const std::string& env, bool paced, int frames) {
    const std::string command = env + " '" + gSelf + "' --run='" + library + "' --frames=" + std::to_string(frames) +
                                (paced ? " --paced" : "");
    return popen(command.c_str(), "r");
}

FrameFigures finishRun(FILE* child) {
    FrameFigures f{-1, -1};
    if (child == nullptr) return f;
    if (std::fscanf(child, "%lf %lf", &f.medianMs, &f.cpuMsPerFrame) != 2) f = {-1, -1};
    if (pclose(child) != 0) f = {-1, -1};
    return f;
}

enum class Scenario { kOne, kIdle, kBusy, kTwo, kCpu60 };
const char* const kScenarioNames[] = {"one", "idle", "busy", "two", "cpu60"};

double measure(const std::string& library, Scenario scenario) {
    switch (scenario) {
        case Scenario::kOne:
            return finishRun(startRun(library, "OMP_NUM_THREADS=1", false, gFrames)).medianMs;
        case Scenario::kIdle:
            return finishRun(startRun(library, "", false, gFrames)).medianMs;
        case Scenario::kBusy: {
            FILE* spinner = popen(("'" + gSelf + "' --spin=2").c_str(), "w");
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const double ms = finishRun(startRun(library, "", false, gFrames)).medianMs;
            if (spinner != nullptr) pclose(spinner);
            return ms;
        }
        case Scenario::kTwo: {
            FILE* a = startRun(library, "", false, gFrames * 2);
            FILE* b = startRun(library, "", false, gFrames * 2);
            const double ma = finishRun(a).medianMs, mb = finishRun(b).medianMs;
            return ma < 0 || mb < 0 ? -1 : std::max(ma, mb);
        }
        case Scenario::kCpu60:
            return finishRun(startRun(library, "", true, 60)).cpuMsPerFrame;
    }
    return -1;
}

std::map<std::string, std::map<int, double>> gResults;

void registerPlugin(const std::string& library) {
    const std::string name = std::filesystem::path(library).stem().string();
    for (int s = 0; s < 5; ++s) {
        benchmark::RegisterBenchmark((name + "/" + kScenarioNames[s]).c_str(),
                                     [library, name, s](benchmark::State& state) {
                                         const double ms = measure(library, Scenario(s));
                                         if (ms < 0) state.SkipWithError("the plug-in's run failed");
                                         for (auto _ : state) state.SetIterationTime(std::max(ms, 0.0) / 1000.0);
                                         gResults[name][s] = ms;
                                     })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
}

// a / b, marked when it passes the limit (0: none).
std::string ratio(double a, double b, double limit) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%s", a / b, limit > 0 && a / b > limit ? " !" : "");
    return text;
}

// The ratios the plug-ins are held to, one row per plug-in.
void printRatios() {
    std::printf("\n| plug-in | one | idle | busy | two | cpu60 | busy/idle (<=1.5) | two/idle (<=2.5) | "
                "busy/one (<=1.1) | cpu60/one (<=2.5) | idle/one |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const auto& [name, r] : gResults) {
        if (r.size() != 5) continue;
        const double one = r.at(0), idle = r.at(1), busy = r.at(2), two = r.at(3), cpu = r.at(4);
        std::printf("| %s | %.2f | %.2f | %.2f | %.2f | %.2f | %s | %s | %s | %s | %s |\n", name.c_str(), one, idle,
                    busy, two, cpu, ratio(busy, idle, 1.5).c_str(), ratio(two, idle, 2.5).c_str(),
                    ratio(busy, one, 1.1).c_str(), ratio(cpu, one, 2.5).c_str(), ratio(idle, one, 0).c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    gSelf = std::filesystem::canonical("/proc/self/exe").string();
    std::string run;
    bool paced = false;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--spin=", 0) == 0) return spin(std::stoi(arg.substr(7)));
        if (arg.rfind("--run=", 0) == 0) run = arg.substr(6);
        else if (arg == "--paced") paced = true;
        else if (arg.rfind("--frames=", 0) == 0) gFrames = std::max(1, std::stoi(arg.substr(9)));
        else if (arg.rfind("--plugins=", 0) == 0) gPluginDir = arg.substr(10);
        else rest.push_back(argv[i]);
    }
    if (!run.empty()) return runFrames(run, paced, gFrames);

    std::vector<std::string> libraries;
    for (const auto& entry : std::filesystem::directory_iterator(gPluginDir))
        if (entry.is_regular_file() && entry.path().extension() == ".so") libraries.push_back(entry.path().string());
    std::sort(libraries.begin(), libraries.end());
    for (const std::string& library : libraries) registerPlugin(library);

    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    return 0;
}
