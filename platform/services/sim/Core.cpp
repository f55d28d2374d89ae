// State of the simulated services and the control API (SimControl.h).
#include <QHash>
#include <QMap>

#include <cstring>
#include <memory>
#include <mutex>

#include "Auto.h"
#include "Tables.h"
#include "Worker.h"
#include "services/app_common.h"
#include "simsvc/SimControl.h"
#include "simsvc/SimCore.h"

namespace simsvc {

namespace {

using core::Args;
using core::RawCallback;

// Sizes the per-service arrays, which svc() and worker() index with int(service) and no range
// check, so the values of Service must stay within 0..4. A further service needs this count
// raised, a name in serviceName() and a place in the loops that list the services.
constexpr int kServiceCount = 5;
constexpr int kAutoStartDelayMs = 50;

// Kept as a pair so that deliver() copies function and user pointer together under one lock. A
// null `fn` stands for "nothing registered".
struct Registered
{
    RawCallback fn = nullptr;
    void* user = nullptr;
};

// Guarded by State::mutex. reset() empties the journal and the answers and turns automatic mode
// off, but leaves the callbacks and `lastArgs` as they are.
struct ServiceState
{
    QList<Call> journal;
    // Keyed by function name. In call() the presence of an entry decides, even if its value is
    // invalid.
    QHash<QString, QVariant> answers;
    bool autoMode = false;
    QHash<QString, Registered> callbacks;
    // Arguments of the last delivery per event: what a record pointer handed
    // to a callback points at stays valid until the next delivery.
    QHash<QString, std::shared_ptr<Args>> lastArgs;
};

// One plain mutex guards everything here but the workers, which worker() reaches without it. The
// mutex is not recursive, so code that holds it must not call a function of this file that locks
// it again.
struct State
{
    std::mutex mutex;
    ServiceState services[kServiceCount];
    QHash<QString, int> procStates;
    // Several start requests for one process collect under its name and are answered together by
    // one runStart().
    QMap<QString, QList<core::StartCallback>> pendingStarts;
    core::Worker workers[kServiceCount];
    // Both listeners are called with the mutex held, on the thread that caused the entry. They
    // must not call back into functions that lock it.
    JournalListener journalListener;
    StimulusListener stimulusListener;
    quint64 journaled = 0; // calls journaled by all services, never reset
};

// Joins the service threads when the process exits; the state itself is
// never destroyed, so a late call from a thread that is still running (or
// from another library's static destructor) finds it intact.
struct ThreadJoiner
{
    State* state;
    ~ThreadJoiner()
    {
        for (core::Worker& w : state->workers)
            w.stop();
    }
};

// Built on first use. The joiner comes second and holds a plain pointer, so at exit it stops the
// workers while the state they use still exists.
State& state()
{
    static State* s = new State;
    static ThreadJoiner joiner{s};
    return *s;
}

// Takes no lock itself: the caller holds st.mutex for as long as it uses the reference.
ServiceState& svc(State& st, Service service)
{
    return st.services[int(service)];
}

// Called with st.mutex held.
void journal(State& st, Service service, Call call)
{
    ServiceState& s = svc(st, service);
    // The oldest call makes room: a host where nobody takes the calls keeps
    // a bounded journal.
    if (s.journal.size() >= kJournalCapacity)
        s.journal.removeFirst();
    // Counts from 1 across all services, so calls of different services can be put in order by
    // their serial.
    call.serial = ++st.journaled;
    s.journal.append(std::move(call));
    // The listener gets a reference into the journal. It holds only during the call, since a later
    // take or a full journal removes the entry.
    if (st.journalListener)
        st.journalListener(service, s.journal.constLast());
}

// Needs no lock because the array never moves. Callers must not hold st.mutex when they wait on a
// worker, as the tasks lock it themselves.
core::Worker& worker(Service service)
{
    return state().workers[int(service)];
}

// True on the thread of any service, not just the one a delivery is meant for.
bool onServiceThread()
{
    for (const core::Worker& w : state().workers) {
        if (w.onThread())
            return true;
    }
    return false;
}

// What a stimulus listener is shown: secrets as "***".
Stimulus masked(Service service, const QString& kind, const QString& name, QVariantList args)
{
    // `args` came in by value, so hiding entries here leaves the arguments that are really
    // delivered or stored untouched.
    const QVariant hidden = core::secret();
    if (kind == QLatin1String("answer") && name.contains(QLatin1String("passw"), Qt::CaseInsensitive)) {
        args = {hidden};
    } else if (kind == QLatin1String("inject") && service == Service::Common) {
        // The line test's key request carries the key in its payload; event
        // 64 is the common service's Wi-Fi name and password.
        if (name == QLatin1String("64")) {
            for (QVariant& v : args)
                v = hidden;
        } else if (name == QLatin1String("6") && args.size() >= 2 && args.at(0).toInt() == 10) {
            args[1] = hidden;
        }
    }
    return Stimulus{kind, name, std::move(args)};
}

// Called with st.mutex held.
void stimulus(State& st, Service service, const QString& kind, const QString& name, const QVariantList& args)
{
    if (st.stimulusListener)
        st.stimulusListener(service, masked(service, kind, name, args));
}

// Common path of post(), inject() and injectBurst(). Returns an empty text on success, else the
// first failed check. With `strict` off, a missing callback counts as success and the arguments
// are not even converted. `wait` decides whether the caller blocks until the task has run.
QString deliver(Service service, const QString& event, const QVariantList& args, bool wait, bool strict,
                int count = 1)
{
    const core::EventInfo* info = core::findEvent(service, event);
    if (info == nullptr)
        return QStringLiteral("%1 service: unknown event \"%2\" (known: %3)")
            .arg(serviceName(service), event, events(service).join(QStringLiteral(", ")));
    Registered reg;
    {
        State& st = state();
        std::lock_guard<std::mutex> lock(st.mutex);
        // Copied out, so the callback runs without the lock. A delivery already queued keeps this
        // copy, and a later registerCallback() affects only later deliveries.
        reg = svc(st, service).callbacks.value(event);
    }
    if (reg.fn == nullptr)
        return strict ? QStringLiteral("%1 service: no callback registered for event \"%2\"")
                            .arg(serviceName(service), event)
                      : QString();
    // Shared, because the queued task and afterwards `lastArgs` both keep the converted arguments
    // alive beyond this function.
    auto converted = std::make_shared<Args>();
    const QString error = core::convertArgs(*info, args, converted.get());
    if (!error.isEmpty())
        return QStringLiteral("%1 service: %2").arg(serviceName(service), error);
    // A count of 0 or less still passes the checks above, then succeeds with nothing delivered and
    // nothing reported to the listener.
    if (count < 1)
        return QString();
    // An event whose arguments are handed over or released after the call
    // (the hotspot client list) cannot be delivered twice from one copy.
    if (count > 1 && info->after)
        return QStringLiteral("%1 service: event \"%2\" cannot be repeated in a burst")
            .arg(serviceName(service), event);
    // Asked for through the control API by the other side; not a service's
    // own doing (its automatic behaviour injects from its thread).
    if (strict && !onServiceThread()) {
        // Reported before the task is queued, so the listener hears of the injection ahead of the
        // calls the callback makes in response. The lock ends with this block, before any waiting.
        State& st = state();
        std::lock_guard<std::mutex> lock(st.mutex);
        stimulus(st, service, QStringLiteral("inject"), event, args);
    }
    // Everything is captured by value, since the task may run after this function has returned.
    // Only `info` is a pointer, so the event table must outlive the queue.
    auto task = [service, info, reg, converted, event, count] {
        for (int i = 0; i < count; ++i) {
            info->invoke(reg.fn, reg.user, *converted);
            if (info->after)
                info->after(*converted);
        }
        // Declared ahead of the lock guard because locals are destroyed in reverse order: the
        // mutex is unlocked first, and the old arguments are freed after that.
        std::shared_ptr<Args> previous;
        State& st = state();
        std::lock_guard<std::mutex> lock(st.mutex);
        std::shared_ptr<Args>& slot = svc(st, service).lastArgs[event];
        previous.swap(slot);
        slot = converted;
        // `previous` is released after the lock, with the function's end.
    };
    if (wait)
        worker(service).runSync(task);
    else
        worker(service).post(task);
    return QString();
}

// On the process manager's thread: the named process is up.
void runStart(const QString& name)
{
    // take() empties the entry, so only the first run for a name has an effect. If startProcess()
    // comes before the automatic timer, the timer's run finds an empty list and returns.
    QList<core::StartCallback> callbacks;
    {
        State& st = state();
        std::lock_guard<std::mutex> lock(st.mutex);
        callbacks = st.pendingStarts.take(name);
        if (callbacks.isEmpty())
            return;
        // Set before the callbacks run, so a callback that asks for the process state already sees
        // 0.
        st.procStates.insert(name, 0);
    }
    // Called without the lock, as a callback may well use the service functions, which take it.
    for (core::StartCallback cb : callbacks)
        cb(0);
}

} // namespace

// ---- Core API for the shims ------------------------------------------------------

namespace core {

// The call is journaled first, then an answer is looked for: one that was set wins over the
// automatic one. Returns 0 when there is none or the function is not in the table, and the
// out-parameters then stay as they are. Otherwise applyAnswer() supplies the result.
int call(Service service, const char* fn, const QVariantList& args, std::initializer_list<void*> outs)
{
    const QString name = QString::fromLatin1(fn);
    const FnInfo* info = findFunction(service, name);
    QVariant answer;
    bool answered = false;
    bool automatic = false;
    {
        State& st = state();
        std::lock_guard<std::mutex> lock(st.mutex);
        ServiceState& s = svc(st, service);
        journal(st, service, Call{name, args});
        const auto it = s.answers.constFind(name);
        if (it != s.answers.constEnd()) {
            answered = true;
            answer = *it;
        }
        automatic = s.autoMode;
    }
    // From here on the lock is released, so that the automatic code can use storeAnswer(),
    // answerOf() and post(), which lock it themselves.
    if (automatic && !answered) {
        answer = automaticAnswer(service, name);
        answered = answer.isValid();
    }
    // Runs after the answer was picked, so a change made in reaction to this call shows only in
    // the next one. It also runs when a set answer was found.
    if (automatic)
        runAutomatic(service, name, args);
    if (!answered || info == nullptr)
        return 0;
    return applyAnswer(*info, answer, std::vector<void*>(outs));
}

// Tells whether the automatic behaviour supplies the values of `fn`: the service is in automatic
// mode and no answer is stored under that name.
bool autoFills(Service service, const QString& fn)
{
    State& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    const ServiceState& s = svc(st, service);
    return s.autoMode && !s.answers.contains(fn);
}

QVariant secret()
{
    return QStringLiteral("***");
}

QVariant text(const char* utf8)
{
    // A null pointer becomes a null string, yet the variant is still a valid one of string type.
    return utf8 == nullptr ? QString() : QString::fromUtf8(utf8);
}

void registerCallback(Service service, const QString& event, RawCallback fn, void* user)
{
    State& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    // Removing on null keeps each stored entry callable, which registered() relies on when it only
    // tests for the key.
    if (fn == nullptr)
        svc(st, service).callbacks.remove(event);
    else
        svc(st, service).callbacks.insert(event, Registered{fn, user});
}

RawCallback registeredCallback(Service service, const QString& event)
{
    State& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    return svc(st, service).callbacks.value(event).fn;
}

// Returns without waiting, and an event nobody registered for is no error. The stimulus listener
// is not told.
QString post(Service service, const QString& event, const QVariantList& args)
{
    return deliver(service, event, args, false, false);
}

void postTask(Service service, std::function<void()> task, int delayMs)
{
    worker(service).post(std::move(task), delayMs);
}

// Unlike setAnswer(), it neither checks the name and value against the function table nor tells
// the stimulus listener.
void storeAnswer(Service service, const QString& fn, const QVariant& value)
{
    State& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    svc(st, service).answers.insert(fn, value);
}

QVariant answerOf(Service service, const QString& fn)
{
    State& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    return svc(st, service).answers.value(fn);
}

// A valid set answer wins over the state kept for the process, and a process never mentioned reads
// as 0. A null name is treated as an empty one.
int procState(const char* name)
{
    const QString process = QString::fromUtf8(name ? name : "");
    QVariant answer;
    {
        State& st = state();
        std::lock_guard<std::mutex> lock(st.mutex);
        ServiceState& s = svc(st, Service::Process);
        journal(st, Service::Process, Call{QStringLiteral("zel_cas_get_proc_state"), {process}});
        answer = s.answers.value(QStringLiteral("zel_cas_get_proc_state"));
        if (!answer.isValid())
            return st.procStates.value(process, 0);
    }
    return answer.toInt();
}

int startProcAsync(const char* name, StartCallback callback)
{
    const QString process = QString::fromUtf8(name ? name : "");
    bool automatic = false;
    QVariant answer;
    {
        State& st = state();
        std::lock_guard<std::mutex> lock(st.mutex);
        ServiceState& s = svc(st, Service::Process);
        journal(st, Service::Process, Call{QStringLiteral("zel_cas_start_proc_async"), {process}});
        answer = s.answers.value(QStringLiteral("zel_cas_start_proc_async"));
        // Only requests with a callback become pending. Without one, startProcess() has nothing to
        // complete for this name.
        if (callback != nullptr)
            st.pendingStarts[process].append(callback);
        automatic = s.autoMode;
    }
    // Each request posts its own timer, but the first to fire answers all. With requests at 0 ms
    // and 20 ms, the run at 50 ms serves both and the one at 70 ms finds nothing.
    if (automatic && callback != nullptr)
        worker(Service::Process).post([process] { runStart(process); }, kAutoStartDelayMs);
    // Without a set answer the variant is invalid and converts to 0.
    return answer.toInt();
}

} // namespace core

// ---- Control API -----------------------------------------------------------------

QString serviceName(Service service)
{
    // serviceFromName() compares against these texts to map back, so they must differ from one
    // another. A value that matches no case gives an empty name.
    switch (service) {
    case Service::Sound:
        return QStringLiteral("sound");
    case Service::Common:
        return QStringLiteral("common");
    case Service::Net:
        return QStringLiteral("net");
    case Service::Wifi:
        return QStringLiteral("wifi");
    case Service::Process:
        return QStringLiteral("process");
    }
    return QString();
}

// The match is exact, including case. `service` may be null to test a name only, and it is left
// alone when nothing matches.
bool serviceFromName(const QString& name, Service* service)
{
    for (Service s : {Service::Sound, Service::Common, Service::Net, Service::Wifi, Service::Process}) {
        if (serviceName(s) == name) {
            if (service != nullptr)
                *service = s;
            return true;
        }
    }
    return false;
}

QList<Call> takeCalls(Service service)
{
    State& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    QList<Call> calls;
    calls.swap(svc(st, service).journal);
    return calls;
}

// `which` runs under the lock, so it must not call functions of this API that lock. Both the taken
// and the kept calls stay in their journal order.
QList<Call> takeCalls(Service service, const std::function<bool(const Call&)>& which)
{
    State& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    QList<Call>& journal = svc(st, service).journal;
    QList<Call> taken, kept;
    for (Call& c : journal)
        (which(c) ? taken : kept).append(std::move(c));
    journal.swap(kept);
    return taken;
}

QList<Call> peekCalls(Service service)
{
    State& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    return svc(st, service).journal;
}

// Includes calls already taken or dropped from a full journal, so the difference of two readings
// is the number of calls made in between.
quint64 journaledCalls()
{
    State& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    return st.journaled;
}

void setJournalListener(JournalListener listener)
{
    State& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    st.journalListener = std::move(listener);
}

void setStimulusListener(StimulusListener listener)
{
    State& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    st.stimulusListener = std::move(listener);
}

bool currentServiceThread(Service* service)
{
    for (Service s : {Service::Sound, Service::Common, Service::Net, Service::Wifi, Service::Process}) {
        if (worker(s).onThread()) {
            if (service != nullptr)
                *service = s;
            return true;
        }
    }
    return false;
}

QStringList functions(Service service)
{
    QStringList names;
    for (const core::FnInfo& info : core::functionTable(service))
        names << info.name;
    return names;
}

QString setAnswer(Service service, const QString& fn, const QVariant& value)
{
    const core::FnInfo* info = core::findFunction(service, fn);
    if (info == nullptr)
        return QStringLiteral("%1 service: unknown function \"%2\"").arg(serviceName(service), fn);
    const QString error = core::checkAnswer(*info, value);
    if (!error.isEmpty())
        return QStringLiteral("%1 service: %2").arg(serviceName(service), error);
    State& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    // Told under the same lock that stores the answer, so the listener hears of changes in the
    // order they take effect.
    stimulus(st, service, QStringLiteral("answer"), fn, {value});
    svc(st, service).answers.insert(fn, value);
    return QString();
}

// The name is not checked, and the listener is told even if no answer was set.
void clearAnswer(Service service, const QString& fn)
{
    State& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    stimulus(st, service, QStringLiteral("clear"), fn, {});
    svc(st, service).answers.remove(fn);
}

QStringList events(Service service)
{
    QStringList names;
    for (const core::EventInfo& info : core::eventTable(service))
        names << info.name;
    return names;
}

// Walks the event table rather than the hash, which gives a stable order and leaves out callbacks
// stored under names the table lacks.
QStringList registered(Service service)
{
    QHash<QString, Registered> callbacks;
    {
        State& st = state();
        std::lock_guard<std::mutex> lock(st.mutex);
        callbacks = svc(st, service).callbacks;
    }
    QStringList names;
    for (const QString& event : events(service)) {
        if (callbacks.contains(event))
            names << event;
    }
    return names;
}

// Returns after the callback has run. A missing callback is an error here.
QString inject(Service service, const QString& event, const QVariantList& args)
{
    return deliver(service, event, args, true, true);
}

// Returns without waiting. The repeats run inside one task, so no other task of this service comes
// between them.
QString injectBurst(Service service, const QString& event, const QVariantList& args, int count)
{
    return deliver(service, event, args, false, true, count);
}

void setAutoMode(Service service, bool on)
{
    State& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    svc(st, service).autoMode = on;
}

bool autoMode(Service service)
{
    State& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    return svc(st, service).autoMode;
}

void setAutoModeAll(bool on)
{
    for (Service s : {Service::Sound, Service::Common, Service::Net, Service::Wifi, Service::Process})
        setAutoMode(s, on);
}

// Changes only the stored state. Callbacks of a pending start are not answered by it.
void setProcessState(const QString& name, int value)
{
    State& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    st.procStates.insert(name, value);
}

// Reads the stored state directly: unlike core::procState(), it journals nothing and ignores a set
// answer.
int processState(const QString& name)
{
    State& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    return st.procStates.value(name, 0);
}

QMap<QString, int> processStates()
{
    State& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    QMap<QString, int> out;
    for (auto it = st.procStates.begin(); it != st.procStates.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

QStringList pendingStarts()
{
    State& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    return st.pendingStarts.keys();
}

QString startProcess(const QString& name)
{
    {
        State& st = state();
        std::lock_guard<std::mutex> lock(st.mutex);
        if (!st.pendingStarts.contains(name))
            return QStringLiteral("process service: no start of \"%1\" is pending").arg(name);
    }
    // The lock was released above because runStart() takes it. Should the automatic timer complete
    // the start in between, this run does nothing and the result is still success.
    worker(Service::Process).runSync([name] { runStart(name); });
    return QString();
}

void setPositionLight(int light)
{
    core::switchPositionLight(light);
}

int positionLight()
{
    const QVariant answer = core::answerOf(Service::Common, QStringLiteral("app_common_get_dimming_setting"));
    if (answer.type() != QVariant::ByteArray) {
        return 0;
    }
    // The light is the 4-byte value at offset 24, so 24 + 4 = 28 bytes are needed. A shorter
    // answer reads as 0, as does an answer that is missing or not bytes.
    const QByteArray bytes = answer.toByteArray();
    int32_t status = 0;
    if (bytes.size() >= 28) {
        std::memcpy(&status, bytes.constData() + 24, sizeof(status));
    }
    return status;
}

QString setVehicleDimming(int vehicleDay, int vehicleNight, int ipcDay, int ipcNight, int hudDay,
                          int hudNight)
{
    const int levels[6] = {vehicleDay, vehicleNight, ipcDay, ipcNight, hudDay, hudNight};
    QVariant report;
    // Equal levels send no event and count as success. Changed ones are already stored here, so
    // they stay even if inject() then reports an error.
    if (!core::changeVehicleDimming(levels, &report)) {
        return QString();
    }
    return inject(Service::Common, QString::number(APP_COMM_EVT_DIMMING), {report});
}

QString setRemotePermission(int position, int state)
{
    if (position < 0 || position >= APP_COMM_REMOTE_POS_COUNT)
        return QStringLiteral("common service: remote permission position %1 is not 0..%2")
            .arg(position)
            .arg(APP_COMM_REMOTE_POS_COUNT - 1);
    QVariant report;
    // False also means the state was already held, which is a success without a notification,
    // since the range was checked above.
    if (!core::changeRemotePermission(position, state, &report))
        return QString();
    return inject(Service::Common, QStringLiteral("40"), {report});
}

QList<int> remotePermissions()
{
    return core::remotePermissionStates();
}

QList<int> vehicleDimming()
{
    return core::vehicleDimmingLevels();
}

bool idle()
{
    return core::allIdle();
}

bool waitIdle(int timeoutMs)
{
    return core::waitAllIdle(timeoutMs);
}

// Listeners, the call count and tasks already queued are kept. Pending starts are dropped without
// calling their callbacks, so a queued automatic start finds nothing. The two resets at the end
// run with the mutex held and must not lock it.
void reset()
{
    State& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    for (ServiceState& s : st.services) {
        s.journal.clear();
        s.answers.clear();
        s.autoMode = false;
    }
    st.procStates.clear();
    st.pendingStarts.clear();
    core::resetAutomatic();
    core::wifi::reset();
}

} // namespace simsvc
