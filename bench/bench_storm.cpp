// The GUI thread under a storm of service events: how late a 16 ms timer on
// the GUI thread fires while events arrive at a given rate.
//
//   bench_storm plugin RATE [SECONDS]   the plug-in loaded like the host loads
//       it, the sound page of the settings screens bound to the controller in
//       a window (software scene graph), the simulated services delivering
//       events of every kind the plug-in registered, round robin, RATE per
//       second for SECONDS (10 by default)
//   bench_storm floor RATE [SECONDS]    the floor: the same application and
//       pacing, a window with one Rectangle, bare queued signals from the
//       pacing thread into a QObject on the GUI thread
//
//   bench_storm plugin RATE SECONDS --no-page   the same with a window that
//       binds nothing of the controller (for the breakdown)
//   bench_storm profile 1 [--no-page]              the plug-in's side of the storm, each
//       kind and payload variant on its own: the GUI thread's time per event,
//       the most expensive first
//
// Prints one JSON object: the lateness of the timer's ticks during the storm
// (median, p99, worst, in microseconds), the events sent, the resident memory
// before, half-way through, at the highest and after, and how long the GUI thread took after
// the storm to work off what was still queued.
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QThread>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "PluginHarness.h"
#include "SettingCtrlPlugin.h"
#include "StormPayloads.h"
#include "hmi/HmiBackUp.h"
#include "hmi/HostLog.h"
#include "window/Style.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace storm;

constexpr int kVariants = 4;
constexpr auto kTick = std::chrono::milliseconds(16);
constexpr auto kPace = std::chrono::milliseconds(1);

long vmRssKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

// The floor's receiver: a QObject on the GUI thread.
class Sink : public QObject
{
    Q_OBJECT
public:
    long long received = 0;
public slots:
    void onPing() { ++received; }
};

class Source : public QObject
{
    Q_OBJECT
signals:
    void ping();
};

void ready(void*, int) {}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        simsvc::waitIdle(60000);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
    }
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(std::ceil(p * double(v.size()))) - (p > 0 ? 1 : 0));
    return v[i];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || (std::strcmp(argv[1], "plugin") != 0 && std::strcmp(argv[1], "floor") != 0 &&
                     std::strcmp(argv[1], "profile") != 0)) {
        std::fprintf(stderr, "usage: bench_storm plugin|floor|profile RATE [SECONDS]\n");
        return 2;
    }
    const bool floor = std::strcmp(argv[1], "floor") == 0;
    const bool profile = std::strcmp(argv[1], "profile") == 0;
    const double rate = std::atof(argv[2]);
    const double seconds = argc > 3 && argv[3][0] != '-' ? std::atof(argv[3]) : 10.0;
    bool noPage = false;
    for (int i = 3; i < argc; ++i) {
        noPage = noPage || std::strcmp(argv[i], "--no-page") == 0;
    }
    if (rate <= 0 || seconds <= 0) {
        std::fprintf(stderr, "bench_storm: RATE and SECONDS must be positive\n");
        return 2;
    }

    // The settings window's renderer and style.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    }
    simwindow::applyStyle();
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    QTemporaryDir dir;
    QQuickView view;
    std::vector<Target> targets;
    std::vector<std::vector<QVariantList>> variants;
    Sink sink;
    Source source;
    if (floor) {
        QQmlComponent component(view.engine());
        component.setData("import QtQuick 2.15\nRectangle { width: 646; height: 542; color: \"#303030\" }\n",
                          QUrl());
        auto* root = qobject_cast<QQuickItem*>(component.create());
        if (!root) {
            return 2;
        }
        view.setContent(QUrl(), &component, root);
        // Emitted on the pacing thread: queued to the GUI thread.
        QObject::connect(&source, &Source::ping, &sink, &Sink::onPing);
    } else {
        if (!dir.isValid()) {
            return 2;
        }
        CHmiBackUp::setConfigDirectory(dir.path());
        // Traces filtered out, as on a head unit; the error log stays on.
        hmilog::setDefaultThreshold(INT_MAX);
        const QString path = pluginharness::besideExecutable();
        pluginharness::Plugin plugin;
        QString error;
        if (!pluginharness::open(path, &plugin, &error)) {
            std::fprintf(stderr, "bench_storm: cannot load %s\n", qPrintable(path));
            return 2;
        }
        pluginharness::start(plugin, *view.engine(), QStringLiteral("settingCtrl"), &ready, nullptr);
        for (int i = 0; i < 500 && !simsvc::registered(Service::Wifi).contains(QStringLiteral("state"));
             ++i) {
            settle();
            QThread::msleep(10);
        }
        settle();
        view.setSource(noPage ? QUrl::fromLocalFile(QStringLiteral(SETTINGS_SIM_QML_DIR "/NoteLabel.qml"))
                              : QUrl::fromLocalFile(QStringLiteral(SETTINGS_SIM_QML_DIR "/SoundPage.qml")));
        if (view.status() != QQuickView::Ready) {
            std::fprintf(stderr, "bench_storm: the sound page did not load\n");
            return 2;
        }
        for (const Target& t : registeredTargets()) {
            if (t.burstable) {
                targets.push_back(t);
            }
        }
        // Fixed payload variants per callback, the same in every run.
        Payloads payloads(20261222u);
        variants.resize(targets.size());
        for (size_t i = 0; i < targets.size(); ++i) {
            for (int v = 0; v < kVariants; ++v) {
                QVariantList args;
                for (const ArgType& type : targets[i].types) {
                    args << payloads.argument(type);
                }
                variants[i].push_back(args);
            }
        }
    }
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    // The size of the screen beside the list and the vehicle panel in the
    // settings window as it opens (simwindow::windowSize()).
    view.resize(646, 542);
    view.show();

    if (profile) {
        // Where the GUI thread's time goes: each kind and variant as a drained
        // burst, then the GUI thread's time to run what it queued (frames
        // included), per event, the most expensive first.
        const QTime until = QTime::currentTime().addMSecs(1000);
        while (QTime::currentTime() < until) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        struct Cost
        {
            double usPerEvent;
            QString name;
        };
        std::vector<Cost> costs;
        constexpr int kEach = 40;
        for (size_t k = 0; k < targets.size(); ++k) {
            for (int v = 0; v < kVariants; ++v) {
                const QString e =
                    simsvc::injectBurst(targets[k].service, targets[k].event, variants[k][size_t(v)], kEach);
                if (!e.isEmpty()) {
                    std::fprintf(stderr, "bench_storm: %s\n", qPrintable(e));
                    return 1;
                }
                simsvc::waitIdle(60000);
                const Clock::time_point t0 = Clock::now();
                for (int i = 0; i < 3; ++i) {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents(QEventLoop::AllEvents);
                    simsvc::waitIdle(60000);
                }
                const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
                costs.push_back(
                    {us / kEach, QStringLiteral("%1 %2 variant %3")
                                     .arg(simsvc::serviceName(targets[k].service), targets[k].event)
                                     .arg(v)});
                for (const Service s : kServices) {
                    (void)simsvc::takeCalls(s);
                }
            }
        }
        std::sort(costs.begin(), costs.end(),
                  [](const Cost& a, const Cost& b) { return a.usPerEvent > b.usPerEvent; });
        double total = 0;
        for (const Cost& c : costs) {
            total += c.usPerEvent;
        }
        std::printf("GUI thread per event, mean over the mix: %.1f us (%zu kinds x variants)\n",
                    total / double(costs.size()), costs.size());
        for (size_t i = 0; i < costs.size() && i < 15; ++i) {
            std::printf("%10.1f us  %s\n", costs[i].usPerEvent, qPrintable(costs[i].name));
        }
        std::fflush(stdout);
        _exit(0);
    }

    // The timer whose lateness is the figure: armed again at every tick.
    std::vector<double> lateness;
    lateness.reserve(size_t(seconds * 1000 / 16) + 64);
    std::atomic<bool> storming{false};
    Clock::time_point armed = Clock::now();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setSingleShot(true);
    tick.setInterval(int(kTick.count()));
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        if (storming.load()) {
            lateness.push_back(std::chrono::duration<double, std::micro>(now - armed - kTick).count());
        }
        armed = now;
        tick.start();
    });

    long rssBefore = 0;
    std::atomic<long> rssMax{0};
    std::atomic<long> rssHalf{0}; // half-way through the storm
    std::vector<long> rssSeries;  // pacing thread only, until it is joined
    std::atomic<long long> sent{0};
    std::atomic<bool> paced{false};
    std::thread pacer;
    Clock::time_point stormEnd;
    double drainMs = -1;
    QString error;

    const auto startStorm = [&] {
        rssBefore = vmRssKiB();
        rssMax = rssBefore;
        storming = true;
        pacer = std::thread([&] {
            const Clock::time_point t0 = Clock::now();
            const Clock::time_point end =
                t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
            Clock::time_point next = t0 + kPace;
            Clock::time_point sample = t0;
            size_t round = 0;
            long long total = 0;
            while (next <= end) {
                std::this_thread::sleep_until(next);
                const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
                const long long due = std::min<long long>(llround(rate * std::min(elapsed, seconds)) - total,
                                                          (long long)(rate)); // at most one second behind
                if (due > 0) {
                    if (floor) {
                        for (long long i = 0; i < due; ++i) {
                            emit source.ping();
                        }
                    } else {
                        // One kind per pacing step, the next kind at the next step.
                        const size_t k = round % targets.size();
                        const QString e =
                            simsvc::injectBurst(targets[k].service, targets[k].event,
                                                variants[k][(round / targets.size()) % kVariants], int(due));
                        if (!e.isEmpty()) {
                            error = e;
                            break;
                        }
                        ++round;
                    }
                    total += due;
                    sent = total;
                }
                next += kPace;
                if (Clock::now() - sample >= std::chrono::milliseconds(100)) {
                    sample = Clock::now();
                    // The services' journals are what a real service would not keep.
                    for (const Service s : kServices) {
                        (void)simsvc::takeCalls(s);
                    }
                    const long rss = vmRssKiB();
                    rssMax = std::max(rssMax.load(), rss);
                    if (rssHalf.load() == 0 && Clock::now() - t0 >= (end - t0) / 2) {
                        rssHalf = rss;
                    }
                    if (Clock::now() - t0 >= std::chrono::seconds(rssSeries.size() + 1)) {
                        rssSeries.push_back(rss); // one a second, read after the pacer ended
                    }
                }
            }
            paced = true;
        });
    };

    // Warm-up: the first frames, the start-up answers; then the storm, then
    // the time until everything queued during it was handled.
    QTimer::singleShot(1000, &app, startStorm);
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!paced.load() || drainMs >= 0) {
            return;
        }
        if (storming.load()) {
            storming = false;
            stormEnd = Clock::now();
        }
        if (!floor && !simsvc::idle()) {
            return;
        }
        watch.stop();
        // Queued behind everything the storm left: when it runs, the queue is worked off.
        QMetaObject::invokeMethod(
            &app,
            [&] {
                if (floor && sink.received < sent.load()) {
                    watch.start();
                    return;
                }
                drainMs = std::chrono::duration<double, std::milli>(Clock::now() - stormEnd).count();
                app.quit();
            },
            Qt::QueuedConnection);
    });
    watch.start();
    tick.start();
    app.exec();
    pacer.join();
    if (!floor) {
        for (const Service s : kServices) {
            (void)simsvc::takeCalls(s);
        }
    }
    const long rssAfter = vmRssKiB();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_storm: %s\n", qPrintable(error));
        std::fflush(stderr);
        _exit(1);
    }
    std::string series;
    for (const long r : rssSeries) {
        series += (series.empty() ? "" : ", ") + std::to_string(r);
    }
    std::printf("{\"mode\": \"%s\", \"rate\": %.0f, \"seconds\": %.1f, \"events\": %lld, \"ticks\": %zu, "
                "\"median_us\": %.0f, \"p99_us\": %.0f, \"worst_us\": %.0f, \"rss_before_kib\": %ld, "
                "\"rss_half_kib\": %ld, \"rss_max_kib\": %ld, \"rss_after_kib\": %ld, \"drain_ms\": %.1f, "
                "\"rss_each_second_kib\": [%s]}\n",
                floor ? "floor" : "plugin", rate, seconds, sent.load(), lateness.size(),
                percentile(lateness, 0.5), percentile(lateness, 0.99),
                lateness.empty() ? 0.0 : *std::max_element(lateness.begin(), lateness.end()), rssBefore,
                rssHalf.load(), std::max(rssMax.load(), rssAfter), rssAfter, drainMs, series.c_str());
    std::fflush(stdout);
    // The figures are taken; the plug-in's teardown is not part of them.
    _exit(0);
}

#include "bench_storm.moc"
