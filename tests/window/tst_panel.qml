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

    function row(i) { return JSON.parse(eventLog.jsonLine(i)) }

    // The panel's action, the injection it makes, the callback's call on the
    // service's thread and the controller's signal, in the order they
    // happened, each with its time and thread.
    function test_stimulusInOrder() {
        vehiclePanel.positionLight = 0 // day: the day level is written back
        tryCompare(settingCtrl, "iDayNightStatus", 0, timeout)
        var m = mark()
        compare(vehiclePanel.dimming(9, 4, 7, 7, 7, 7), "")
        var action = waitEvent("panel", "dimming", "[9,4,7,7,7,7]", m)
        var inject = waitEvent("inject", "27", "", m)
        var writeBack = waitEvent("call", "app_common_set_dimming_setting", "[9,16,15,15,15,15]", m)
        var signal = waitEvent("signal", "brightnessChanged", "", m)
        verify(action < inject && inject < writeBack && inject < signal, [action, inject, writeBack, signal].join())
        compare(row(action).source, "panel")
        compare(row(action).thread, "gui")
        compare(row(inject).source, "common")
        compare(row(inject).thread, "gui")
        compare(row(writeBack).thread, "common") // from inside the callback
        compare(row(signal).thread, "gui")
        verify(row(action).ms <= row(inject).ms && row(inject).ms <= row(signal).ms)

        // An answer, then the getter that returns it.
        m = mark()
        compare(vehiclePanel.answer("sound", "app_sound_get_balance", "9"), "")
        var answer = waitEvent("answer", "app_sound_get_balance", "[9]", m)
        compare(settingCtrl.iBalance, 9)
        verify(waitEvent("call", "app_sound_get_balance", "", m) > answer)
        compare(vehiclePanel.clearAnswer("sound", "app_sound_get_balance"), "")
        waitEvent("clear", "app_sound_get_balance", "[]", answer)
    }

    // Keys and passwords given to the services never show.
    function test_stimulusSecrets() {
        var key = "line-key-31"
        var hex = ""
        for (var i = 0; i < key.length; ++i)
            hex += key.charCodeAt(i).toString(16)
        var m = mark()
        var r = vehiclePanel.lineTestText(10, key, 0)
        verify(r === "" || r.indexOf("no callback") >= 0, r)
        compare(vehiclePanel.answer("wifi", "zel_net_ap_get_passwd", "\"spot-pass-77\""), "")
        waitEvent("answer", "zel_net_ap_get_passwd", "***", m)
        compare(vehiclePanel.addNetwork("Loft", "02:00:00:00:00:09", 2, 2, "net-key-55"), "")
        waitEvent("panel", "network in range", "***", m)
        compare(vehiclePanel.clearAnswer("wifi", "zel_net_ap_get_passwd"), "")
        for (var secret of [key, hex, "spot-pass-77", "net-key-55"])
            neverShown(secret, m)
    }

    // Export writes what the view shows, one JSON object a line.
    function test_exportShown() {
        var m = mark()
        compare(vehiclePanel.bsdAnswer(1), "")
        waitEvent("signal", "bsdChanged", "", m)
        var view = eventLog.view
        view.text = "bsdChanged"
        var path = testDir + "/events.jsonl"
        compare(eventLog.exportShown(path), "")
        var xhr = new XMLHttpRequest()
        xhr.open("GET", "file://" + path, false)
        xhr.send()
        var lines = xhr.responseText.split("\n").filter(function (l) { return l !== "" })
        compare(lines.length, view.rowCount())
        verify(lines.length > 0)
        for (var i = 0; i < lines.length; ++i) {
            var o = JSON.parse(lines[i])
            compare(o.name, "bsdChanged")
            compare(o.kind, "signal")
            compare(o.thread, "gui")
            verify(o.ms >= 0 && o.seq > 0)
            verify(Array.isArray(o.args))
        }
        view.text = ""
        verify(eventLog.exportShown("") !== "")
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
        // The panel's rows are a kind of their own.
        view.text = "BSD answer"
        verify(view.rowCount() > 0)
        view.showStimuli = false
        compare(view.rowCount(), 0)
        view.showStimuli = true
        view.text = ""
    }
}
