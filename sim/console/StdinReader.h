// Reads standard input on a thread of its own, line by line, and hands each
// line to a callback. Lines longer than the bound are not kept: the callback
// gets an Oversize item in their place.
#pragma once

#include <QByteArray>
#include <functional>
#include <thread>

namespace console {

struct InputItem
{
    enum Kind
    {
        Line,
        Oversize,
        End
    };
    Kind kind = Line;
    QByteArray text;
};

class StdinReader
{
public:
    using Handler = std::function<void(InputItem)>;

    static constexpr int kMaxLine = 1 << 20; // 1 MiB

    StdinReader(int fd, Handler handler);
    ~StdinReader(); // stops and joins the thread

    void start();
    void stop();

private:
    void run();

    int m_fd;
    Handler m_handler;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
};

} // namespace console
