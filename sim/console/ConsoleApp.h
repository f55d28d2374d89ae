// The console's application object. It counts every event delivered on any
// thread (the plug-in's Wi-Fi worker included, which the console cannot see
// otherwise), so that settle() can tell when everything has gone quiet.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <atomic>

namespace console {

class ConsoleApp : public QCoreApplication
{
public:
    ConsoleApp(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs the event loop for `ms` milliseconds (timers fire), then until the
    // GUI queue, the services' queues and every other thread's event delivery
    // have been quiet for a short window, the queue of every other thread's
    // event loop included: a marker sent through it comes back with nothing
    // delivered before it. False (with an error text) when that did not
    // happen within `timeoutMs`.
    bool settle(int ms, int timeoutMs, QString* error);

    quint64 delivered() const { return m_delivered.load(); }

private:
    std::atomic<quint64> m_delivered{0};
    std::atomic<int> m_busyElsewhere{0}; // deliveries running on other threads now
};

} // namespace console
