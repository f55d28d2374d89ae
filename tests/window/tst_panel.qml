import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml"

// The main window's pieces: the vehicle panel and the event view.
ScreenTest {
    name: "PanelAndEvents"
    VehiclePanelView { id: panel; width: 700; height: 2400 }
    EventView { id: events; y: 0; x: 0; width: 1000; height: 400; visible: false }

    function test_positionLightSwitch() {
        var m = mark()
        mouseClick(item(panel, "positionLight"))
        waitEvent("signal", "dayNightStatusChanged", "", m)
        compare(vehiclePanel.positionLight, 1)
        tryCompare(settingCtrl, "iDayNightStatus", 1, timeout)
    }

    // Answers a BSD request with "no answer": the plug-in's timeout signal.
    function test_bsdTimeout() {
        var m = mark()
        mouseClick(item(panel, "bsdTimeout"))
        waitEvent("signal", "bsdTimeout", "", m)
    }

    function test_badInputToThePanel() {
        verify(vehiclePanel.inject("common", "27", "not json") !== "")
        verify(vehiclePanel.inject("nothing", "1", "[]") !== "")
        verify(vehiclePanel.inject("common", "99999", "[]") !== "")
        verify(vehiclePanel.answer("sound", "app_sound_get_balance", "\"text\"") !== "")
        compare(vehiclePanel.answer("sound", "app_sound_get_balance", "9"), "")
        compare(settingCtrl.iBalance, 9)
        verify(vehiclePanel.addNetwork("", "", 0, 0, "") !== "")
        // Without a line-test callback registered the service says so; with
        // one, an oversize text is cut at the end of the record.
        var r = vehiclePanel.lineTestText(8, "a name that is much longer than the thirty-two bytes", 1)
        verify(r === "" || r.indexOf("no callback") >= 0, r)
    }

    function test_filter() {
        var m = mark()
        compare(vehiclePanel.bsdAnswer(1), "")
        waitEvent("signal", "bsdChanged", "", m)
        var view = eventLog.view
        view.text = "BSDCHANGED" // any case
        verify(view.rowCount() > 0)
        view.showSignals = false
        compare(view.rowCount(), 0)
        view.showSignals = true
        view.text = ""
    }
}
