// The two ends the control channel's tests drive: settings-host as the
// second process (SETTINGS_SIM_CONTROL set, its output read line by line)
// and a raw client of its socket.
#pragma once

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "ChildProcess.h"

namespace channeltest {

constexpr int kWaitMs = 60000;

inline sockaddr_un address(const QString& path)
{
    sockaddr_un addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(addr.sun_path, native.constData(),
                size_t(qMin(native.size(), int(sizeof addr.sun_path) - 1)));
    return addr;
}

// A raw client of the channel.
class Client
{
public:
    explicit Client(const QString& path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un addr = address(path);
        if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Client() { close(); }
    bool connected() const { return m_fd >= 0; }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    // Writes what the socket takes without waiting; the number of bytes.
    qint64 writeSome(const QByteArray& bytes)
    {
        const ssize_t n = ::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        return n < 0 ? 0 : n;
    }
    bool writeAll(const QByteArray& bytes)
    {
        qint64 done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                ::send(m_fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (n < 0)
                return false;
            done += n;
        }
        return true;
    }
    // The next answer line; empty when the channel closed first.
    QByteArray readLine()
    {
        for (;;) {
            const int newline = m_in.indexOf('\n');
            if (newline >= 0) {
                const QByteArray line = m_in.left(newline);
                m_in.remove(0, newline + 1);
                return line;
            }
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, kWaitMs) <= 0)
                return QByteArray();
            char buffer[65536];
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return QByteArray();
            m_in.append(buffer, int(n));
        }
    }
    QJsonObject send(const QJsonObject& command)
    {
        if (!writeAll(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n'))
            return QJsonObject();
        return QJsonDocument::fromJson(readLine()).object();
    }
    // True when a whole answer line is buffered or can be read at once.
    bool hasLine()
    {
        if (m_in.contains('\n'))
            return true;
        pollfd p{m_fd, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0) {
            char buffer[65536];
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0)
                break;
            m_in.append(buffer, int(n));
            if (m_in.contains('\n'))
                return true;
        }
        return false;
    }
    // Waits until the socket is readable or writable again.
    bool waitReadable()
    {
        pollfd p{m_fd, POLLIN | POLLOUT, 0};
        return ::poll(&p, 1, kWaitMs) > 0;
    }
    void shutdownWrite() { ::shutdown(m_fd, SHUT_WR); }
    // True when the server closed the connection.
    bool closedByPeer()
    {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, kWaitMs) <= 0)
            return false;
        char c;
        return ::recv(m_fd, &c, 1, 0) == 0;
    }

private:
    int m_fd = -1;
    QByteArray m_in;
};

// settings-host as the second process.
class Host
{
public:
    explicit Host(const QString& socket, const QString& dir)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SETTINGS_SIM_CONTROL"), socket);
        m_process.setProcessEnvironment(env);
        m_process.setStandardErrorFile(QDir(dir).filePath(QStringLiteral("host-stderr.txt")));
        m_errFile = QDir(dir).filePath(QStringLiteral("host-stderr.txt"));
        testhost::startChild(m_process, QStringLiteral(SETTINGS_HOST_PATH),
                             {QStringLiteral("--conf-dir"), QDir(dir).filePath(QStringLiteral("conf"))});
    }
    ~Host()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // Waits for a line of the host's output that starts with `prefix`.
    QString waitFor(const QString& prefix)
    {
        for (;;) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromLocal8Bit(m_process.readLine()).trimmed();
                m_seen << line;
                if (line.startsWith(prefix))
                    return line;
            }
            if (!m_process.waitForReadyRead(kWaitMs)) {
                qWarning("host: no \"%s\"; saw %s", qPrintable(prefix), qPrintable(m_seen.join(" | ")));
                return QString();
            }
        }
    }
    QString property(const QString& name)
    {
        m_process.write(name.toUtf8() + '\n');
        return waitFor(name + QStringLiteral(" = ")).mid(name.size() + 3);
    }
    void write(const QByteArray& line)
    {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten(kWaitMs); // the test may block on the socket next
    }
    // Ends the host by closing its input; its exit code (-1 for a crash).
    int finish() { return testhost::finishChild(m_process, kWaitMs); }
    QString err() const
    {
        QFile f(m_errFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

private:
    QProcess m_process;
    QString m_errFile;
    QStringList m_seen;
};

} // namespace channeltest
