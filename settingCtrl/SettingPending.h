// What the controller has sent and still waits for, for tools that look at a
// running plug-in (the simulator's console). A child of the controller named
// "settingCtrlPending"; its one property is read on the GUI thread and costs
// nothing until it is read. The controller's timers are its children too, each
// named and with a "purpose" property.
#pragma once

#include <QObject>
#include <QVariantList>

class CSettingCtrl;
class QTimer;

// Names a timer and gives it its "purpose" (a short text).
void nameTimer(QTimer* timer, const char* name, const char* purpose);

class CSettingPending : public QObject
{
    Q_OBJECT
    // One map per request still waiting: "request" (its name), "awaiting"
    // (what ends it) and what else the controller keeps about it.
    Q_PROPERTY(QVariantList requests READ requests)

public:
    explicit CSettingPending(CSettingCtrl* controller);

    QVariantList requests() const;

private:
    CSettingCtrl* m_controller;
};
