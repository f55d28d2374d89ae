import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml"

ScreenTest {
    name: "WifiScreen"
    WifiPage { id: page; anchors.fill: parent }

    function initTestCase() {
        compare(vehiclePanel.addNetwork("Garage", "02:00:00:00:00:01", 2, 3, "right-key-1"), "")
        compare(vehiclePanel.addNetwork("Attic", "02:00:00:00:00:02", 0, 1, ""), "")
    }
    function network(name) { return findChild(page, "network_" + name) }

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
        verify(!network("Garage").connected)
        verify(network("Garage").text.indexOf("authentication 2 (with key)") >= 0, network("Garage").text)
        verify(network("Attic").text.indexOf("authentication 0 (open)") >= 0, network("Attic").text)

        typeText(item(page, "wifiKey"), "right-key-1")
        mouseClick(item(page, "connectButton"))
        waitEvent("signal", "wifiConnectOK", "", m)
        tryCompare(settingCtrl, "currConnState", true, timeout)
        tryCompare(settingCtrl, "currConnSSID", "Garage", timeout)
        // The list is scanned again after the connection: the connected
        // network is marked, the other one is not.
        tryVerify(function () { return network("Garage") !== null && network("Garage").connected }, timeout,
                  "Garage marked as connected")
        verify(network("Garage").text.indexOf("connected") >= 0)
        verify(network("Attic") !== null && !network("Attic").connected)

        mouseClick(item(page, "disconnectButton"))
        waitEvent("signal", "wifiDisConnectOK", "", m)
        tryVerify(function () { return network("Garage") !== null && !network("Garage").connected }, timeout,
                  "the mark goes with the connection")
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
