import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml"

ScreenTest {
    name: "DiagnosticsScreen"
    DiagnosticsPage { id: page; anchors.fill: parent }

    // The screen binds to the line-diagnosis members of the controller.
    function test_stateShown_data() {
        return [
            { tag: "factory mode", name: "iLineFactstatInfo" },
            { tag: "iPhone", name: "lineDiagIphoneActiveInfo" },
            { tag: "Android", name: "lineDiagAndroidAutoActiveInfo" },
            { tag: "picture", name: "iPicInfo" }
        ]
    }
    function test_stateShown(data) {
        verify(item(page, data.name).text !== "n/a", data.name)
    }

    // A request from the tester (event 6) is listed; the screen's answer
    // goes back to the common service with the request's id and the result
    // in the payload's first word (the event view shows it by field names).
    function test_requestAnswered_data() {
        return [
            { tag: "request 3, pass", id: 3, code: 33, button: "diagPass", result: "\"words\":[0," },
            { tag: "request 3, fail", id: 3, code: 33, button: "diagFail", result: "\"words\":[1," },
            { tag: "request 149", id: 149, code: 1, button: "diagFail", result: "\"words\":[1," },
            { tag: "request 147", id: 147, code: 31, button: "diagPass", result: "\"words\":[0," }
        ]
    }
    function test_requestAnswered(data) {
        var m = mark()
        compare(vehiclePanel.lineTest(data.id, 0, 0), "")
        waitEvent("signal", "lineDiagReqInfo", "" + data.code, m)
        tryCompare(item(page, "diagLastRequest"), "text", "request, code " + data.code, timeout)
        m = mark()
        mouseClick(item(page, data.button))
        var answer = waitEvent("call", "app_common_line_diag_func", "[" + data.id + ",", m)
        var args = eventLog.argsAt(answer)
        verify(args.toLowerCase().indexOf(data.result) >= 0, args)
    }

    // Factory mode from the tester shows on the screen and is answered.
    function test_factoryMode() {
        var m = mark()
        compare(vehiclePanel.lineTest(7, 0, 0), "")
        waitEvent("signal", "lineDiagFactOpen", "", m)
        tryCompare(item(page, "iLineFactstatInfo"), "text", "1", timeout)
        mouseClick(item(page, "diagPass"))
        waitEvent("call", "app_common_line_diag_func", "[7,", m)
        m = mark()
        compare(vehiclePanel.lineTest(7, 1, 0), "")
        waitEvent("signal", "lineDiagFactClose", "", m)
        tryCompare(item(page, "iLineFactstatInfo"), "text", "2", timeout)
    }

    // Screen output test: the tester asks for a picture (event 37), the
    // screen shows it and answers with it.
    function test_screenOutputPicture() {
        var m = mark()
        compare(vehiclePanel.inject("common", "37", "[2]"), "")
        waitEvent("signal", "picChanged", "2", m)
        tryCompare(item(page, "outputNote"), "text", "picture 2 asked for", timeout)
        tryCompare(item(page, "iPicInfo"), "text", "2", timeout)
        m = mark()
        mouseClick(item(page, "pictureShown"))
        waitEvent("call", "app_common_can_diagnosis_iocontrol_screen_output_setup_resp", "2", m)
    }

    // The quit request reaches the screen only while it takes it; otherwise
    // the plug-in answers by itself.
    function test_screenOutputQuit() {
        var m = mark()
        compare(vehiclePanel.inject("common", "36", "[]"), "")
        waitEvent("call", "app_common_can_diagnosis_iocontrol_screen_output_quit_resp", "", m)
        neverShown("screenOutPutQuitChanged", m)

        mouseClick(item(page, "canMonitType"))
        m = mark()
        compare(vehiclePanel.inject("common", "36", "[]"), "")
        waitEvent("signal", "screenOutPutQuitChanged", "", m)
        tryCompare(item(page, "outputNote"), "text", "the tester quits the screen output test", timeout)
        m = mark()
        mouseClick(item(page, "outputQuit"))
        waitEvent("call", "app_common_can_diagnosis_iocontrol_screen_output_quit_resp", "0", m)
    }

    // The line test's Wi-Fi key (request 10) is listed and answered; the key
    // reaches neither the screen nor the event view, as text or as bytes.
    function test_wifiKeyRequestKeepsTheKey() {
        var key = "LineKey-5678"
        var hex = ""
        for (var i = 0; i < key.length; ++i)
            hex += ("0" + key.charCodeAt(i).toString(16)).slice(-2)
        var m = mark()
        compare(vehiclePanel.lineTestText(10, key, 1), "")
        waitEvent("signal", "lineDiagPSWConectWifiInfo", "***", m)
        tryCompare(item(page, "diagLastRequest"), "text", "connect with a key, code 41", timeout)
        mouseClick(item(page, "diagPass"))
        waitEvent("call", "app_common_line_diag_func", "[10,", m)
        neverShown(key, m)
        neverShown(hex, m)
        neverShown(hex.toUpperCase(), m)
        for (var r = 0; r < page.requests.length; ++r)
            verify(page.requests[r].indexOf(key) < 0, page.requests[r])
    }
}
