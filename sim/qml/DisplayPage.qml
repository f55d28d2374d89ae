import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "Codes.js" as Codes

SettingsPage {
    id: page
    title: "Display"

    InfoRow {
        objectName: "dayNight"
        label: "Day / night"
        prop: "iDayNightStatus"
        describe: function (v) { return Codes.dayNight(v) + (v === 1 ? ", position lights on" : "") }
    }
    SectionLabel { text: "Brightness (of the current day/night state)" }
    SettingSlider { label: "Head unit (0–15)"; prop: "iBrightness"; from: 0; to: 15 }
    SettingSlider { label: "Cluster (3–11)"; prop: "iIPCBrightness"; from: 3; to: 11 }
    SettingSlider { label: "Head-up display (3–11)"; prop: "iHUDBrightness"; from: 3; to: 11 }
    // The step follows the service's report; the buttons ask for one more or less.
    RowLayout {
        Label { text: "Backlight step (0–8)"; Layout.preferredWidth: 210 }
        Button {
            objectName: "backlightDown"; text: "−"
            onClicked: screenActions.call("setMHUBrightness", [settingCtrl.iDayNightStatus, settingCtrl.iBrightness,
                                                    Math.max(0, settingCtrl.iMHUBrightness - 1)])
        }
        Button {
            objectName: "backlightUp"; text: "+"
            onClicked: screenActions.call("setMHUBrightness", [settingCtrl.iDayNightStatus, settingCtrl.iBrightness,
                                                    Math.min(8, settingCtrl.iMHUBrightness + 1)])
        }
        Item { Layout.fillWidth: true }
        Label {
            objectName: "iMHUBrightnessValue"
            text: settingCtrl.iMHUBrightness !== undefined ? String(settingCtrl.iMHUBrightness) : "n/a"
            opacity: 0.7
        }
    }
    SectionLabel { text: "Head-up display" }
    RowLayout {
        Label { text: "Angle (0–20)"; Layout.preferredWidth: 210 }
        Button { objectName: "hudDown"; text: "−"; onClicked: screenActions.call("setHUDangle", [settingCtrl.iHUDangle - 1, 1, 0]) }
        Button { objectName: "hudUp"; text: "+"; onClicked: screenActions.call("setHUDangle", [settingCtrl.iHUDangle + 1, 0, 1]) }
        Item { Layout.fillWidth: true }
        Label {
            objectName: "iHUDangleInfo"
            text: settingCtrl.iHUDangle !== undefined ? String(settingCtrl.iHUDangle) : "n/a"
            opacity: 0.7
        }
    }
    SectionLabel { text: "Theme" }
    SettingSpin { label: "Background number"; prop: "iBackground"; from: 0; to: 99 }
    RowLayout {
        Label { text: "After a phone projection"; Layout.preferredWidth: 210 }
        Button {
            objectName: "backgroundVerify"; text: "Check the stored background"
            enabled: typeof settingCtrl.setBackgroundForMirrorlink === "function"
            onClicked: screenActions.call("setBackgroundForMirrorlink")
        }
    }
    SettingSwitch { label: "Default brightness flag"; prop: "iBriDefaultFlag"; describe: function (v) { return v === 1 ? "1 (the next backlight report is skipped)" : String(v) } }
}
