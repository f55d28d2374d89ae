// Benchmarks of the settings plug-in, each beside the floor of the same work,
// in one process (one controller) plus fresh child processes for the start-up
// figures. scripts/bench.sh builds this in release mode, runs it, runs the
// stable figures again under callgrind and prints the table.
//
//   bench_settings [Google Benchmark options]     wall time (JSON with --benchmark_out)
//   bench_settings --callgrind FIGURE COUNT       COUNT runs of FIGURE with the
//                                                 instrumentation on only around them
//   bench_settings --child start|engine CONFDIR   one start-up figure (used by the above)
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QVariant>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "Children.h"
#include "Figures.h"

namespace {

// Events in one burst. Reported times cover the whole burst: 0.05 s means 0.05 / 100000 = 500 ns
// per event.
constexpr int kBurst = 100000;

// Gives 0 when stat() fails, so a file that appears or vanishes between two calls also shows as a
// change.
ino_t inodeOf(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return 0;
    }
    return st.st_ino;
}

// SkipWithError() marks the run as failed but does not leave the benchmark function, so callers
// return right after this inside their loops.
void fail(benchmark::State& state, const QString& error)
{
    state.SkipWithError(error.toUtf8().constData());
}

// One burst per iteration; the time is the burst's, the counter `ops` the events.
void burst(benchmark::State& state, double (*run)(int, QString*))
{
    for (auto _ : state) {
        QString error;
        const double seconds = run(kBurst, &error);
        // A negative time is the failure signal; the reason is then in `error`.
        if (seconds < 0) {
            fail(state, error);
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["ops"] = kBurst;
}

// Runs one child process per iteration and reports the time runChild() gives instead of the loop's
// own, which would include what surrounds the measured part.
void child(benchmark::State& state, const char* mode)
{
    for (auto _ : state) {
        QString error;
        const double ns = bench::runChild(QString::fromLatin1(mode), &error);
        if (ns < 0) {
            fail(state, error);
            return;
        }
        // The library expects seconds: 250000000 ns becomes 0.25.
        state.SetIterationTime(ns * 1e-9);
    }
    state.counters["ops"] = 1;
}

// Only registers the figures; their bodies run later, from RunSpecifiedBenchmarks(). By then the
// locals of this function are gone, so the registered lambdas must capture by value.
void registerAll()
{
    using benchmark::RegisterBenchmark;
    // For figures that supply their own time. With one iteration per repetition, each repetition
    // is one sample, and the report shows only the aggregates over them.
    auto manual = [](benchmark::internal::Benchmark* b, int repetitions) {
        b->UseManualTime()
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond);
    };
    // For calls too short to time singly: the library picks an iteration count that fills at least
    // 0.2 s, and does so for 7 repetitions.
    auto timed = [](benchmark::internal::Benchmark* b) {
        b->Repetitions(7)->MinTime(0.2)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond);
    };

    manual(RegisterBenchmark("event/lock18", [](benchmark::State& s) { burst(s, bench::lockBurst); }), 9);
    manual(RegisterBenchmark("event/sound", [](benchmark::State& s) { burst(s, bench::soundBurst); }), 9);
    manual(RegisterBenchmark("event/mix", [](benchmark::State& s) { burst(s, bench::mixBurst); }), 9);
    manual(RegisterBenchmark("floor/queued_relay", [](benchmark::State& s) { burst(s, bench::floorBurst); }),
           9);
    manual(RegisterBenchmark("floor/queued_relay_2int",
                             [](benchmark::State& s) { burst(s, bench::floorTwoIntsBurst); }),
           9);
    manual(RegisterBenchmark("floor/queued_relay_x2",
                             [](benchmark::State& s) { burst(s, bench::floorTwiceBurst); }),
           9);

    timed(RegisterBenchmark("setter/changed", [](benchmark::State& s) {
        for (auto _ : s) {
            bench::setterChanged();
        }
    }));
    timed(RegisterBenchmark("setter/unchanged", [](benchmark::State& s) {
        // Done before the loop, and so not timed: one changing call, then the value the controller
        // now holds is read back and passed in each iteration.
        bench::setterChanged();
        const int stored = bench::controller()->property("iBackground").toInt();
        const QString path = bench::settingFilePath();
        // Inode and content are both kept: the inode reveals a replacement with equal bytes, the
        // content an in-place write that keeps the inode.
        const ino_t before = inodeOf(path);
        const QByteArray content = bench::fileContent();
        for (auto _ : s) {
            bench::setterUnchanged(stored);
        }
        // Each write replaces the file (a new inode); an unchanged value must not.
        if (inodeOf(path) != before || bench::fileContent() != content) {
            fail(s, QStringLiteral("the setter wrote the file although the value was stored"));
        }
    }));
    timed(RegisterBenchmark("floor/durable_write", [](benchmark::State& s) {
        // Read ahead of the loop, so the floor times the writing and not the reading.
        const QByteArray content = bench::fileContent();
        for (auto _ : s) {
            if (!bench::durableWrite(content)) {
                fail(s, QStringLiteral("write failed"));
                return;
            }
        }
    }));

    // Like child(), but for figures measured in this process: run gives nanoseconds, or a negative
    // value with the reason in `error`.
    const auto frame = [](benchmark::State& s, double (*run)(QString*)) {
        for (auto _ : s) {
            QString error;
            const double ns = run(&error);
            if (ns < 0) {
                fail(s, error);
                return;
            }
            s.SetIterationTime(ns * 1e-9);
        }
        s.counters["ops"] = 1;
    };
    manual(RegisterBenchmark("frame/settings",
                             [frame](benchmark::State& s) { frame(s, bench::firstFrameSettings); }),
           9);
    manual(RegisterBenchmark("frame/settings_complete",
                             [frame](benchmark::State& s) { frame(s, bench::completeFrameSettings); }),
           9);
    manual(RegisterBenchmark("floor/frame_rect",
                             [frame](benchmark::State& s) { frame(s, bench::firstFrameFloor); }),
           9);

    manual(RegisterBenchmark("frame/screens",
                             [frame](benchmark::State& s) { frame(s, bench::firstFrameScreens); }),
           9);
    manual(RegisterBenchmark("frame/style_only",
                             [frame](benchmark::State& s) { frame(s, bench::firstFrameStyle); }),
           9);

    // One iteration per repetition makes this 15 child processes for each of the two figures.
    manual(RegisterBenchmark("start/warm", [](benchmark::State& s) { child(s, "start"); }), 15);
    manual(RegisterBenchmark("floor/qqmlengine", [](benchmark::State& s) { child(s, "engine"); }), 15);

    // Uses the same loop and increment as floor/empty_call, so the difference between the two
    // figures lies in the call alone.
    timed(RegisterBenchmark("trace/filtered", [](benchmark::State& s) {
        int i = 0;
        for (auto _ : s) {
            bench::traceFiltered(++i);
        }
    }));
    timed(RegisterBenchmark("floor/empty_call", [](benchmark::State& s) {
        int i = 0;
        for (auto _ : s) {
            bench::emptyCall(++i);
        }
    }));

    // Registered even when the slot is absent, so that the report shows the figure as skipped with
    // its reason instead of silently lacking it.
    auto* wifi = RegisterBenchmark("wifi/rebuild500", [](benchmark::State& s) {
        if (!bench::hasWifiListSlot()) {
            s.SkipWithError("the controller has no slot_wifiListChanged (Wi-Fi list not built yet)");
            return;
        }
        for (auto _ : s) {
            bench::wifiRebuild();
        }
    });
    if (bench::hasWifiListSlot()) {
        timed(wifi);
    } else {
        // Without the slot the body skips at once; one repetition gives one such entry instead of
        // seven.
        wifi->Iterations(1)->Repetitions(1);
    }
    timed(RegisterBenchmark("floor/model_fill500", [](benchmark::State& s) {
        for (auto _ : s) {
            bench::modelFill();
        }
    }));

    // Flash wear: counts, not times (one run; the time reported is nominal).
    const auto wearFigure = [](benchmark::State& s, bench::WearFigure (*run)()) {
        // Declared outside the loop because the counters are filled in after it, from the last
        // result.
        bench::WearFigure w;
        for (auto _ : s) {
            w = run();
            // Manual timing needs some value in each iteration; 1 ms is a placeholder and measures
            // nothing.
            s.SetIterationTime(1e-3);
        }
        // The prefix keeps the two sets apart in one report: c.bytes becomes "bytes" for the
        // plug-in and "floor_bytes" for the floor.
        const auto put = [&s](const char* prefix, const bench::wear::Counts& c) {
            const std::string p(prefix);
            s.counters[p + "bytes"] = double(c.bytes);
            s.counters[p + "writes"] = double(c.writes);
            s.counters[p + "syncs"] = double(c.syncs());
            s.counters[p + "renames"] = double(c.renames);
            s.counters[p + "creates"] = double(c.creates);
            s.counters[p + "unlinks"] = double(c.unlinks);
        };
        put("", w.plugin);
        put("floor_", w.floor);
        // The counts are totals over all steps; divide by this for the cost of one: 30 writes in
        // 10 steps are 3 per step.
        s.counters["steps"] = w.steps;
    };
    // The inner lambda binds the argument 10; it captures nothing, so it converts to the plain
    // function pointer wearFigure takes.
    RegisterBenchmark(
        "wear/setter",
        [wearFigure](benchmark::State& s) { wearFigure(s, [] { return bench::wearSetter(10); }); })
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(1);
    RegisterBenchmark("wear/drag", [wearFigure](benchmark::State& s) { wearFigure(s, bench::wearDrag); })
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(1);

    manual(RegisterBenchmark("rss/console",
                             [](benchmark::State& s) {
                                 // These outlive the loop because the counters below need them.
                                 // For example, 40000 before and 52000 after give added_kib 12000.
                                 long before = 0, after = 0;
                                 for (auto _ : s) {
                                     QString error;
                                     if (!bench::consoleRss(&before, &after, &error)) {
                                         fail(s, error);
                                         return;
                                     }
                                     s.SetIterationTime(1e-3);
                                 }
                                 s.counters["before_kib"] = double(before);
                                 s.counters["after_kib"] = double(after);
                                 s.counters["added_kib"] = double(after - before);
                             }),
           5);
}

// ---- callgrind ----------------------------------------------------------------------

int callgrindMain(const char* figure, int count)
{
    std::map<std::string, std::function<bool()>> figures;
    QString error;
    // run and count are copied into the closure because run is a parameter that ends with this
    // call; error stays a reference, as it lives as long as the map.
    const auto burstOf = [&](double (*run)(int, QString*)) {
        return [run, count, &error] { return run(count, &error) >= 0; };
    };
    figures["event/lock18"] = burstOf(bench::lockBurst);
    figures["event/sound"] = burstOf(bench::soundBurst);
    figures["event/mix"] = burstOf(bench::mixBurst);
    figures["floor/queued_relay"] = burstOf(bench::floorBurst);
    figures["floor/queued_relay_2int"] = burstOf(bench::floorTwoIntsBurst);
    figures["floor/queued_relay_x2"] = burstOf(bench::floorTwiceBurst);
    // Makes one callable out of count calls of op. The index passed runs from 0 to count - 1; the
    // setter, write and list entries ignore it.
    const auto repeat = [count](std::function<void(int)> op) {
        return [count, op] {
            for (int i = 0; i < count; ++i) {
                op(i);
            }
            return true;
        };
    };
    figures["setter/changed"] = repeat([](int) { bench::setterChanged(); });
    // Read once, before any figure runs. Only the chosen entry is called, so setter/changed cannot
    // make this value stale within the same process.
    const int stored = bench::controller()->property("iBackground").toInt();
    figures["setter/unchanged"] = repeat([stored](int) { bench::setterUnchanged(stored); });
    // Captured by reference below, so it must stay alive until the figure has run.
    const QByteArray content = bench::fileContent();
    figures["floor/durable_write"] = repeat([&content](int) { bench::durableWrite(content); });
    figures["trace/filtered"] = repeat(bench::traceFiltered);
    figures["floor/empty_call"] = repeat(bench::emptyCall);
    // Without the slot there is no entry, and asking for this figure ends in the lookup failure
    // below.
    if (bench::hasWifiListSlot()) {
        figures["wifi/rebuild500"] = repeat([](int) { bench::wifiRebuild(); });
    }
    figures["floor/model_fill500"] = repeat([](int) { bench::modelFill(); });

    // find() rather than operator[], which would insert an empty function for an unknown name;
    // calling that throws.
    const auto it = figures.find(figure);
    if (it == figures.end()) {
        std::fprintf(stderr, "no figure %s here\n", figure);
        return 3;
    }
    // One run outside the instrumentation: first-use costs are not counted.
    bench::setDrainedBursts(true);
    // Does the same count of operations as the measured run. Its result is dropped; only the
    // second run decides success.
    it->second();
    // Zeroing right before the run and dumping right after it leaves only the figure in the dump,
    // labelled with its name. Outside Valgrind these requests do nothing.
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    const bool ok = it->second();
    CALLGRIND_DUMP_STATS_AT(figure);
    CALLGRIND_STOP_INSTRUMENTATION;
    // The dump has been written by now even if the run failed, so the exit status tells whether it
    // may be used.
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", figure, error.toUtf8().constData());
        return 1;
    }
    // Echoes the count, the divisor for a cost per operation: 1000000 instructions at count 1000
    // are 1000 each.
    std::printf("%s %d\n", figure, count);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Handled first, so a child process does not go through the benchmark library, the application
    // object or the set-up below.
    if (argc >= 2 && std::strcmp(argv[1], "--child") == 0) {
        return bench::childMain(argc, argv);
    }
    // Needs both FIGURE and COUNT; with fewer arguments the program goes on as an ordinary
    // benchmark run.
    const bool callgrind = argc >= 4 && std::strcmp(argv[1], "--callgrind") == 0;
    if (!callgrind) {
        // Takes the library's own options out of argv; in callgrind mode the arguments are read by
        // position and must stay as they are.
        benchmark::Initialize(&argc, argv);
    }
    // Qt sees the program name only. QCoreApplication keeps a reference to this count, so it must
    // outlive app.
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    QString error;
    if (!bench::setUp(&error)) {
        std::fprintf(stderr, "set-up failed: %s\n", error.toUtf8().constData());
        return 1;
    }
    int result = 0;
    if (callgrind) {
        result = callgrindMain(argv[2], std::atoi(argv[3]));
    } else {
        registerAll();
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    // _exit() does not flush the stdio buffers, so output still held there would be lost without
    // these two calls.
    std::fflush(stdout);
    std::fflush(stderr);
    // The figures are taken; the plug-in's teardown is not part of them.
    _exit(result);
}
