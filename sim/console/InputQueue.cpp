/*
 * Bounds the lines in flight between a thread that may wait and one that must not: push() sleeps
 * until pop() or close() changes the state, while pop() returns at once. Closing is final, but
 * items already queued can still be popped.
 */
#include "console/InputQueue.h"

namespace console {

void InputQueue::push(InputItem item)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // An item always goes in when the queue is empty, however long it is.
    auto full = [this] { return !m_items.empty() && (m_items.size() >= kMaxItems || m_bytes >= kMaxBytes); };
    ++m_waiting;
    m_room.wait(lock, [&] { return m_closed || !full(); });
    --m_waiting;
    if (m_closed)
        return;
    // Room is tested before the size is added, so the total may pass kMaxBytes by one item.
    m_bytes += size_t(item.text.size());
    m_items.push_back(std::move(item));
}

bool InputQueue::pop(InputItem* item)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_items.empty())
            return false;
        *item = std::move(m_items.front());
        m_items.pop_front();
        m_bytes -= size_t(item->text.size());
    }
    // Signalled after the mutex is released, so a woken push() need not wait for this thread.
    m_room.notify_all();
    return true;
}

void InputQueue::close()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
    }
    m_room.notify_all();
}

size_t InputQueue::items()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_items.size();
}

size_t InputQueue::bytes()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bytes;
}

int InputQueue::waiting()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_waiting;
}

} // namespace console
