import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

SettingsPage {
    title: "Vehicle"

    SectionLabel { text: "Seats and mirrors" }
    SettingSwitch { label: "Easy entry"; prop: "iEasyentry" }
    SettingSwitch { label: "Seat memory mode"; prop: "iMemorymode" }
    InfoRow { label: "Seat memory (accon / beltup)"; value: settingCtrl.iAccon + " / " + settingCtrl.iBeltup }
    SettingSwitch { label: "Mirror auto fold"; prop: "iMirrorAutoFold" }
    SectionLabel { text: "Lights" }
    SettingSwitch { label: "Daytime running lights"; prop: "iDaytimeRunning" }
    SettingSpin { label: "Welcome light"; prop: "iWelcomeLight"; to: 3 }
    SettingSpin { label: "Follow me home (step)"; prop: "iFollowMeHomeT"; to: 4 }
    SettingSwitch { label: "Ambient light"; prop: "iAmbient" }
    SectionLabel { text: "Locks" }
    SettingSpin { label: "Door unlock"; prop: "iDoor"; to: 3 }
    SettingSwitch { label: "Lock feedback (horn)"; prop: "iHorn" }
    SettingSwitch { label: "Auto unlock"; prop: "iAutoUnlock" }
    SettingSwitch { label: "Auto relock"; prop: "iAutoRelock" }
    SettingSwitch { label: "Speed auto lock"; prop: "iSpeedAutoLock" }
    SettingSwitch { label: "Electric tail gate sensor"; prop: "iETG" }
    InfoRow { label: "Remote lock feedback"; prop: "iRemoteLockSwitch" }
    SectionLabel { text: "Comfort" }
    SettingSwitch { label: "Wireless charging"; prop: "iWirelessChargSwitch" }
    InfoRow { label: "Speed (km/h)"; prop: "dspeed" }
}
