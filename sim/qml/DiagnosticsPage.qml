import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

SettingsPage {
    id: page
    title: "Line diagnostics"
    property var requests: []
    property int lastEvent: -1
    function add(text) {
        var r = requests.slice(0)
        r.unshift(text)
        if (r.length > 12) r.length = 12
        requests = r
    }

    Connections {
        target: settingCtrl
        ignoreUnknownSignals: true
        function onLineDiagReqInfo(eventID) { page.lastEvent = eventID; page.add("request, event code " + eventID) }
        function onLineDiagFactOpen() { page.add("factory mode opened") }
        function onLineDiagFactClose() { page.add("factory mode closed") }
        function onDiagIpcTimeChanged(year, month, day, hour, minute, secondc) {
            page.add("vehicle-network time " + year + "-" + month + "-" + day + " " + hour + ":" + minute + ":" + secondc)
        }
        function onLineDiagCarChangedInfo(id) { page.lastEvent = id; page.add("vehicle type change, code " + id) }
        function onLineDiagSearchwifiInfo(id) { page.lastEvent = id; page.add("search a Wi-Fi network, code " + id) }
        function onLineDiagPSWConectWifiInfo(id) { page.lastEvent = id; page.add("connect with a key, code " + id) }
        function onLineDiagReqMACInfo(eventID) { page.lastEvent = eventID; page.add("pairing address, code " + eventID) }
        function onLineDiagReqDisplayInfo(id) { page.lastEvent = id; page.add("display check, code " + id) }
        function onMcuHighTmpChange(state) { page.add("MCU high temperature: " + state) }
        function onPicChanged(PicID) { page.add("screen output picture " + PicID) }
        function onScreenOutPutQuitChanged() { page.add("screen output quit") }
        function onSocTemperatureChanged() { page.add("SOC temperature changed") }
    }

    Label {
        visible: typeof settingCtrl.setLineDiagResult !== "function"
        text: "The line-diagnosis interface is not in this plug-in yet: requests from the vehicle panel reach the services only."
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    InfoRow { label: "Factory mode"; prop: "iLineFactstat" }
    InfoRow { label: "Picture (screen output test)"; prop: "iPic" }
    SectionLabel { text: "Requests, newest first" }
    Repeater {
        model: page.requests
        Label { text: modelData; font.family: "monospace" }
    }
    SectionLabel { text: "Answer the last request (" + page.lastEvent + ")" }
    RowLayout {
        enabled: typeof settingCtrl.setLineDiagResult === "function" && page.lastEvent >= 0
        Button { objectName: "diagPass"; text: "Pass"; onClicked: settingCtrl.setLineDiagResult(page.lastEvent, 0) }
        Button { objectName: "diagFail"; text: "Fail"; onClicked: settingCtrl.setLineDiagResult(page.lastEvent, 1) }
    }
    SectionLabel { text: "Screen output test" }
    RowLayout {
        enabled: settingCtrl.iPic !== undefined
        Button { text: "Default picture"; onClicked: settingCtrl.requesPictureDefault() }
        Button { text: "Quit"; onClicked: settingCtrl.iScreenOutPutQuit = 0 }
    }
}
