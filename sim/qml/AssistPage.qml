import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

SettingsPage {
    id: page
    title: "Driver assistance"
    property string note: ""
    property bool noteBad: false
    function clamp(i) { return typeof settingCtrl.getClampStatus === "function" ? settingCtrl.getClampStatus(i) : 0 }
    property int clampEba: 0
    property int clampFcw: 0
    function refreshClamp() { clampEba = clamp(0); clampFcw = clamp(1) }
    Timer { interval: 250; running: true; repeat: true; onTriggered: page.refreshClamp() }

    Connections {
        target: settingCtrl
        ignoreUnknownSignals: true
        function onBsdTimeout() { page.note = "BSD: the vehicle did not answer"; page.noteBad = true }
        function onEbaTimeout() { page.note = "EBA: the vehicle did not answer"; page.noteBad = true }
        function onFcwStatusTimeout() { page.note = "FCW switch: the vehicle did not answer"; page.noteBad = true }
        function onFcwInfoTimeout() { page.note = "FCW level: the vehicle did not answer"; page.noteBad = true }
        function onBsdChanged() { page.note = "BSD answered"; page.noteBad = false }
        function onEbaChanged() { page.note = "EBA answered"; page.noteBad = false; page.refreshClamp() }
        function onFcwStatusChanged() { page.note = "FCW switch answered"; page.noteBad = false; page.refreshClamp() }
        function onFcwInfoChanged() { page.note = "FCW level answered"; page.noteBad = false; page.refreshClamp() }
    }

    SettingSwitch { label: "Blind spot detection"; prop: "iBsd" }
    InfoRow { label: "BSD (current)"; prop: "icurrBsd" }
    SettingSwitch { label: "Emergency brake assist"; prop: "iEba" }
    InfoRow { label: "EBA (current)"; prop: "icurrEba" }
    InfoRow { label: "FCW switch / level"; value: settingCtrl.iFCWSwitch + " / " + settingCtrl.iFCW }
    RowLayout {
        Label { text: "Forward collision warning"; Layout.preferredWidth: 210 }
        Repeater {
            model: ["off", "early", "normal", "late"]
            Button {
                objectName: "fcw" + index
                text: modelData
                onClicked: {
                    if (typeof settingCtrl.setFcw !== "function") return
                    // Switch off, or on with a level; the request waits for the vehicle.
                    settingCtrl.setClampStatus(1, 1)
                    if (index === 0) settingCtrl.setFcw(0, settingCtrl.iFCW, settingCtrl.iFCWSwitch)
                    else settingCtrl.setFcw(1, index - 1, settingCtrl.iFCWSwitch)
                    page.note = "FCW request sent…"; page.noteBad = false
                    page.refreshClamp()
                }
            }
        }
    }
    InfoRow { objectName: "assistPending"; label: "Pending (EBA / FCW clamp)"; value: page.clampEba + " / " + page.clampFcw }
    SettingSpin { label: "Assistance page"; prop: "iAssistance"; to: 9 }
    SettingSwitch { label: "Warning acknowledged"; prop: "iWarningYes" }
    NoteLabel { objectName: "assistNote"; text: page.note; bad: page.noteBad }
}
