/*
 * Runs posted tasks one after another on a thread per worker and keeps one count, shared by all
 * workers, of tasks not yet finished. A post raises the count and wakes the loop, which moves due
 * delayed tasks into the queue, runs the front one and lowers the count. Stopping ends the loop,
 * then takes the dropped tasks off the count.
 */
#include "Worker.h"

#include <future>
#include <memory>

namespace simsvc {
namespace core {

namespace {

struct IdleCount
{
    std::mutex mutex;
    std::condition_variable cv;
    long busy = 0;
};

IdleCount& idleCount()
{
    // Never destroyed: workers may still finish a task while static objects
    // are torn down at exit.
    static IdleCount* count = new IdleCount;
    return *count;
}

// post() and stop() call this with a worker's m_mutex held, so that mutex comes before the
// count's; taking them in the reverse order could deadlock.
void addBusy(long delta)
{
    IdleCount& c = idleCount();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.busy += delta;
    if (c.busy == 0)
        c.cv.notify_all();
}

thread_local const Worker* t_current = nullptr;

} // namespace

bool allIdle()
{
    IdleCount& c = idleCount();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.busy == 0;
}

bool waitAllIdle(int timeoutMs)
{
    IdleCount& c = idleCount();
    std::unique_lock<std::mutex> lock(c.mutex);
    return c.cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&c] { return c.busy == 0; });
}

Worker::~Worker()
{
    stop();
}

bool Worker::post(std::function<void()> task, int delayMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopping)
        return false;
    // A delayed task counts from here, not from its due time, so waitAllIdle() also waits out the
    // delay.
    addBusy(1);
    if (delayMs > 0)
        m_delayed.emplace(Clock::now() + std::chrono::milliseconds(delayMs), std::move(task));
    else
        m_queue.push_back(std::move(task));
    if (!m_started) {
        m_started = true;
        m_thread = std::thread([this] { loop(); });
    }
    m_cv.notify_one();
    return true;
}

void Worker::runSync(const std::function<void()>& task)
{
    if (onThread()) {
        task();
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    if (!post([task, done] {
            task();
            done->set_value();
        }))
        return;
    finished.wait();
}

bool Worker::onThread() const
{
    return t_current == this;
}

void Worker::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return;
        m_stopping = true;
        m_cv.notify_all();
    }
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
    else if (m_thread.joinable())
        m_thread.detach();
    std::lock_guard<std::mutex> lock(m_mutex);
    // With two queued and one delayed task this subtracts 3; a task already taken by loop() is
    // subtracted there.
    addBusy(-long(m_queue.size() + m_delayed.size()));
    m_queue.clear();
    m_delayed.clear();
}

void Worker::loop()
{
    t_current = this;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_stopping)
            return;
        // Delayed tasks that fell due join the FIFO queue in due order.
        const Clock::time_point now = Clock::now();
        while (!m_delayed.empty() && m_delayed.begin()->first <= now) {
            m_queue.push_back(std::move(m_delayed.begin()->second));
            m_delayed.erase(m_delayed.begin());
        }
        if (m_queue.empty()) {
            if (m_delayed.empty())
                m_cv.wait(lock);
            else
                m_cv.wait_until(lock, m_delayed.begin()->first);
            // Start over after any wakeup: it may mean a stop, a new task, an earlier due time or
            // nothing at all.
            continue;
        }
        std::function<void()> task = std::move(m_queue.front());
        m_queue.pop_front();
        // The task runs unlocked because it may call post() on this same worker, and m_mutex is
        // not recursive.
        lock.unlock();
        task();
        task = nullptr; // captured values go before the task counts as done
        addBusy(-1);
        lock.lock();
    }
}

} // namespace core
} // namespace simsvc
