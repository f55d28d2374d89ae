// The control channel: when SETTINGS_SIM_CONTROL names a path, the simulated
// services of this process serve the services' operations of the console
// protocol on a local socket there, to clients of the same user, on a thread
// of their own. Nothing here runs on the host's threads: a client that
// sends garbage, stalls or goes away mid-line is answered with an error or
// dropped, and the host never waits for it.
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "simsvc/Protocol.h"

namespace simsvc {
namespace channel {

namespace {

constexpr int kMaxClients = 8;
// Answers waiting for a slow reader; beyond this the client is dropped.
constexpr size_t kMaxPendingOut = 64u << 20;
// No more lines of a client are run while this much of its answers waits.
constexpr size_t kReadPauseOut = 1u << 20;
constexpr size_t kReadChunk = 64u << 10;
constexpr int kChunksPerRound = 16;
constexpr int kSettleTimeoutMs = 20000;

void warn(const std::string& text)
{
    std::fprintf(stderr, "simulated services: control channel: %s\n", text.c_str());
}

std::string errnoText(int error)
{
    return std::strerror(error);
}

int threadCount()
{
    DIR* dir = opendir("/proc/self/task");
    if (!dir)
        return -1;
    int n = 0;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] != '.')
            ++n;
    }
    closedir(dir);
    return n;
}

// ---- The host's event loop, seen from the channel's thread -------------------
// A settle also waits for the events the application's thread has queued:
// an empty function posted there must have run. The application object is
// only touched while it exists: its destructor calls appGone() (a post
// routine) under the same lock before it goes. The posted function carries
// nothing: it counts under the lock, so what the two threads share is
// ordered by this lock alone.
std::mutex g_appMutex;
std::condition_variable g_appCv;
QCoreApplication* g_app = nullptr; // the one the post routine watches
quint64 g_posted = 0;              // round trips posted
quint64 g_ran = 0;                 // and run on the application's thread

void appGone()
{
    std::lock_guard<std::mutex> lock(g_appMutex);
    g_app = nullptr;
    g_ran = g_posted; // what was posted is dropped with the object
    g_appCv.notify_all();
}

// Posts a no-op to the application's thread and waits for it. True when it
// ran, or when there is no application (or it is this thread).
bool roundTrip(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(g_appMutex);
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || app->thread() == QThread::currentThread())
        return true;
    if (g_app != app) {
        qAddPostRoutine(appGone);
        g_app = app;
    }
    const quint64 ticket = ++g_posted;
    QMetaObject::invokeMethod(
        app,
        [] {
            std::lock_guard<std::mutex> l(g_appMutex);
            ++g_ran;
            g_appCv.notify_all();
        },
        Qt::QueuedConnection);
    return g_appCv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [ticket] { return g_ran >= ticket; });
}

std::atomic<bool> g_stopping{false};

// Like the console's settle: `ms`, then until, for three checks in a row,
// the services were idle, the application's thread ran what was posted to
// it, no call was journaled and no thread came or went.
QString settle(int ms, int timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!g_stopping.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 20)));
    constexpr int kQuietChecks = 3;
    constexpr int kCheckMs = 5;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto left = [&] {
        return int(std::max<qint64>(1, std::chrono::duration_cast<std::chrono::milliseconds>(
                                           deadline - std::chrono::steady_clock::now())
                                           .count()));
    };
    int quiet = 0;
    quint64 lastCalls = journaledCalls();
    int lastThreads = threadCount();
    while (quiet < kQuietChecks) {
        if (g_stopping.load())
            return QStringLiteral("settle: the process is ending");
        if (std::chrono::steady_clock::now() >= deadline)
            return QStringLiteral("settle: still busy after %1 ms (services %2)")
                .arg(timeoutMs)
                .arg(idle() ? QStringLiteral("idle, the application's events still running")
                            : QStringLiteral("busy"));
        waitIdle(left());
        const bool loopRan = roundTrip(left());
        std::this_thread::sleep_for(std::chrono::milliseconds(kCheckMs));
        const quint64 calls = journaledCalls();
        const int threads = threadCount();
        if (loopRan && calls == lastCalls && threads == lastThreads && idle())
            ++quiet;
        else
            quiet = 0;
        lastCalls = calls;
        lastThreads = threads;
    }
    return QString();
}

// ---- The server ---------------------------------------------------------------

struct Client
{
    int fd = -1;
    std::string in;
    std::string out;
    bool skipping = false; // inside a line longer than the bound
    bool closing = false;  // "quit": close once the answers are out
    bool ended = false;    // the client sent all it will send: answer it, then close
};

class Server
{
public:
    void start(const char* path)
    {
        m_pid = ::getpid();
        if (!open(path))
            return;
        if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
            warn("cannot create the wake-up pipe: " + errnoText(errno));
            close();
            return;
        }
        // The thread must not take the host's signals.
        sigset_t all, old;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &old);
        m_thread = std::thread([this] {
            loop();
            std::lock_guard<std::mutex> lock(m_endMutex);
            m_ended = true;
            m_endCv.notify_all();
        });
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }

    // False when the thread could not be ended in time: the server then
    // stays allocated for it.
    bool stop()
    {
        // A forked child has neither the thread nor the right to the path.
        if (m_pid != ::getpid())
            return false;
        if (m_thread.joinable()) {
            m_stopping.store(true);
            g_stopping.store(true);
            const char c = 'x';
            (void)!::write(m_wake[1], &c, 1);
            // A command still running (an injected callback the ending
            // process no longer serves) must not hold up the exit.
            std::unique_lock<std::mutex> lock(m_endMutex);
            if (!m_endCv.wait_for(lock, std::chrono::seconds(2), [this] { return m_ended; })) {
                lock.unlock();
                m_thread.detach();
                unlinkPath();
                return false;
            }
            lock.unlock();
            m_thread.join();
        }
        for (int& fd : m_wake) {
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
        close();
        return true;
    }

private:
    bool open(const char* path)
    {
        m_path = path;
        sockaddr_un addr;
        std::memset(&addr, 0, sizeof addr);
        addr.sun_family = AF_UNIX;
        if (m_path.empty() || m_path.size() >= sizeof addr.sun_path) {
            warn("the path \"" + m_path + "\" is empty or longer than " +
                 std::to_string(sizeof addr.sun_path - 1) + " bytes");
            return false;
        }
        std::memcpy(addr.sun_path, m_path.c_str(), m_path.size());

        struct stat st;
        if (::lstat(m_path.c_str(), &st) == 0) {
            // Only a socket of this user that nobody listens on any more (a
            // process that died) is taken over; anything else stays.
            if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid()) {
                warn(m_path + " exists and is not a socket of this user; not touched");
                return false;
            }
            const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const int rc = probe < 0 ? -1 : ::connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            const int error = errno;
            if (probe >= 0)
                ::close(probe);
            if (rc == 0 || error != ECONNREFUSED) {
                warn(m_path + " is in use by a running process; not touched");
                return false;
            }
            if (::unlink(m_path.c_str()) != 0) {
                warn("cannot remove the stale socket " + m_path + ": " + errnoText(errno));
                return false;
            }
        }
        m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_listen < 0) {
            warn("socket: " + errnoText(errno));
            return false;
        }
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            warn("cannot bind " + m_path + ": " + errnoText(errno));
            ::close(m_listen);
            m_listen = -1;
            return false;
        }
        // Owner only, before anyone can connect: connecting needs write
        // permission on the socket file, and nobody is listening yet.
        if (::chmod(m_path.c_str(), 0600) != 0 || ::lstat(m_path.c_str(), &st) != 0 ||
            ::listen(m_listen, kMaxClients) != 0) {
            warn("cannot set up " + m_path + ": " + errnoText(errno));
            ::unlink(m_path.c_str());
            ::close(m_listen);
            m_listen = -1;
            return false;
        }
        m_dev = st.st_dev;
        m_ino = st.st_ino;
        return true;
    }

    void close()
    {
        for (Client& c : m_clients)
            ::close(c.fd);
        m_clients.clear();
        if (m_listen < 0)
            return;
        ::close(m_listen);
        m_listen = -1;
        unlinkPath();
    }

    // Removed only while it is still the socket this process made.
    void unlinkPath()
    {
        struct stat st;
        if (m_ino != 0 && ::lstat(m_path.c_str(), &st) == 0 && st.st_dev == m_dev && st.st_ino == m_ino)
            ::unlink(m_path.c_str());
    }

    void accept()
    {
        for (;;) {
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0)
                return;
            ucred peer;
            socklen_t size = sizeof peer;
            const bool sameUser =
                ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
            if (!sameUser || m_clients.size() >= size_t(kMaxClients)) {
                const std::string answer =
                    protocol::serialize(protocol::fail(sameUser ? QStringLiteral("too many clients")
                                                                : QStringLiteral("not the same user")))
                        .toStdString() +
                    '\n';
                (void)!::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                ::close(fd);
                continue;
            }
            Client c;
            c.fd = fd;
            m_clients.push_back(std::move(c));
        }
    }

    // False when the client is to be dropped.
    bool readFrom(Client& c)
    {
        char buffer[kReadChunk];
        // A bounded share per round, so that one fast sender does not keep
        // the others waiting; what is left is read in the next round.
        for (int chunk = 0; chunk < kChunksPerRound; ++chunk) {
            const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (n == 0) {
                // Done sending (or gone): its whole lines are still answered,
                // a part line goes with it.
                c.ended = true;
                return true;
            }
            if (n < 0)
                return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            c.in.append(buffer, size_t(n));
            if (!runLines(c))
                return false;
            if (c.out.size() >= kReadPauseOut || c.closing)
                return true;
        }
        return true;
    }

    bool runLines(Client& c)
    {
        size_t start = 0;
        for (;;) {
            if (c.closing || c.out.size() >= kReadPauseOut)
                break;
            const size_t end = c.in.find('\n', start);
            if (end == std::string::npos)
                break;
            if (c.skipping) {
                c.skipping = false;
                answer(c, protocol::oversizeAnswer());
            } else if (end - start > size_t(protocol::kMaxLineBytes)) {
                answer(c, protocol::oversizeAnswer());
            } else {
                QByteArray line(c.in.data() + start, int(end - start));
                if (line.endsWith('\r'))
                    line.chop(1);
                if (!line.trimmed().isEmpty()) {
                    bool quit = false;
                    answer(c, protocol::handleLine(line, m_host, &quit));
                    if (quit)
                        c.closing = true;
                }
            }
            start = end + 1;
            if (m_stopping.load())
                break;
        }
        c.in.erase(0, start);
        // The rest of an overlong line is not kept, only looked through for
        // its end.
        if (c.in.size() > size_t(protocol::kMaxLineBytes) && c.in.find('\n') == std::string::npos) {
            c.in.clear();
            c.skipping = true;
        }
        return c.out.size() <= kMaxPendingOut;
    }

    void answer(Client& c, const QByteArray& text)
    {
        c.out.append(text.constData(), size_t(text.size()));
        c.out.push_back('\n');
    }

    // False when the client is to be dropped.
    bool writeTo(Client& c)
    {
        while (!c.out.empty()) {
            const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0)
                return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            c.out.erase(0, size_t(n));
        }
        return true;
    }

    void loop()
    {
        m_host.settle = [](int ms) { return settle(ms, kSettleTimeoutMs); };
        m_host.idleTimeoutMs = kSettleTimeoutMs;
        std::vector<pollfd> fds;
        while (!m_stopping.load()) {
            fds.clear();
            fds.push_back({m_wake[0], POLLIN, 0});
            fds.push_back({m_listen, POLLIN, 0});
            for (const Client& c : m_clients) {
                short events = 0;
                if (c.out.size() < kReadPauseOut && !c.closing && !c.ended)
                    events |= POLLIN;
                if (!c.out.empty())
                    events |= POLLOUT;
                fds.push_back({c.fd, events, 0});
            }
            const int rc = ::poll(fds.data(), nfds_t(fds.size()), -1);
            if (rc < 0) {
                if (errno == EINTR)
                    continue;
                warn("poll: " + errnoText(errno));
                return;
            }
            if (fds[0].revents != 0 || m_stopping.load())
                return;
            const size_t clientsBefore = m_clients.size();
            std::vector<bool> keep(clientsBefore, true);
            for (size_t i = 0; i < clientsBefore; ++i) {
                Client& c = m_clients[i];
                const short revents = fds[i + 2].revents;
                if (revents & POLLIN)
                    keep[i] = readFrom(c);
                else if (revents & (POLLHUP | POLLERR | POLLNVAL))
                    keep[i] = false;
                // Answers go out as far as the client takes them; lines held
                // back while answers waited run once those are out.
                while (keep[i]) {
                    if (!c.out.empty())
                        keep[i] = writeTo(c);
                    if (!keep[i] || !c.out.empty() || c.closing || c.in.find('\n') == std::string::npos)
                        break;
                    keep[i] = runLines(c);
                }
                // Closed once everything due is out: after "quit", or when
                // the client has ended and no whole line of it is left.
                if (keep[i] && c.out.empty() &&
                    (c.closing || (c.ended && c.in.find('\n') == std::string::npos)))
                    keep[i] = false;
            }
            for (size_t i = clientsBefore; i-- > 0;) {
                if (!keep[i]) {
                    ::close(m_clients[i].fd);
                    m_clients.erase(m_clients.begin() + long(i));
                }
            }
            if (fds[1].revents & POLLIN)
                accept();
        }
    }

    std::string m_path;
    pid_t m_pid = 0;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    std::atomic<bool> m_stopping{false};
    std::mutex m_endMutex;
    std::condition_variable m_endCv;
    bool m_ended = false;
    std::thread m_thread;
    std::vector<Client> m_clients;
    protocol::Host m_host;
};

// Opened when the library is loaded, so that the socket is there as soon as
// the host has the services; closed and removed when the process ends.
struct Starter
{
    Server* server = nullptr;
    Starter()
    {
        const char* path = std::getenv("SETTINGS_SIM_CONTROL");
        if (path == nullptr || path[0] == '\0')
            return;
        server = new Server;
        server->start(path);
    }
    ~Starter()
    {
        if (server && server->stop())
            delete server;
    }
};

Starter g_starter;

} // namespace

} // namespace channel
} // namespace simsvc
