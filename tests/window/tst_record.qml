import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml"

// A session recorded in the window with the record button: actions of the
// vehicle panel and of a screen, then the file replayed by the console with
// --strict, as recorded and with a recorded answer changed.
ScreenTest {
    name: "RecordAndReplay"
    width: 1000
    height: 800
    SoundPage { id: page; width: 500; height: 800 }
    RecordButton { id: record; x: 510; width: 480; height: 40 }
    VehiclePanelView { id: panel; x: 510; y: 50; width: 480; height: 2400; page: "sound" }

    function readFile(path) {
        var xhr = new XMLHttpRequest()
        xhr.open("GET", "file://" + path, false)
        xhr.send()
        return xhr.responseText
    }
    function lineIndex(lines, part) {
        for (var i = 0; i < lines.length; ++i)
            if (lines[i].indexOf(part) >= 0) return i
        return -1
    }

    function test_recordedSessionReplays() {
        var path = outDir + "/window-session.jsonl"
        record.nextPath = path
        mouseClick(item(record, "recordButton"))
        verify(sessionRecording.active)
        compare(item(record, "recordPath").text, "recording to " + path)

        var m = mark()
        compare(vehiclePanel.answer("sound", "app_sound_get_fader", "9"), "")
        slideTo(item(page, "iBalanceSlider"), 11)
        waitEvent("call", "app_sound_set_param_value", "[4,11]", m)
        waitEvent("signal", "balanceChanged", "", m)
        tryCompare(item(page, "iBalanceValue"), "text", "11", timeout)

        m = mark()
        mouseClick(item(panel, "positionLight"))
        waitEvent("signal", "dayNightStatusChanged", "", m)
        // The vehicle answers the BSD status query with 0 from now on.
        compare(vehiclePanel.answer("common", "app_common_get_bsd_status", "0"), "")
        m = mark()
        mouseClick(item(panel, "bsdOn"))
        waitEvent("signal", "bsdChanged", "", m)
        m = mark()
        mouseClick(item(panel, "lockReport"))
        waitEvent("inject", "18", "", m)

        m = mark()
        slideTo(item(page, "iMediaVolSlider"), 20)
        waitEvent("signal", "mediaVolChanged", "", m)
        m = mark()
        mouseClick(item(page, "audioResetButton"))
        waitEvent("signal", "audioresetSucess", "", m)

        mouseClick(item(record, "recordButton"))
        verify(!sessionRecording.active)

        var text = readFile(path)
        var lines = text.split("\n").filter(function (l) { return l !== "" })
        compare(lines[0], "{\"op\":\"script\",\"strict\":true}")
        verify(lineIndex(lines, "{\"op\":\"start\",\"at\":0}") > 0, text)
        // Each action with its time, what it produced after it.
        var answer = lineIndex(lines, "{\"op\":\"answer\",\"at\":")
        var slide = lineIndex(lines, "{\"op\":\"set\",\"at\":")
        var balance = lineIndex(lines, "{\"op\":\"wait\",\"property\":\"iBalance\",\"value\":11}")
        verify(answer > 0 && slide > answer && balance > slide, text)
        verify(lineIndex(lines, "\"name\":\"iBalance\",\"value\":11") === slide, text)
        verify(lineIndex(lines, "{\"op\":\"wait\",\"args\":[4,11],\"call\":\"app_sound_set_param_value\"") > slide, text)
        var light = lineIndex(lines, "\"action\":\"positionLight\"")
        verify(light > balance, text)
        var bsdAnswer = lineIndex(lines, "\"fn\":\"app_common_get_bsd_status\"")
        var bsd = lineIndex(lines, "\"event\":\"14\"")
        var bsdRead = lineIndex(lines, "{\"op\":\"wait\",\"property\":\"iBsd\",\"value\":0}")
        verify(bsdAnswer > light && bsd > bsdAnswer && bsdRead > bsd, text)
        verify(lineIndex(lines, "\"name\":\"requestMediaRecovery\"") > bsdRead, text)
        // The screens' reads are not written.
        compare(lineIndex(lines, "\"call\":\"app_sound_get_balance\""), -1)

        var replay = replayer.replay(text)
        var failed = replay.err.indexOf("--strict")
        compare(replay.code, 0, failed >= 0 ? replay.err.slice(failed, failed + 600) : replay.err.slice(-3000))

        // The BSD status the vehicle answers changed: the replay fails where
        // the controller's BSD state was awaited.
        verify(lines[bsdAnswer].indexOf("\"value\":0") >= 0, lines[bsdAnswer])
        lines[bsdAnswer] = lines[bsdAnswer].replace("\"value\":0", "\"value\":1")
        replay = replayer.replay(lines.join("\n") + "\n")
        compare(replay.code, 1, replay.err.slice(-3000))
        var expected = "--strict: line " + (bsdRead + 1) + " failed: wait"
        verify(replay.err.indexOf(expected) >= 0, expected + "\n" + replay.err.slice(-3000))
    }

    function hexOf(text) {
        var hex = ""
        for (var i = 0; i < text.length; ++i)
            hex += ("0" + text.charCodeAt(i).toString(16)).slice(-2)
        return hex
    }

    // Keys given on the screens or by the panel never reach the file, as
    // text or as bytes.
    function test_keysNeverWritten() {
        var path = outDir + "/keys.jsonl"
        compare(sessionRecording.start(path), "")
        var m = mark()
        screenActions.set("sWifiAPPasswd", "spot-secret-42")
        screenActions.call("reqConnWifi", ["wifi-secret-43"])
        var r = vehiclePanel.lineTestText(10, "line-secret-44", 1)
        verify(r === "", r)
        compare(vehiclePanel.accountPassword("tbox-secret-45"), "")
        compare(vehiclePanel.answer("wifi", "zel_net_ap_get_passwd", "\"ans-secret-46\""), "")
        compare(vehiclePanel.addNetwork("Loft", "02:00:00:00:00:09", 2, 2, "net-secret-47"), "")
        waitEvent("signal", "lineDiagPSWConectWifiInfo", "", m)
        sessionRecording.stop()
        var text = readFile(path)
        verify(text.indexOf("\"name\":\"sWifiAPPasswd\",\"value\":\"***\"") > 0, text)
        verify(text.indexOf("\"name\":\"reqConnWifi\"") > 0, text)
        verify(text.indexOf("psw_connect_wifi") > 0, text)
        for (var i = 42; i <= 47; ++i) {
            var found = text.match(new RegExp("[a-z]+-secret-" + i))
            verify(found === null, found)
        }
        for (var k of ["spot-secret-42", "wifi-secret-43", "line-secret-44", "tbox-secret-45", "ans-secret-46",
                       "net-secret-47"]) {
            verify(text.indexOf(hexOf(k)) < 0, k)
            verify(text.toLowerCase().indexOf(hexOf(k)) < 0, k)
        }
        compare(vehiclePanel.clearAnswer("wifi", "zel_net_ap_get_passwd"), "")
    }
}
