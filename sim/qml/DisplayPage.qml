import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

SettingsPage {
    id: page
    title: "Display"

    InfoRow { label: "Day / night"; value: settingCtrl.iDayNightStatus === 1 ? "night (position lights on)" : "day" }
    SectionLabel { text: "Brightness (of the current day/night state)" }
    SettingSlider { label: "Head unit (vehicle level)"; prop: "iBrightness"; from: 0; to: 15 }
    SettingSlider { label: "Instrument cluster"; prop: "iIPCBrightness"; from: 0; to: 15 }
    SettingSlider { label: "Head-up display"; prop: "iHUDBrightness"; from: 0; to: 15 }
    SettingSlider { label: "Backlight step"; prop: "iMHUBrightness"; from: 0; to: 10; readOnly: true }
    RowLayout {
        Label { text: "Backlight step"; Layout.preferredWidth: 210 }
        Button {
            objectName: "backlightDown"; text: "−"
            onClicked: settingCtrl.setMHUBrightness(settingCtrl.iDayNightStatus, settingCtrl.iBrightness,
                                                    Math.max(0, settingCtrl.iMHUBrightness - 1))
        }
        Button {
            objectName: "backlightUp"; text: "+"
            onClicked: settingCtrl.setMHUBrightness(settingCtrl.iDayNightStatus, settingCtrl.iBrightness,
                                                    settingCtrl.iMHUBrightness + 1)
        }
    }
    SectionLabel { text: "Head-up display" }
    InfoRow { label: "HUD angle"; prop: "iHUDangle" }
    RowLayout {
        Label { text: "HUD angle"; Layout.preferredWidth: 210 }
        Button { objectName: "hudDown"; text: "−"; onClicked: settingCtrl.setHUDangle(settingCtrl.iHUDangle - 1, 1, 0) }
        Button { objectName: "hudUp"; text: "+"; onClicked: settingCtrl.setHUDangle(settingCtrl.iHUDangle + 1, 0, 1) }
    }
    SectionLabel { text: "Background" }
    SettingCombo { label: "Background"; prop: "iBackground"; texts: ["0", "1", "2", "3"]; values: [0, 1, 2, 3] }
    SettingSwitch { label: "Default brightness flag"; prop: "iBriDefaultFlag" }
}
