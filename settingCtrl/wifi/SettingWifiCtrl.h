// Wi-Fi worker: runs the network manager requests that can block, on a thread
// of its own. The controller talks to it through queued signals only.
#pragma once

#include <QObject>

class CSettingLib;

class CSettingWifiCtrl : public QObject
{
    Q_OBJECT
public:
    CSettingWifiCtrl();
    ~CSettingWifiCtrl() override;

private:
    CSettingLib* m_settingLib;
};
