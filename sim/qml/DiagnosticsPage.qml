import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

SettingsPage {
    id: page
    title: "Line diagnostics"
    property var requests: []
    property int lastEvent: -1
    // What the last request asks for: "result" (pass/fail), "factory"
    // (factory mode), "display" (display check).
    property string lastKind: "result"
    property int mcuHighTmp: settingCtrl.getMcuHighTmpStatus()
    // The last picture the tester asked for, -1 before any.
    property int pictureAsked: -1
    property string outputNote: ""
    function add(text) {
        var r = requests.slice(0)
        r.unshift(text)
        if (r.length > 12) r.length = 12
        requests = r
    }
    function request(code, kind, text) {
        lastEvent = code
        lastKind = kind
        add(text + ", code " + code)
    }
    function answer(result) {
        if (lastKind === "factory") screenActions.call("setLineDiagFactoryResultInfo", [lastEvent, result])
        else if (lastKind === "display" && lastEvent === 34) screenActions.call("setLineDiagDisplayResultInfo", [lastEvent, 0, result])
        else screenActions.call("setLineDiagResult", [lastEvent, result])
        add("answered " + lastEvent + ": " + (result === 0 ? "pass" : "fail"))
    }

    Connections {
        target: settingCtrl
        ignoreUnknownSignals: true
        function onLineDiagReqInfo(eventID) { page.request(eventID, "result", "request") }
        function onLineDiagFactOpen() { page.request(36, "factory", "factory mode opened") }
        function onLineDiagFactClose() { page.request(37, "factory", "factory mode closed") }
        function onDiagIpcTimeChanged(year, month, day, hour, minute, secondc) {
            page.add("vehicle-network time " + year + "-" + month + "-" + day + " " + hour + ":" + minute + ":" + secondc)
        }
        function onLineDiagCarChangedInfo(eventID) { page.request(eventID, "result", "vehicle type change") }
        function onLineDiagSearchwifiInfo(eventID) { page.request(eventID, "result", "search a Wi-Fi network") }
        // The key of that request stays in the payload: never shown.
        function onLineDiagPSWConectWifiInfo(eventID) { page.request(eventID, "result", "connect with a key") }
        function onLineDiagReqMACInfo(eventID) { page.request(eventID, "result", "pairing address") }
        function onLineDiagReqDialInfo(eventID) { page.request(eventID, "result", "dial digits") }
        function onLineDiagReqDisplayInfo(eventID) { page.request(eventID, "display", "display check") }
        function onLineDiagiphoneactivedInfo(evenID) { page.request(evenID, "result", "phone projection (iPhone)") }
        function onLineDiagandriodactiveInfo(evenID) { page.request(evenID, "result", "phone projection (Android)") }
        function onMcuHighTmpChange(state) { page.mcuHighTmp = state; page.add("MCU high temperature: " + state) }
        function onPicChanged(PicID) {
            page.pictureAsked = PicID
            page.outputNote = "picture " + PicID + " asked for"
            page.add("screen output picture " + PicID)
        }
        function onScreenOutPutQuitChanged() { page.outputNote = "the tester quits the screen output test"; page.add("screen output quit") }
        function onDidsGetOutPutChanged() { page.outputNote = "the tester reads the screen output state"; page.add("screen output state asked for") }
    }

    SectionLabel { text: "State" }
    InfoRow { label: "Factory mode"; prop: "iLineFactstat" }
    InfoRow { label: "iPhone projection test"; prop: "lineDiagIphoneActive" }
    InfoRow { label: "Android projection test"; prop: "lineDiagAndroidAutoActive" }
    InfoRow { objectName: "mcuHighTmp"; label: "MCU high temperature"; value: page.mcuHighTmp }
    SectionLabel { text: "Requests, newest first" }
    Label { objectName: "diagLastRequest"; text: page.requests.length > 0 ? page.requests[0] : "none yet"; font.family: "monospace" }
    Repeater {
        model: page.requests.slice(1)
        Label { text: modelData; font.family: "monospace" }
    }
    SectionLabel { text: "Answer the last request (" + page.lastEvent + ")" }
    RowLayout {
        enabled: page.lastEvent >= 0
        Button { objectName: "diagPass"; text: "Pass"; onClicked: page.answer(0) }
        Button { objectName: "diagFail"; text: "Fail"; onClicked: page.answer(1) }
    }
    SectionLabel { text: "Screen output test" }
    InfoRow { label: "Picture (screen output test)"; prop: "iPic" }
    NoteLabel { objectName: "outputNote"; text: page.outputNote }
    RowLayout {
        CheckBox { objectName: "monitType"; text: "answer state requests here"; onToggled: screenActions.call("setMonitType", [checked]) }
        CheckBox { objectName: "canMonitType"; text: "answer quit requests here"; onToggled: screenActions.call("setCANMonitType", [checked]) }
    }
    RowLayout {
        Button {
            objectName: "pictureShown"; text: "Picture shown"
            enabled: page.pictureAsked >= 0
            onClicked: { screenActions.set("iPic", page.pictureAsked); page.outputNote = "picture " + page.pictureAsked + " shown" }
        }
        Button { objectName: "outputQuit"; text: "Quit"; onClicked: { screenActions.set("iScreenOutPutQuit", 0); page.outputNote = "quit answered" } }
        Button { objectName: "outputState"; text: "Answer state"; onClicked: { screenActions.set("iDidsGetOutPut", 0); page.outputNote = "state answered" } }
        Button { objectName: "pictureDefault"; text: "Default picture"; onClicked: screenActions.call("requesPictureDefault") }
    }
}
