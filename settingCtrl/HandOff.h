// Queued calls that carry the plug-in's own record types from a service or
// worker thread to the controller on the GUI thread.
//
// Qt copies the arguments of such a call on the emitting thread (with the
// copy functions of the record types, compiled into this library) and the
// controller reads them on the GUI thread; Qt's event queue orders the two,
// but inside Qt, where ThreadSanitizer does not see it. So the copies are
// made under the hand-off lock below, and the controller takes the same lock
// before it reads the arguments of a queued call (CSettingCtrl::event()):
// the order the event queue gives is one the tool sees as well, with no
// suppression of its own. The worker takes it likewise
// (CSettingWifiCtrl::event()) for what the connections to it hold, which the
// GUI thread makes under the lock.
//
// Nothing that waits for another thread runs under the lock: only the emit
// of a signal whose connections are queued.
#pragma once

#include <mutex>

namespace handoff {

std::recursive_mutex& lock();
// On the thread of the application object: signals reach the controller
// directly there, without a copy.
bool onGuiThread();

// Emits, under the hand-off lock when not on the GUI thread: `emitSignal` is
// the emit statement.
template <class F> void queued(F&& emitSignal)
{
    if (onGuiThread()) {
        emitSignal();
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(lock());
    emitSignal();
}

// On the receiving thread, before the arguments of a queued call are read.
inline void received()
{
    std::lock_guard<std::recursive_mutex> guard(lock());
}

} // namespace handoff
