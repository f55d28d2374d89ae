// Lines from the reader thread, handed to the GUI thread in order. The queue
// is bounded: while it holds kMaxItems items or kMaxBytes bytes of lines,
// push() waits, so the reader stops reading standard input and the writer
// on the other side of the pipe waits in its turn.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

#include "console/StdinReader.h"

namespace console {

class InputQueue
{
public:
    static constexpr size_t kMaxItems = 256;
    static constexpr size_t kMaxBytes = size_t(4) << 20; // four lines of the longest kind

    // Waits while the queue is full; an item pushed after close() is dropped.
    void push(InputItem item);
    // The oldest item, without waiting; false when there is none.
    bool pop(InputItem* item);
    // Wakes a waiting push() for good: nothing more is taken.
    void close();

    size_t items();
    size_t bytes();
    // Pushers waiting for room now.
    int waiting();

private:
    std::mutex m_mutex;
    std::condition_variable m_room;
    std::deque<InputItem> m_items;
    size_t m_bytes = 0;
    int m_waiting = 0;
    bool m_closed = false;
};

} // namespace console
