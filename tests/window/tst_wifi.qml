import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml"

ScreenTest {
    name: "WifiScreen"
    WifiPage { id: page; anchors.fill: parent }

    function initTestCase() {
        compare(vehiclePanel.addNetwork("Garage", "02:00:00:00:00:01", 2, 3, "right-key-1"), "")
    }

    function scanAndPick() {
        mouseClick(item(page, "scanButton"))
        tryVerify(function () { return findChild(page, "network_Garage") !== null }, timeout, "Garage listed")
        mouseClick(item(page, "network_Garage"))
    }

    // A wrong key is refused; the right one connects; neither is shown.
    function test_connectWithAKey() {
        var m = mark()
        scanAndPick()
        typeText(item(page, "wifiKey"), "wrong-key-9")
        mouseClick(item(page, "connectButton"))
        waitEvent("call", "zel_wpa_wifi_connect", "***", m)
        waitEvent("signal", "wifiConnectNGByErrorKey", "", m)
        tryCompare(item(page, "wifiNote"), "text", "refused: wrong key", timeout)

        typeText(item(page, "wifiKey"), "right-key-1")
        mouseClick(item(page, "connectButton"))
        waitEvent("signal", "wifiConnectOK", "", m)
        tryCompare(settingCtrl, "currConnState", true, timeout)
        tryCompare(settingCtrl, "currConnSSID", "Garage", timeout)
        neverShown("wrong-key-9", m)
        neverShown("right-key-1", m)
    }

    // The power-handling flags the screens keep: switched here, kept by the
    // controller (the restore switch is stored).
    function test_powerFlags_data() {
        return [
            { tag: "disconnected for the sleep", prop: "iDisconnectwififlag", signal: "DisconnectwififlagChanged" },
            { tag: "switch to restore", prop: "iwifiswitchflag", signal: "WifiswitchflagChanged" }
        ]
    }
    function test_powerFlags(data) {
        var sw = item(page, data.prop + "Switch")
        var before = settingCtrl[data.prop]
        compare(sw.checked, before)
        for (var i = 0; i < 2; ++i) {
            var m = mark()
            mouseClick(sw)
            waitEvent("signal", data.signal, "", m)
            tryCompare(settingCtrl, data.prop, i === 0 ? !before : before, timeout)
            tryCompare(item(page, data.prop + "Value"), "text", String(settingCtrl[data.prop]), timeout)
        }
    }
}
