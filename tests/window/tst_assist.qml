import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml"

ScreenTest {
    name: "AssistScreen"
    AssistPage { id: page; anchors.fill: parent }

    // The setting the screen may change: 0 EBA, 1 BSD, 2 FCW.
    function assistancePage(value) {
        var spin = item(page, "iAssistanceSpin")
        for (var i = 0; i < 12 && spin.value !== value; ++i)
            mouseClick(spin.value < value ? spin.up.indicator : spin.down.indicator)
        tryCompare(settingCtrl, "iAssistance", value, timeout)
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
        tryCompare(item(page, "icurrBsdInfo"), "text", String(wanted), timeout)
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
