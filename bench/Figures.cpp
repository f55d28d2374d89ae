/*
 * Runs the plug-in inside this process and drives its work: bursts of service events, a setter
 * that writes a file, trace calls and a Wi-Fi list, together with floors built from plain Qt or
 * system calls. setUp has to succeed first, since it fills the shared State from which the other
 * functions take the controller, the directory, the networks and the model without checking them.
 * Bursts start on another thread and end on the GUI thread, where a countdown of signals or an
 * idle check stops the clock. Wear figures bracket each step with wear::start and wear::stop, then
 * replay the contents written as their floor. State has no lock and belongs to the GUI thread.
 */
#include "Figures.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSaveFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "Floor.h"
#include "PluginHarness.h"
#include "SettingCtrlPlugin.h"
#include "StormPayloads.h"
#include "hmi/HmiBackUp.h"
#include "hmi/HmiLog.h"
#include "hmi/HostLog.h"
#include "services/app_common.h"
#include "services/zel_net.h"
#include "simsvc/SimControl.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Limits the event loop of a burst and is also handed to waitIdle, so a lost signal ends in an
// error and not in a hang.
constexpr int kBurstTimeoutMs = 120000;

// Drained bursts (the callgrind run): the GUI thread waits until the burst
// was delivered to its queue, then runs the queued slots in one go.
bool g_drained = false;

// The one set-up of the process, filled by setUp. networks and texts describe the same entries:
// the texts of network r are at r * 5 to r * 5 + 4.
struct State
{
    QTemporaryDir dir;
    QString confDir; // dir, unless set up in a directory given
    QQmlEngine* engine = nullptr;
    QObject* controller = nullptr;
    int readyCalls = 0;
    std::vector<wpa_bss_info_t> networks;
    std::vector<QString> texts; // 5 per network, as the list shows them
    QStandardItemModel* model = nullptr;
    // The value setterChanged wrote last; 0 until its first call, which is neither of the two
    // values it writes.
    int background = 0;
};

State& state()
{
    // Built on first use and never deleted, so its Qt objects are not torn down during static
    // destruction, when the application object may already be gone.
    static State* s = new State;
    return *s;
}

void onReady(void* data, int)
{
    ++*static_cast<int*>(data);
}

// Counts signal emissions on the GUI thread and ends the loop after `remaining`.
class Countdown : public QObject
{
    Q_OBJECT
public:
    // `remaining` is the total of emissions expected over all connected signals and has to be
    // positive: starting from 0, no hit would end the loop.
    Countdown(long remaining, QEventLoop* loop) : m_remaining(remaining), m_loop(loop) {}
    long remaining() const { return m_remaining; }

public slots:
    void hit()
    {
        // Quits at exactly zero. Surplus emissions make the count negative, which timedBurst
        // reports as an error just like missing ones.
        if (--m_remaining == 0) {
            m_loop->quit();
        }
    }

private:
    long m_remaining;
    QEventLoop* m_loop;
};

// Moved to a second thread, where fire runs; each ping is then queued to the receiver on the GUI
// thread.
class Emitter : public QObject
{
    Q_OBJECT
public slots:
    void fire(int count)
    {
        for (int i = 0; i < count; ++i) {
            emit ping();
        }
    }
signals:
    void ping();
};

// Stays on the GUI thread. onPing is run from the event queue, and pong reaches the countdown by a
// direct call.
class Relay : public QObject
{
    Q_OBJECT
public slots:
    void onPing() { emit pong(); }
signals:
    void pong();
};

// The shapes the plug-in's own event paths have, for the structural floors:
// a queued signal with two int arguments (the sound confirmation), and two
// queued signals per event, each relayed (the lock notification's two NOTIFY
// paths of the connection table).
class ShapedEmitter : public QObject
{
    Q_OBJECT
public slots:
    void fireTwoInts(int count)
    {
        for (int i = 0; i < count; ++i) {
            emit pingTwoInts(i, 0);
        }
    }
    // Queues two events per round, so a count of 3 makes 6 deliveries.
    void fireTwice(int count)
    {
        for (int i = 0; i < count; ++i) {
            emit pingA();
            emit pingB(i);
        }
    }
signals:
    void pingTwoInts(int eventId, int result);
    void pingA();
    void pingB(int value);
};

// The three slots drop their arguments and emit the same pong, so one countdown on pong covers
// either shape.
class ShapedRelay : public QObject
{
    Q_OBJECT
public slots:
    void onTwoInts(int, int) { emit pong(); }
    void onA() { emit pong(); }
    void onB(int) { emit pong(); }
signals:
    void pong();
};

// Connects the controller's `signals` to a countdown of count x signals, runs
// `start`, and returns the seconds until every emission was seen.
template <class Start>
double timedBurst(QObject* sender, std::initializer_list<const char*> signalNames, int count, Start start,
                  QString* error)
{
    QEventLoop loop;
    // For 1000 lock events watched through two signals the countdown starts at 2000.
    Countdown countdown(long(count) * long(signalNames.size()), &loop);
    for (const char* s : signalNames) {
        // The signals are named by strings, so a misspelt or removed one shows up here at run time
        // and not when compiling.
        if (!QObject::connect(sender, s, &countdown, SLOT(hit()))) {
            *error = QStringLiteral("cannot connect %1").arg(QLatin1String(s));
            return -1;
        }
    }
    // Ends loop.exec() if signals are missing. With loop as the context object, a timer still
    // pending when this function returns is dropped.
    QTimer::singleShot(kBurstTimeoutMs, &loop, &QEventLoop::quit);
    const Clock::time_point t0 = Clock::now();
    // Runs after the clock started, so the cost of asking for the burst is part of the figure.
    if (!start(error)) {
        return -1;
    }
    if (g_drained) {
        // Nothing here depends on when the threads run: one wake-up for the
        // whole burst, every queued slot run by the same call.
        simsvc::waitIdle(kBurstTimeoutMs);
        // The number of passes is bounded, so a burst that lost a signal falls through to the
        // check below.
        for (int i = 0; i < 100 && countdown.remaining() > 0; ++i) {
            QCoreApplication::sendPostedEvents();
        }
    } else {
        // A quit() before exec() has no effect, so `start` may only queue work to this thread and
        // must not bring the countdown to zero itself.
        loop.exec();
    }
    const Clock::time_point t1 = Clock::now();
    if (countdown.remaining() != 0) {
        *error = QStringLiteral("burst incomplete: %1 signals missing").arg(countdown.remaining());
        return -1;
    }
    // Follows the second clock reading: what the burst left behind is worked off outside this
    // figure and does not run into the next one.
    settle();
    return std::chrono::duration<double>(t1 - t0).count();
}

// The event's payload as raw bytes of the struct. Fields not set here are zero, and QByteArray
// copies the bytes, so the local may go out of scope.
QByteArray lockRecord()
{
    app_comm_get_lock_info_t info{};
    info.lock_unlock_sts = 1;
    info.lock_unlock_feedback_sts = 1;
    info.lock_unlock_chg_flag = 1;
    return QByteArray(reinterpret_cast<const char*>(&info), int(sizeof info));
}

// Meant to run once: networks is resized, but texts is appended to, so a second run would leave
// the two out of step. Entry 300 gets a bssid ending in 01:2c, the ssid "Network 300" and signal
// level 1 + 300 % 4 = 1.
void fillNetworks()
{
    State& s = state();
    s.networks.resize(kWifiNetworks);
    for (int i = 0; i < kWifiNetworks; ++i) {
        wpa_bss_info_t& n = s.networks[size_t(i)];
        // Clears the fields that are not assigned below, so the slot gets the same bytes in each
        // run.
        std::memset(&n, 0, sizeof n);
        std::snprintf(n.bssid, sizeof n.bssid, "02:00:5e:10:%02x:%02x", i / 256, i % 256);
        std::snprintf(n.ssid, sizeof n.ssid, "Network %03d", i);
        n.signal_level = 1 + i % 4;
        n.auth_type = 2;
        // The order of these five pushes is the column order modelFill uses.
        s.texts.push_back(QString::fromUtf8(n.ssid));
        s.texts.push_back(QString::number(n.auth_type));
        s.texts.push_back(QString::number(n.signal_level));
        s.texts.push_back(QStringLiteral("0"));
        s.texts.push_back(QString::fromUtf8(n.bssid));
    }
}

// How the floors' emitter thread is asked to fire: in a drained burst the GUI
// thread waits until it fired them all.
Qt::ConnectionType fireConnection()
{
    // The blocking kind deadlocks if the receiver lives on the calling thread, so the emitter has
    // to be moved and its thread started. When the call returns, the pings are already in the GUI
    // thread's queue.
    return g_drained ? Qt::BlockingQueuedConnection : Qt::QueuedConnection;
}

} // namespace

void setDrainedBursts(bool on)
{
    g_drained = on;
}

void quietLog()
{
    hmilog::setDefaultThreshold(INT_MAX);
}

QString pluginPath()
{
    // Resolved from the executable's directory, not the working directory: the library is expected
    // in a lib directory beside the one holding the program.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/libsettingCtrl.so");
}

// To be called once per process, as a second call would build another engine and append the
// network texts again. On failure State is left partly filled and must not be used.
bool setUp(QString* error, const QString& confDir)
{
    State& s = state();
    s.confDir = confDir.isEmpty() ? s.dir.path() : confDir;
    if (confDir.isEmpty() && !s.dir.isValid()) {
        *error = QStringLiteral("no temporary directory");
        return false;
    }
    quietLog();
    // Directory and log threshold are set before the plug-in is opened, so that they already hold
    // while it starts.
    CHmiBackUp::setConfigDirectory(s.confDir);
    s.engine = new QQmlEngine;
    pluginharness::Plugin plugin;
    if (!pluginharness::open(pluginPath(), &plugin, error)) {
        return false;
    }
    s.controller =
        pluginharness::start(plugin, *s.engine, QStringLiteral("settingCtrl"), &onReady, &s.readyCalls);
    // The ready callback has to have come exactly once by the time start returns.
    if (!s.controller || s.readyCalls != 1) {
        *error = QStringLiteral("the controller was not published");
        return false;
    }
    settle();
    // The configuration files exist from here on.
    setterChanged();
    // From 0 the first call writes 3 and this one 4. At least one of them differs from whatever
    // value was stored, so a change is made in either case.
    setterChanged();
    fillNetworks();
    s.model = new QStandardItemModel;
    return true;
}

// Null until setUp has started the plug-in.
QObject* controller()
{
    return state().controller;
}

QString configDirectory()
{
    return state().confDir;
}

// Alternates between waiting for the services and running the GUI thread's events, because a slot
// may give a service new work whose answer is queued back here. Three rounds cover such exchanges.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        simsvc::waitIdle();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
    }
}

// ---- Bursts -----------------------------------------------------------------------

double lockBurst(int count, QString* error)
{
    const QVariantList args{lockRecord()};
    // Two signals are expected for each event, so the countdown runs to 2 * count.
    return timedBurst(
        controller(), {SIGNAL(doorChanged()), SIGNAL(remoteLockChanged())}, count,
        [&](QString* e) {
            *e = simsvc::injectBurst(simsvc::Service::Common, QStringLiteral("18"), args, count);
            // injectBurst answers with an error text; an empty one means the burst was accepted.
            return e->isEmpty();
        },
        error);
}

double soundBurst(int count, QString* error)
{
    const QVariantList args{5, 0}; // the balance was set
    return timedBurst(
        controller(), {SIGNAL(balanceChanged())}, count,
        [&](QString* e) {
            *e = simsvc::injectBurst(simsvc::Service::Sound, QStringLiteral("sound"), args, count);
            return e->isEmpty();
        },
        error);
}

// The callbacks lead to different signals, so there is no countdown here: the burst is over when
// the services are idle and the posted events have run. The target list is built on the first call
// that finds callbacks and kept from then on.
double mixBurst(int count, QString* error)
{
    static std::vector<storm::Target> targets;
    static std::vector<std::vector<QVariantList>> variants;
    constexpr int kVariants = 4;
    if (targets.empty()) {
        for (const storm::Target& t : storm::registeredTargets()) {
            if (t.burstable) {
                targets.push_back(t);
            }
        }
        storm::Payloads payloads(20261222u); // the storm benchmark's seed
        // variants runs parallel to targets: variants[i] holds the four argument lists for
        // targets[i]. They are drawn before the clock starts, with a fixed seed, so the same
        // targets get the same payloads in each run.
        variants.resize(targets.size());
        for (size_t i = 0; i < targets.size(); ++i) {
            for (int v = 0; v < kVariants; ++v) {
                QVariantList args;
                for (const storm::ArgType& type : targets[i].types) {
                    args << payloads.argument(type);
                }
                variants[i].push_back(args);
            }
        }
    }
    if (targets.empty()) {
        *error = QStringLiteral("no callback registered");
        return -1;
    }
    // A few events of a kind at a time, as the storm's pacing delivers them.
    constexpr int kEach = 4;
    const Clock::time_point t0 = Clock::now();
    int sent = 0;
    for (size_t round = 0; sent < count; ++round) {
        // With 10 targets, round 23 takes target 3 with variant (23 / 10) % 4 = 2, so the variant
        // changes after each full pass over the targets.
        const size_t k = round % targets.size();
        // The last group is cut to fit: a count of 10 is sent as 4, 4 and 2.
        const int n = std::min(kEach, count - sent);
        *error = simsvc::injectBurst(targets[k].service, targets[k].event,
                                     variants[k][(round / targets.size()) % kVariants], n);
        if (!error->isEmpty()) {
            return -1;
        }
        sent += n;
        if (g_drained) {
            simsvc::waitIdle(kBurstTimeoutMs);
            QCoreApplication::sendPostedEvents();
        }
    }
    // Repeated because slots run by one pass can give the services further work. This is inside
    // the measured time.
    for (int i = 0; i < 3; ++i) {
        simsvc::waitIdle(kBurstTimeoutMs);
        QCoreApplication::sendPostedEvents();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    // The services' journals are not the plug-in's.
    for (const simsvc::Service s : storm::kServices) {
        (void)simsvc::takeCalls(s);
    }
    return seconds;
}

double floorBurst(int count, QString* error)
{
    QThread thread;
    Emitter emitter;
    Relay relay;
    emitter.moveToThread(&thread);
    // The connection type is decided at each emission: emitter and relay are on different threads
    // by then, so the call is queued.
    QObject::connect(&emitter, &Emitter::ping, &relay, &Relay::onPing);
    thread.start();
    const double seconds = timedBurst(
        &relay, {SIGNAL(pong())}, count,
        [&](QString*) {
            // fire is looked up by name at run time, so it has to remain a slot taking one int.
            return QMetaObject::invokeMethod(&emitter, "fire", fireConnection(), Q_ARG(int, count));
        },
        error);
    thread.quit();
    // The thread must have ended before the locals are destroyed: the emitter still belongs to it,
    // and destroying a running QThread aborts the program.
    thread.wait();
    return seconds;
}

namespace {

// The same arrangement as floorBurst, with one of two shapes. For a count of 1000, the shape with
// two ints expects 1000 pongs and the doubled one 2000.
double shapedBurst(int count, QString* error, bool twoInts)
{
    QThread thread;
    ShapedEmitter emitter;
    ShapedRelay relay;
    emitter.moveToThread(&thread);
    if (twoInts) {
        QObject::connect(&emitter, &ShapedEmitter::pingTwoInts, &relay, &ShapedRelay::onTwoInts);
    } else {
        QObject::connect(&emitter, &ShapedEmitter::pingA, &relay, &ShapedRelay::onA);
        QObject::connect(&emitter, &ShapedEmitter::pingB, &relay, &ShapedRelay::onB);
    }
    thread.start();
    // The doubled shape relays two signals per event.
    const double seconds = timedBurst(
        &relay, {SIGNAL(pong())}, twoInts ? count : 2 * count,
        [&](QString*) {
            return QMetaObject::invokeMethod(&emitter, twoInts ? "fireTwoInts" : "fireTwice",
                                             fireConnection(), Q_ARG(int, count));
        },
        error);
    thread.quit();
    thread.wait();
    return seconds;
}

} // namespace

double floorTwoIntsBurst(int count, QString* error)
{
    return shapedBurst(count, error, true);
}

double floorTwiceBurst(int count, QString* error)
{
    return shapedBurst(count, error, false);
}

// ---- Setter ---------------------------------------------------------------------------

void setterChanged()
{
    State& s = state();
    // Runs 0, 3, 4, 3, 4 and so on, so two calls in a row never write the same value.
    s.background = s.background == 3 ? 4 : 3;
    controller()->setProperty("iBackground", s.background);
}

// The caller passes the value already stored. Another value would be a real change, and
// State::background would not know of it.
void setterUnchanged(int v)
{
    controller()->setProperty("iBackground", v);
}

QString settingFilePath()
{
    // Has to name the file the plug-in itself writes: the wear figures read its content here, and
    // the floors replace this same file.
    return configDirectory() + QStringLiteral("/hmi_setting.conf");
}

bool durableWrite(const QByteArray& content)
{
    const QString path = settingFilePath();
    QSaveFile out(path);
    // Without a temporary file beside the target, open is to fail; the fallback would write in
    // place, which is not atomic.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) {
        return false;
    }
    // commit() syncs the data itself (fdatasync) before the rename: a sync of
    // our own here would make the floor do more than it must.
    if (out.write(content) != content.size()) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        return false;
    }
    // The rename is an entry in the directory, so it is durable only once the directory itself has
    // been synced.
    const int fd =
        ::open(QFile::encodeName(configDirectory()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// ---- Flash wear ----------------------------------------------------------------------

namespace {

// The least a durable atomic replacement of the file with `content` asks of
// the file system: a new file beside it, the content written once, its data
// synced, renamed over the file, the directory synced.
bool smallestDurableWrite(const QByteArray& content)
{
    const QByteArray path = QFile::encodeName(settingFilePath());
    const QByteArray temp = path + ".floor";
    // The temporary file lies in the same directory, so the rename stays within one file system.
    // O_EXCL makes the call fail if the name already exists, so an older file is not reused.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    // A short write counts as a failure, and the sync is skipped then.
    bool ok = ::write(fd, content.constData(), size_t(content.size())) == ssize_t(content.size()) &&
              ::fdatasync(fd) == 0;
    // close stands first so that the descriptor is released even when ok is already false.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.constData(), path.constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    const int dir =
        ::open(QFile::encodeName(configDirectory()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        return false;
    }
    ok = ::fsync(dir) == 0;
    ::close(dir);
    return ok;
}

// The floor of each content the plug-in wrote, counted alike.
wear::Counts floorOf(const std::vector<QByteArray>& contents)
{
    wear::Counts total;
    // Replays the contents in the order they were written, so the setting file ends with the
    // content the plug-in left in it.
    for (const QByteArray& content : contents) {
        wear::start(configDirectory());
        smallestDurableWrite(content);
        total += wear::stop();
    }
    return total;
}

// Counts the plug-in's writes step by step and measures the floor only after the last step,
// because the floor replaces the same file and would disturb the steps.
template <class Step> WearFigure countSteps(int steps, Step step)
{
    WearFigure figure;
    std::vector<QByteArray> contents;
    QByteArray last = fileContent();
    for (int i = 0; i < steps; ++i) {
        wear::start(configDirectory());
        step(i);
        // Writes that follow from a service's answer have to land before wear::stop to be counted
        // for this step.
        settle();
        figure.plugin += wear::stop();
        const QByteArray now = fileContent();
        // Only a content differing from the previous one gets a floor write. From A, steps leaving
        // A, B, B, A give the two contents B and A; a step that writes several times adds just its
        // final content.
        if (now != last) {
            contents.push_back(now);
            last = now;
        }
    }
    figure.steps = steps;
    figure.floor = floorOf(contents);
    return figure;
}

} // namespace

QByteArray fileContent()
{
    QFile f(settingFilePath());
    // A file that is missing or unreadable gives the same empty result as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

WearFigure wearSetter(int count)
{
    return countSteps(count, [](int) { setterChanged(); });
}

WearFigure wearDrag()
{
    simsvc::setAutoMode(simsvc::Service::Common, true);
    // Puts the value at 15, so that the first step, to 0, is a change. The service already answers
    // by itself at this point, and settle keeps this write out of the count.
    controller()->setProperty("iIPCBrightness", kDragTo);
    settle();
    // Both ends are included: 15 - 0 + 1 = 16 steps, with i running from 0 to 15.
    WearFigure figure = countSteps(kDragTo - kDragFrom + 1,
                                   [](int i) { controller()->setProperty("iIPCBrightness", kDragFrom + i); });
    simsvc::setAutoMode(simsvc::Service::Common, false);
    settle();
    return figure;
}

// ---- Trace -------------------------------------------------------------------------------

void traceFiltered(int i)
{
    // Takes the same arguments as the call in emptyCall, so that the two figures differ by what
    // the trace function does and not by passing arguments.
    zel_debug_log(2005, 8, "%s, iBackground = %d\n", "setBackground()", i);
}

void emptyCall(int i)
{
    bench_empty_call(2005, 8, "%s, iBackground = %d\n", "setBackground()", i);
}

// ---- Wi-Fi list --------------------------------------------------------------------------

bool hasWifiListSlot()
{
    // The signature is compared as text in Qt's normalized form, without spaces; a changed
    // parameter type makes this false.
    return controller()->metaObject()->indexOfSlot("slot_wifiListChanged(int,wpa_bss_info_t*)") >= 0;
}

void wifiRebuild()
{
    State& s = state();
    const QMetaObject* mo = controller()->metaObject();
    // Looked up on the first call and reused, so later calls do not pay for the search.
    // hasWifiListSlot has to be true beforehand, as index -1 gives an invalid method.
    static const QMetaMethod slot = mo->method(mo->indexOfSlot("slot_wifiListChanged(int,wpa_bss_info_t*)"));
    wpa_bss_info_t* list = s.networks.data();
    // The direct call runs the slot before returning, so the figure covers the whole rebuild. The
    // slot gets a pointer into State's own vector, not a copy.
    slot.invoke(controller(), Qt::DirectConnection, Q_ARG(int, kWifiNetworks), Q_ARG(wpa_bss_info_t*, list));
}

void modelFill()
{
    State& s = state();
    QStandardItemModel& model = *s.model;
    // From the second call on, deleting the 500 old rows is part of the work, as the list is
    // replaced and not extended.
    model.removeRows(0, model.rowCount());
    for (int r = 0; r < kWifiNetworks; ++r) {
        QList<QStandardItem*> row;
        row.reserve(5);
        for (int c = 0; c < 5; ++c) {
            // Row 2, column 3 takes texts[13]. appendRow hands the items to the model, which
            // deletes them when the rows are removed.
            row << new QStandardItem(s.texts[size_t(r * 5 + c)]);
        }
        model.appendRow(row);
    }
}

} // namespace bench

#include "Figures.moc"
