#include "SettingWifiCtrl.h"

#include "../SettingLib.h"

CSettingWifiCtrl::CSettingWifiCtrl() : QObject(nullptr), m_settingLib(CSettingLib::instance()) {}

CSettingWifiCtrl::~CSettingWifiCtrl() = default;
