#include "hmi/AppControl.h"

CAppControl::CAppControl(QObject* parent) : QObject(parent) {}

CAppControl::~CAppControl() = default;

// The host's defaults do nothing: applications override what they need.
void CAppControl::doAction(int action)
{
    Q_UNUSED(action);
}

void CAppControl::startApp(void (*callback)(void*, int))
{
    Q_UNUSED(callback);
}
