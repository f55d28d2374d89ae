// The C interface of the settings controller plug-in, libsettingCtrl.so.
//
// The HMI host loads the plug-in with dlopen, looks these names up with dlsym
// and calls them through the pointer types below, on the thread that owns the
// QML context (the GUI thread). The plug-in exports these symbols and nothing
// else.
#pragma once

#include <QString>

class CMessageTransfer;

#define SETTINGCTRL_EXPORT __attribute__((visibility("default")))

extern "C" {

// Creates the settings controller (once per process; later calls reuse it),
// connects it to the platform services, publishes it as the context property
// `name` of `context` (a QQmlContext*) and then calls ready(data, 1). The
// ready callback must not be null.
SETTINGCTRL_EXPORT void CreateAppControl(void* context, QString name, void (*ready)(void* data, int result),
                                         void* data);

// Releases nothing: the controller, its threads and the service registrations
// stay until the process ends.
SETTINGCTRL_EXPORT void DestroyAppControl();

// The host's message-transfer singleton, stored when the controller starts.
SETTINGCTRL_EXPORT extern CMessageTransfer* m_messageTransfer;

// Controller methods for hosts that cannot see the class. `status`, `state`
// and `active` are booleans (0 or not 0).
SETTINGCTRL_EXPORT void settingCtrl_host_setBTSwitchStatus(int status);
SETTINGCTRL_EXPORT void settingCtrl_host_setBTAutoSwitchState(int state);
SETTINGCTRL_EXPORT void settingCtrl_host_ign_pSleepOut();
SETTINGCTRL_EXPORT void settingCtrl_host_setLineDiagIphoneActive(int active);
SETTINGCTRL_EXPORT void settingCtrl_host_setLineDiagAndroidAutoActive(int active);

} // extern "C"

// Pointer types for the dlsym results.
using SettingCtrlCreateFn = decltype(&CreateAppControl);
using SettingCtrlDestroyFn = decltype(&DestroyAppControl);
using SettingCtrlHostFn = void (*)();
using SettingCtrlHostIntFn = void (*)(int);

// The plug-in's file name, for dlopen.
#define SETTINGCTRL_PLUGIN_FILE "libsettingCtrl.so"
