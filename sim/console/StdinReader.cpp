/*
 * Splits the bytes of a descriptor into lines on a worker thread. start() creates a wake pipe and
 * the thread, run() polls input and pipe together, and stop() writes a byte to the pipe and joins.
 * The handler runs on that thread, so it must not call stop(), which would make the thread join
 * itself. End is the last item after end of input or a failed read, but is not sent after a stop.
 */
#include "console/StdinReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace console {

StdinReader::StdinReader(int fd, Handler handler) : m_fd(fd), m_handler(std::move(handler)) {}

StdinReader::~StdinReader()
{
    stop();
}

void StdinReader::start()
{
    if (m_thread.joinable())
        return;
    if (::pipe2(m_wake, O_CLOEXEC) != 0) {
        m_wake[0] = m_wake[1] = -1;
    }
    m_thread = std::thread([this] { run(); });
}

void StdinReader::stop()
{
    if (!m_thread.joinable())
        return;
    if (m_wake[1] >= 0) {
        const char c = 'x';
        while (::write(m_wake[1], &c, 1) < 0 && errno == EINTR) {
        }
    }
    // Joined before the pipe is closed, because run() still polls its read end until it returns.
    m_thread.join();
    for (int& fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void StdinReader::run()
{
    QByteArray line;
    bool oversize = false;
    char buffer[65536];
    for (;;) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        const int n = ::poll(fds, m_wake[0] >= 0 ? 2 : 1, -1);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (m_wake[0] >= 0 && (fds[1].revents & POLLIN))
            return; // stopped: nothing more is handed on
        // A hang-up may come without POLLIN; it must lead to read(), whose 0 ends the loop, or
        // poll() would return at once again and again.
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            break;
        }
        if (got == 0)
            break;
        const char* p = buffer;
        const char* end = buffer + got;
        while (p < end) {
            const char* nl = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
            const char* stop = nl ? nl : end;
            if (!oversize) {
                // `line` may hold bytes from earlier reads. Exactly 1048576 bytes still pass; one
                // more drops the text, and the rest is skipped up to the line feed, where a single
                // Oversize item is sent.
                if (line.size() + (stop - p) > kMaxLine) {
                    oversize = true;
                    line.clear();
                    // clear() alone may keep the capacity; this gives the memory back.
                    line.squeeze();
                } else {
                    line.append(p, int(stop - p));
                }
            }
            if (!nl)
                break;
            if (oversize)
                m_handler(InputItem{InputItem::Oversize, QByteArray()});
            else
                m_handler(InputItem{InputItem::Line, line});
            line.clear();
            oversize = false;
            p = nl + 1;
        }
    }
    // End of input; a last line without a line feed still counts.
    if (oversize)
        m_handler(InputItem{InputItem::Oversize, QByteArray()});
    else if (!line.isEmpty())
        m_handler(InputItem{InputItem::Line, line});
    m_handler(InputItem{InputItem::End, QByteArray()});
}

} // namespace console
