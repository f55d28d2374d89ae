// Callback storm: several threads make the simulated services call every
// callback the plug-in registered, concurrently and with random payloads of
// the right form, while the GUI thread reads every property and makes the
// calls QML makes (invokables with arguments of their types, property
// writes). The services run in automatic mode, so the plug-in's own requests
// come back as confirmations and notifications on the services' threads too.
//
// What it checks: nothing crashes or trips a sanitizer, every callback was
// delivered, every injection was accepted, and the whole system comes to rest
// afterwards (services idle, GUI queue drained) with a controller that still
// answers. STORM_SECONDS sets the length (10 s by default; a soak run takes
// 600, started by hand); STORM_SEED the random seed (printed). Integers, of
// the services and of the calls alike, come from the whole range now and then.
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "MetaCall.h"
#include "PluginHost.h"
#include "StormPayloads.h"
#include "simsvc/SimControl.h"

namespace {

using namespace storm;

constexpr int kThreads = 6;

// Invokables QML does not call during a session: the host's start-up plumbing.
const char* const kNotCalled[] = {"startSettingApp", "registerWifiCallBack"};

int envInt(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok ? v : fallback;
}

// A value for a parameter of meta type `type`, as QML could pass it; false
// for types QML cannot pass (pointers and the like).
bool makeArg(pluginharness::MetaArg& arg, int type, Payloads& p)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QStringList:
    case QMetaType::QVariant:
        break;
    default:
        return false;
    }
    QVariant v;
    switch (type) {
    case QMetaType::QString:
        v = p.text();
        break;
    case QMetaType::QByteArray:
        v = p.text().toUtf8();
        break;
    case QMetaType::QStringList:
        v = QStringList{p.text(), p.text()};
        break;
    case QMetaType::Bool:
        v = p.below(2) == 1;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        v = p.below(16) == 0 ? double(p.anyInt()) * 1.5 : double(p.below(2001) - 1000) / 10.0;
        break;
    default:
        v = p.anyInt();
        break;
    }
    return arg.set(type, v);
}

// A QML-like call of an invokable with arguments of its parameter types.
// False when the method takes a parameter QML cannot pass.
bool invokeLikeQml(QObject* object, const QMetaMethod& m, Payloads& p)
{
    if (m.parameterCount() > pluginharness::kMaxMetaArgs)
        return false;
    pluginharness::MetaArg args[pluginharness::kMaxMetaArgs];
    for (int i = 0; i < m.parameterCount(); ++i) {
        if (!makeArg(args[i], m.parameterType(i), p))
            return false;
    }
    return pluginharness::invoke(object, m, args);
}

QtMessageHandler g_previousHandler = nullptr;

// The plug-in's debug stream is left out of the test's output; warnings and
// the test's own lines pass.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && g_previousHandler)
        g_previousHandler(type, context, message);
}

// What the services are still doing when they do not come to rest.
QString busyReport()
{
    QString out;
    for (const Service service : kServices) {
        const QList<simsvc::Call> calls = simsvc::peekCalls(service);
        QStringList last;
        for (int i = qMax(0, calls.size() - 12); i < calls.size(); ++i)
            last << calls.at(i).fn;
        out += QStringLiteral("\n%1: %2 calls, last: %3")
                   .arg(simsvc::serviceName(service))
                   .arg(calls.size())
                   .arg(last.join(QLatin1Char(' ')));
    }
    return out;
}

// VmRSS and VmHWM of this process, as the kernel reports them.
QString memoryReport()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("no /proc/self/status");
    QStringList out;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:") || line.startsWith("VmHWM:"))
            out << QString::fromLatin1(line.simplified());
    }
    return out.join(QStringLiteral(", "));
}

} // namespace

class TestStorm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void storm();

private:
    QTemporaryDir m_dir;
    testhost::Plugin m_plugin;
    QObject* m_controller = nullptr;
};

void TestStorm::initTestCase()
{
    QVERIFY(m_dir.isValid());
    g_previousHandler = qInstallMessageHandler(quietHandler);
    hmilog::setStderrEnabled(false);
    QVERIFY(m_plugin.load(m_dir.path()));
    simsvc::setAutoModeAll(true);
    m_controller = m_plugin.create();
    QVERIFY(m_controller);
    // The Wi-Fi callbacks are registered by a thread of the plug-in.
    QTRY_VERIFY_WITH_TIMEOUT(
        (testhost::settle(1), simsvc::registered(Service::Wifi).contains(QStringLiteral("state"))), 30000);
    testhost::settle();
}

void TestStorm::storm()
{
    const int seconds = envInt("STORM_SECONDS", 10);
    const quint32 seed = quint32(envInt("STORM_SEED", int(QDateTime::currentMSecsSinceEpoch() & 0x7fffffff)));
    for (const Service service : kServices)
        (void)simsvc::takeCalls(service);
    qInfo("storm: %d s, %d service threads, seed %u (STORM_SEED)", seconds, kThreads, seed);

    const std::vector<Target> targets = registeredTargets();
    QVERIFY(targets.size() > 10);

    std::atomic<bool> stop{false};
    std::atomic<qint64> events{0};
    std::vector<std::atomic<qint64>> perTarget(targets.size());
    QMutex errorMutex;
    QStringList errors;

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            Payloads p(seed + quint32(t) * 7919u);
            while (!stop.load()) {
                const size_t i = size_t(p.below(int(targets.size())));
                const Target& target = targets[i];
                QVariantList args;
                for (const ArgType& type : target.types)
                    args << p.argument(type);
                QString error;
                qint64 n = 1;
                if (target.burstable && p.below(8) == 0) {
                    n = 1 + p.below(16);
                    error = simsvc::injectBurst(target.service, target.event, args, int(n));
                    // Waits behind the burst on the same service thread.
                    if (error.isEmpty())
                        error = simsvc::inject(target.service, target.event, args);
                    ++n;
                } else {
                    error = simsvc::inject(target.service, target.event, args);
                }
                if (!error.isEmpty()) {
                    QMutexLocker lock(&errorMutex);
                    errors << QStringLiteral("%1/%2: %3")
                                  .arg(simsvc::serviceName(target.service), target.event, error);
                    return;
                }
                events.fetch_add(n);
                perTarget[i].fetch_add(n);
            }
        });
    }

    // The GUI thread: what QML does while the events come in.
    const QMetaObject* meta = m_controller->metaObject();
    std::vector<QMetaMethod> invokables;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        bool skip = m.methodType() != QMetaMethod::Method || m.access() != QMetaMethod::Public;
        for (const char* name : kNotCalled)
            skip = skip || m.name() == name;
        if (!skip)
            invokables.push_back(m);
    }
    Payloads gui(seed ^ 0x5eedu);
    qint64 reads = 0, calls = 0, writes = 0, rounds = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < qint64(seconds) * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            (void)meta->property(i).read(m_controller);
            ++reads;
        }
        for (int k = 0; k < 8; ++k) {
            const QMetaMethod& m = invokables[size_t(gui.below(int(invokables.size())))];
            if (invokeLikeQml(m_controller, m, gui))
                ++calls;
        }
        // A binding writes a property back.
        const QMetaProperty prop = meta->property(meta->propertyOffset() +
                                                  gui.below(meta->propertyCount() - meta->propertyOffset()));
        if (prop.isWritable()) {
            pluginharness::MetaArg value;
            if (makeArg(value, prop.userType(), gui)) {
                prop.write(m_controller, value.variant());
                ++writes;
            }
        }
        // The services' journals would grow for the whole storm.
        for (const Service service : kServices)
            (void)simsvc::takeCalls(service);
        ++rounds;
    }
    stop.store(true);
    for (std::thread& t : threads)
        t.join();

    // Everything comes to rest, and the controller still answers.
    if (!simsvc::waitIdle(60000))
        QFAIL(qPrintable(QStringLiteral("the services did not become idle") + busyReport()));
    testhost::settle();
    // A pass of the GUI's events may still hand the services work (a timer
    // the storm started), so rest is a pass after which they are idle. The
    // check has a side effect, so it runs in a loop of its own: QTRY_* would
    // evaluate it again after success and could see the next timer's work.
    QDeadlineTimer restDeadline(30000);
    bool atRest = false;
    while (!atRest && !restDeadline.hasExpired()) {
        testhost::settle(1);
        atRest = simsvc::idle();
        if (!atRest)
            QTest::qWait(20);
    }
    if (!atRest)
        QFAIL(qPrintable(QStringLiteral("the services kept getting work for 30 s after the storm") +
                         busyReport()));
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        (void)meta->property(i).read(m_controller);

    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    QStringList missed;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (perTarget[i].load() == 0)
            missed << simsvc::serviceName(targets[i].service) + QLatin1Char('/') + targets[i].event;
    }
    QVERIFY2(missed.isEmpty(),
             qPrintable(QStringLiteral("never delivered: ") + missed.join(QLatin1Char(' '))));
    qInfo("storm: %lld service events over %d callbacks, %lld property reads, %lld QML calls, %lld writes in "
          "%lld "
          "GUI rounds",
          events.load(), int(targets.size()), reads, calls, writes, rounds);
    // For a soak run: the memory the process holds now and at its peak.
    qInfo("storm: %s", qPrintable(memoryReport()));
}

int main(int argc, char** argv)
{
    // A soak run lasts longer than QtTest's default limit for one test
    // function (300 s): the limit follows the storm's length.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) {
        const qint64 seconds = envInt("STORM_SECONDS", 10);
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((seconds + 300) * 1000));
    }
    QCoreApplication app(argc, argv);
    TestStorm test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_storm.moc"
