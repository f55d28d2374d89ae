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

    // The records the panel sends go by their field names (the services'
    // record tables, as the console takes them), and so the event view
    // shows them.
    function test_namedRecords_data() {
        var longName = "a name that is much longer than the thirty-one bytes of its field"
        return [
            { tag: "lock setting answered", send: function () { return vehiclePanel.lockReport(1, 2, 1, 0, 1) },
              kind: "answer", name: "app_common_get_lock_setting", part: "\"lock_unlock_feedback_sts\":2" },
            { tag: "lock report", send: function () { return vehiclePanel.lockReport(1, 2, 1, 0, 1) },
              kind: "inject", name: "18", part: "\"speed_lock_chg_flag\":1" },
            { tag: "seat memory", send: function () { return vehiclePanel.seatMemory(2) },
              kind: "inject", name: "41", part: "\"seat_memory_info\":2" },
            { tag: "EBA/FCW", send: function () { return vehiclePanel.ebaFcwAnswer(true, 1, false, 0, true, 2) },
              kind: "inject", name: "24", part: "\"fcw_adjust_sts\":2" },
            { tag: "cluster time", send: function () { return vehiclePanel.ipcTime(2024, 6, 15, 4, 30, 0) },
              kind: "answer", name: "app_common_get_ipc_time", part: "\"year\":2024" },
            { tag: "vehicle-network time",
              send: function () { return vehiclePanel.vehicleNetworkTime(2024, 6, 15, 4, 30, 0, 1) },
              kind: "inject", name: "6", part: "\"mounth\":6" },
            { tag: "navigation time",
              send: function () { return vehiclePanel.navigationTime(2024, 6, 15, 4, 30, 5, true) },
              kind: "inject", name: "57", part: "\"time\":\"043005\"" },
            { tag: "line-test words", send: function () { return vehiclePanel.lineTest(3, 1, 2) },
              kind: "inject", name: "6", part: "\"words\":[1,2,0," },
            { tag: "line-test network name", send: function () { return vehiclePanel.lineTestText(9, "Garage", 1) },
              kind: "inject", name: "6", part: "\"wifi_name\":\"Garage\"" },
            { tag: "line-test name cut", send: function () { return vehiclePanel.lineTestText(9, longName, 1) },
              kind: "inject", name: "6", part: "\"wifi_name\":\"" + longName.slice(0, 31) + "\"" },
            { tag: "line-test name cut on a character",
              send: function () { return vehiclePanel.lineTestText(9, "\u00e9".repeat(20), 1) },
              kind: "inject", name: "6", part: "\"wifi_name\":\"" + "\u00e9".repeat(15) + "\"" },
            { tag: "line-test pairing address",
              send: function () { return vehiclePanel.lineTestText(9, "02:00:00:00:00:0a", 0) },
              kind: "inject", name: "6", part: "\"device_pair_id_sts\":\"02:00:00:00:00:0a\"" }
        ]
    }
    function test_namedRecords(data) {
        var m = mark()
        compare(data.send(), "")
        waitEvent(data.kind, data.name, data.part, m)
    }

    function test_lineTestTextOffsets() {
        verify(vehiclePanel.lineTestText(9, "x", 2) !== "")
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
        // A path that is no regular file is left as it is.
        compare(eventLog.exportShown(testDir), "cannot write " + testDir + ": it is not a regular file")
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
