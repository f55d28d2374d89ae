// Leak and growth run: many service events through the plug-in, resident
// memory sampled along the way.
//
//   storm_growth [events] [--check MB]
//
// Delivers `events` (1,000,000 by default) callbacks in bursts
// (simsvc::injectBurst) of every callback the plug-in registered, round
// robin, each with a few payload variants of the right form; after each
// burst the GUI thread runs the queued slots and reads every property, and
// the services' journals are drained. VmRSS is printed after the warm-up
// (the first 10 % of the events) and at every further tenth. Under
// LeakSanitizer the process's exit runs the leak check.
//
// With --check MB the exit code is 1 when the resident memory grew by more
// than MB megabytes from the end of the warm-up to the end, else 0. A bound
// for gross growth only: allocator caches move resident memory by a few
// megabytes either way.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaProperty>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PluginHarness.h"
#include "StormPayloads.h"
#include "hmi/HmiBackUp.h"
#include "hmi/HostLog.h"

namespace {

using namespace storm;

constexpr int kBurst = 500;
constexpr int kVariants = 4;

long vmRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        simsvc::waitIdle(60000);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
    }
}

void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "qt: %s\n", message.toLocal8Bit().constData());
}

void ready(void*, int) {}

} // namespace

int main(int argc, char** argv)
{
    long long events = 1000000;
    double checkMb = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0 && i + 1 < argc)
            checkMb = std::atof(argv[++i]);
        else
            events = std::atoll(argv[i]);
    }
    if (events < 10 * kBurst) {
        std::fprintf(stderr, "usage: storm_growth [events >= %d] [--check MB]\n", 10 * kBurst);
        return 2;
    }

    qInstallMessageHandler(quietHandler);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    CHmiBackUp::setConfigDirectory(dir.path());
    hmilog::setStderrEnabled(false);
    simsvc::reset();

    pluginharness::Plugin plugin;
    QString error;
    if (!pluginharness::open(pluginharness::besideExecutable(), &plugin, &error)) {
        std::fprintf(stderr, "storm_growth: %s\n", qPrintable(error));
        return 2;
    }
    QQmlEngine engine;
    QObject* controller =
        pluginharness::start(plugin, engine, QStringLiteral("settingCtrl"), &ready, nullptr);
    if (!controller) {
        std::fprintf(stderr, "storm_growth: no controller published\n");
        return 2;
    }
    for (int i = 0; i < 500 && !simsvc::registered(Service::Wifi).contains(QStringLiteral("state")); ++i) {
        settle();
        QThread::msleep(10);
    }
    settle();

    std::vector<Target> targets;
    for (const Target& t : registeredTargets()) {
        if (t.burstable)
            targets.push_back(t);
    }
    if (targets.empty())
        return 2;
    // Fixed payload variants per callback, the same in every run.
    Payloads payloads(20261222u);
    std::vector<std::vector<QVariantList>> variants(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        for (int v = 0; v < kVariants; ++v) {
            QVariantList args;
            for (const ArgType& type : targets[i].types)
                args << payloads.argument(type);
            variants[i].push_back(args);
        }
    }

    const QMetaObject* meta = controller->metaObject();
    const long long warmUp = events / 10;
    long long delivered = 0;
    long long nextSample = warmUp;
    long rssWarm = -1, rssMax = 0, rssEnd = 0;
    std::printf("storm_growth: %lld events over %d callbacks, bursts of %d\n", events, int(targets.size()),
                kBurst);
    std::printf("%12s %10s\n", "events", "VmRSS kB");
    for (long long round = 0; delivered < events; ++round) {
        const size_t i = size_t(round % (long long)targets.size());
        const int count = int(qMin<long long>(kBurst, events - delivered));
        const QString error =
            simsvc::injectBurst(targets[i].service, targets[i].event,
                                variants[i][size_t(round / (long long)targets.size()) % kVariants], count);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "storm_growth: %s\n", qPrintable(error));
            return 2;
        }
        delivered += count;
        settle();
        for (int p = meta->propertyOffset(); p < meta->propertyCount(); ++p)
            (void)meta->property(p).read(controller);
        for (const Service service : kServices)
            (void)simsvc::takeCalls(service);
        if (delivered >= nextSample) {
            const long rss = vmRssKb();
            if (rssWarm < 0)
                rssWarm = rss;
            if (delivered > warmUp)
                rssMax = qMax(rssMax, rss);
            rssEnd = rss;
            std::printf("%12lld %10ld\n", delivered, rss);
            std::fflush(stdout);
            nextSample += warmUp;
        }
    }
    const double growthMb = double(rssEnd - rssWarm) / 1024.0;
    std::printf("storm_growth: after warm-up %ld kB, end %ld kB, highest %ld kB, growth %.1f MB\n", rssWarm,
                rssEnd, qMax(rssMax, rssWarm), growthMb);
    if (checkMb >= 0 && growthMb > checkMb) {
        std::printf("storm_growth: FAILED: grew by %.1f MB after warm-up (bound %.1f MB)\n", growthMb,
                    checkMb);
        return 1;
    }
    return 0;
}
