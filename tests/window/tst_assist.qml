import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml"

ScreenTest {
    name: "AssistScreen"
    AssistPage { id: page; anchors.fill: parent }

    // The setting the screen may change: 0 EBA, 1 BSD, 2 FCW.
    function assistancePage(value) {
        var combo = item(page, "iAssistanceCombo")
        combo.currentIndex = value
        combo.activated(value)
        tryCompare(settingCtrl, "iAssistance", value, timeout)
        compare(item(page, "iAssistanceValue").text, value + " (" + ["EBA", "BSD", "FCW"][value] + ")")
    }

    function init() {
        page.note = ""
        compare(vehiclePanel.setAutomatic("common", true), "")
    }

    function test_bsdSwitchRoundTrip() {
        assistancePage(1)
        var m = mark()
        var sw = item(page, "iBsdSwitch")
        var wanted = sw.checked ? 0 : 1
        mouseClick(sw)
        var request = waitEvent("call", "app_common_set_bsd_switch", "[" + wanted + "]", m)
        waitEvent("signal", "bsdChanged", "", request)
        tryCompare(item(page, "assistNote"), "text", "BSD answered", timeout)
        // The value last asked for here, beside the switch's own state.
        tryCompare(item(page, "icurrBsdInfo"), "text", wanted + (wanted ? " (on)" : " (off)"), timeout)
        compare(item(page, "iBsdValue").text, wanted + (wanted ? " (on)" : " (off)"))
    }

    // The FCW request stays pending until the vehicle answers; a missing
    // answer shows on the screen and leaves it pending.
    function test_fcwPendingUntilAnswered() {
        assistancePage(2)
        compare(vehiclePanel.setAutomatic("common", false), "")
        var m = mark()
        mouseClick(item(page, "fcw2"))
        waitEvent("call", "app_common_fcw_setting", "[1,1]", m)
        tryCompare(item(page, "assistPending"), "value", "0 / 1", timeout)
        compare(item(page, "assistNote").text, "FCW request sent…")

        m = mark()
        compare(vehiclePanel.ebaFcwAnswer(false, 0, true, 4, false, 0), "")
        waitEvent("signal", "fcwStatusTimeout", "", m)
        tryCompare(item(page, "assistNote"), "text", "FCW switch: the vehicle did not answer", timeout)
        compare(item(page, "assistPending").value, "0 / 1")

        m = mark()
        compare(vehiclePanel.ebaFcwAnswer(false, 0, true, 1, true, 1), "")
        waitEvent("signal", "fcwStatusChanged", "", m)
        tryCompare(item(page, "assistPending"), "value", "0 / 0", timeout)
        tryCompare(page, "note", "FCW switch answered", timeout)
    }

    // The FCW buttons show the setting the vehicle reports, not the last request.
    function test_fcwCurrentLevel_data() {
        return [
            { tag: "on, level 0", on: 1, level: 0, lit: 1, shown: "on, level 0" },
            { tag: "on, level 2", on: 1, level: 2, lit: 3, shown: "on, level 2" },
            { tag: "off", on: 0, level: 1, lit: 0, shown: "off (level 1)" }
        ]
    }
    function test_fcwCurrentLevel(data) {
        var m = mark()
        compare(vehiclePanel.ebaFcwAnswer(false, 0, true, data.on, true, data.level), "")
        waitEvent("signal", "fcwInfoChanged", "", m)
        waitEvent("signal", "fcwStatusChanged", "", m)
        tryCompare(item(page, "fcwReported"), "value", data.shown, timeout)
        for (var i = 0; i < 4; ++i)
            compare(item(page, "fcw" + i).highlighted, i === data.lit, "button " + i)
    }

    function test_timeoutShown_data() {
        return [
            { tag: "BSD", send: function () { return vehiclePanel.bsdAnswer(4) }, signal: "bsdTimeout",
              note: "BSD: the vehicle did not answer" },
            { tag: "EBA", send: function () { return vehiclePanel.ebaFcwAnswer(true, 4, false, 0, false, 0) },
              signal: "ebaTimeout", note: "EBA: the vehicle did not answer" },
            { tag: "FCW switch", send: function () { return vehiclePanel.ebaFcwAnswer(false, 0, true, 4, false, 0) },
              signal: "fcwStatusTimeout", note: "FCW switch: the vehicle did not answer" },
            { tag: "FCW level", send: function () { return vehiclePanel.ebaFcwAnswer(false, 0, false, 0, true, 4) },
              signal: "fcwInfoTimeout", note: "FCW level: the vehicle did not answer" }
        ]
    }
    function test_timeoutShown(data) {
        var m = mark()
        compare(data.send(), "")
        waitEvent("signal", data.signal, "", m)
        tryCompare(item(page, "assistNote"), "text", data.note, timeout)
        verify(item(page, "assistNote").bad)
    }
}
