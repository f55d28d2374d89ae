// One thread per simulated service with a FIFO task queue, and the
// process-wide count of queued or running tasks behind idle()/waitIdle().
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace simsvc {
namespace core {

class Worker
{
public:
    Worker() = default;
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Queues `task`; with a delay it becomes due after `delayMs`. Tasks that
    // are due run in the order they were queued (delayed ones in due order).
    // The thread is started on the first call.
    // Returns false (and drops the task) once the worker was stopped.
    bool post(std::function<void()> task, int delayMs = 0);
    // Runs `task` on the worker and waits for it; runs it at once when called
    // on the worker itself (a re-entrant call never waits on its own queue).
    void runSync(const std::function<void()>& task);
    bool onThread() const;
    // Ends the thread after the running task; queued tasks are dropped.
    void stop();

private:
    using Clock = std::chrono::steady_clock;
    void loop();

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_queue;
    std::multimap<Clock::time_point, std::function<void()>> m_delayed;
    std::thread m_thread;
    bool m_started = false;
    bool m_stopping = false;
};

// Process-wide work accounting.
bool allIdle();
bool waitAllIdle(int timeoutMs);

} // namespace core
} // namespace simsvc
