// Message transfer between the HMI host and its application plug-ins.
#pragma once

class CMessageTransfer
{
public:
    static CMessageTransfer* instance();

    // Connects the settings application to the host's message routing.
    void connectionSettingCtrl();

    // How often connectionSettingCtrl() was called (for hosts and tests).
    int settingCtrlConnections() const;

private:
    CMessageTransfer() = default;
    CMessageTransfer(const CMessageTransfer&) = delete;
    CMessageTransfer& operator=(const CMessageTransfer&) = delete;
};
