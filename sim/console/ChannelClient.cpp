/*
 * Exchanges lines with a control channel over a Unix stream socket, one answer awaited for each
 * command sent. The socket and the bytes received so far are the only state: connect() starts with
 * both fresh, and request() sends a line, then collects pieces until a line feed completes the
 * answer. Any failure during a request closes the connection, so later requests fail at once until
 * connect() is called again.
 */
#include "console/ChannelClient.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "simsvc/Protocol.h"

namespace console {

namespace {

// An answer is one line; a `calls` answer after a long run may be large,
// but not without bound.
constexpr int kMaxAnswerBytes = 256 << 20;

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

ChannelClient::~ChannelClient()
{
    close();
}

bool ChannelClient::connect(const QString& path, QString* error)
{
    close();
    const QByteArray native = path.toLocal8Bit();
    sockaddr_un addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // The path must leave room for the terminating zero that the memset provides: with the 108
    // bytes of sun_path on Linux, 107 are usable.
    if (native.isEmpty() || size_t(native.size()) >= sizeof addr.sun_path) {
        *error = QStringLiteral("%1: not a usable socket path (1 to %2 bytes)")
                     .arg(path)
                     .arg(sizeof addr.sun_path - 1);
        return false;
    }
    std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0 || ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        *error = QStringLiteral("cannot connect to %1: %2").arg(path, errnoText());
        close();
        return false;
    }
    return true;
}

void ChannelClient::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_in.clear();
}

bool ChannelClient::request(const QByteArray& line, QByteArray* answer, QString* error, int timeoutMs)
{
    if (m_fd < 0) {
        *error = QStringLiteral("the control channel is closed");
        return false;
    }
    const QByteArray out = line + '\n';
    const char* p = out.constData();
    size_t left = size_t(out.size());
    while (left > 0) {
        // MSG_NOSIGNAL turns a vanished peer into an error here; without it SIGPIPE would by
        // default end the program.
        const ssize_t n = ::send(m_fd, p, left, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = QStringLiteral("the control channel broke: %1").arg(errnoText());
            close();
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    // One deadline for the whole answer, started after the send; pieces that arrive do not renew
    // it.
    QDeadlineTimer deadline(timeoutMs < 0 ? qint64(-1) : qint64(timeoutMs));
    for (;;) {
        // Looked for before polling, since an earlier recv() may have brought more than one line.
        // Bytes after the line feed stay in m_in for the next call.
        const int newline = m_in.indexOf('\n');
        if (newline >= 0) {
            *answer = m_in.left(newline);
            m_in.remove(0, newline + 1);
            return true;
        }
        if (m_in.size() > kMaxAnswerBytes) {
            *error = QStringLiteral("the control channel sent an answer longer than %1 bytes")
                         .arg(kMaxAnswerBytes);
            close();
            return false;
        }
        pollfd fd{m_fd, POLLIN, 0};
        const qint64 wait = deadline.isForever() ? -1 : deadline.remainingTime();
        const int rc = ::poll(&fd, 1, int(wait));
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc == 0) {
            *error = QStringLiteral("no answer on the control channel within %1 ms").arg(timeoutMs);
            // Closed so that an answer arriving late cannot be taken for the answer to the next
            // command.
            close();
            return false;
        }
        char buffer[65536];
        // After a failed poll() no recv() is made, so errno still holds the poll error for the
        // text below.
        const ssize_t n = rc < 0 ? -1 : ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = n == 0 ? QStringLiteral("the process closed the control channel")
                            : QStringLiteral("the control channel broke: %1").arg(errnoText());
            close();
            return false;
        }
        m_in.append(buffer, int(n));
    }
}

QJsonObject ChannelClient::request(const QJsonObject& command, int timeoutMs)
{
    QByteArray answer;
    QString error;
    // Compact JSON contains no line feed, which would otherwise split the command in two.
    if (!request(QJsonDocument(command).toJson(QJsonDocument::Compact), &answer, &error, timeoutMs))
        return simsvc::protocol::fail(error);
    QJsonObject object, parseError;
    if (!simsvc::protocol::parseRequest(answer, &object, &parseError))
        return simsvc::protocol::fail(
            QStringLiteral("the control channel answered something else than JSON"));
    return object;
}

} // namespace console
