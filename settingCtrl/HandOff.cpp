#include "HandOff.h"

#include <QCoreApplication>
#include <QThread>

namespace handoff {

std::recursive_mutex& lock()
{
    // Never destroyed: service threads may still emit while the process ends.
    static auto* m = new std::recursive_mutex;
    return *m;
}

bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace handoff
