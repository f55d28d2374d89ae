import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml"

ScreenTest {
    name: "HotspotScreen"
    HotspotPage { id: page; anchors.fill: parent }

    // The name shown is the one the network manager reports (sSIDChanged),
    // never the getter's fixed text; a name longer than an SSID is sent cut
    // and shown in full.
    function test_nameShown() {
        tryCompare(item(page, "apName"), "value", vehiclePanel.wifiState().apSsid, timeout)
        var names = ["Spot 7", "A hotspot name of forty bytes in length"]
        for (var i = 0; i < names.length; ++i) {
            var m = mark()
            typeText(item(page, "apSsidField"), names[i])
            mouseClick(item(page, "apSsidButton"))
            waitEvent("signal", "wifiAPSSIDChanged", "", m)
            waitEvent("signal", "sSIDChanged", names[i], m)
            tryCompare(item(page, "apName"), "value", names[i], timeout)
        }
        compare(vehiclePanel.wifiState().apSsid, names[1].substring(0, 32))
        verify(item(page, "apName").value !== "SSID")
    }

    function test_renameAndRefusal() {
        var m = mark()
        typeText(item(page, "apSsidField"), "CarSpot")
        mouseClick(item(page, "apSsidButton"))
        waitEvent("call", "zel_net_ap_set_ssid", "CarSpot", m)
        tryCompare(item(page, "hotspotNote"), "text", "taken", timeout)

        // A password of 3 bytes is refused by the network manager.
        m = mark()
        typeText(item(page, "apPasswdField"), "abc")
        mouseClick(item(page, "apPasswdButton"))
        waitEvent("call", "zel_net_ap_set_passwd", "***", m)
        tryCompare(item(page, "hotspotNote"), "text",
                   "refused: the network manager did not take the password", timeout)
        neverShown("\"abc\"", m)
    }

    function test_clientJoins() {
        mouseClick(item(page, "apSwitch"))
        tryCompare(item(page, "apSwitch"), "checked", true, timeout)
        compare(vehiclePanel.addHotspotClient("0a:00:00:00:00:07", "phone"), "")
        tryCompare(settingCtrl, "iWifiAPConnCount", 1, timeout)
        tryCompare(item(page, "clientList"), "count", 1, timeout)
    }
}
