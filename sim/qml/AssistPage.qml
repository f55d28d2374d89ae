import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "Codes.js" as Codes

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
        // The EBA answer ends its pending request after it is told.
        function onEbaChanged() { page.note = "EBA answered"; page.noteBad = false; Qt.callLater(page.refreshClamp) }
        function onFcwStatusChanged() { page.note = "FCW switch answered"; page.noteBad = false; page.refreshClamp() }
        function onFcwInfoChanged() { page.note = "FCW level answered"; page.noteBad = false; page.refreshClamp() }
    }

    SettingCombo {
        label: "Function edited"; prop: "iAssistance"; describe: Codes.assistance
        texts: ["EBA", "BSD", "FCW"]; values: [0, 1, 2]
    }
    SettingSwitch { label: "Blind spot detection"; prop: "iBsd"; describe: Codes.assistStatus }
    InfoRow { label: "BSD last requested here"; prop: "icurrBsd"; describe: Codes.onOff }
    SettingSwitch { label: "Emergency brake assist"; prop: "iEba"; describe: Codes.assistStatus }
    InfoRow { label: "EBA last requested here"; prop: "icurrEba"; describe: Codes.onOff }
    InfoRow {
        objectName: "fcwReported"
        label: "FCW as the vehicle reports"
        value: settingCtrl.iFCWSwitch === 0 ? "off (level " + settingCtrl.iFCW + ")" : "on, level " + settingCtrl.iFCW
    }
    RowLayout {
        Label { text: "Forward collision warning"; Layout.preferredWidth: 210 }
        Repeater {
            // Off, or on with the warning level 0..2; the vehicle's current
            // setting is the highlighted button.
            model: ["off", "level 0", "level 1", "level 2"]
            Button {
                objectName: "fcw" + index
                text: modelData
                checkable: false
                highlighted: index === 0 ? settingCtrl.iFCWSwitch === 0
                                         : settingCtrl.iFCWSwitch === 1 && settingCtrl.iFCW === index - 1
                onClicked: {
                    if (typeof settingCtrl.setFcw !== "function") return
                    // Switch off, or on with a level; the request waits for the vehicle.
                    screenActions.call("setClampStatus", [1, 1])
                    if (index === 0) screenActions.call("setFcw", [0, settingCtrl.iFCW, settingCtrl.iFCWSwitch])
                    else screenActions.call("setFcw", [1, index - 1, settingCtrl.iFCWSwitch])
                    page.note = "FCW request sent…"; page.noteBad = false
                    page.refreshClamp()
                }
            }
        }
    }
    InfoRow { objectName: "assistPending"; label: "Pending (EBA / FCW)"; value: page.clampEba + " / " + page.clampFcw }
    SettingSwitch { label: "Warning acknowledged"; prop: "iWarningYes" }
    NoteLabel { objectName: "assistNote"; text: page.note; bad: page.noteBad }
}
