import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml"

ScreenTest {
    name: "VehicleScreen"
    VehiclePage { id: page; anchors.fill: parent }

    function test_easyEntryRoundTrip() {
        var sw = item(page, "iEasyentrySwitch")
        var before = settingCtrl.iEasyentry
        var m = mark()
        mouseClick(sw)
        var request = waitEvent("call", "app_common_set_easy_entry_car_setting", "[" + (before === 1 ? 0 : 1) + "]", m)
        waitEvent("signal", "easyentryChanged", "", request)
        tryCompare(settingCtrl, "iEasyentry", before === 1 ? 0 : 1, timeout)
        tryCompare(sw, "checked", before !== 1, timeout)
    }

    function test_lockReportFromThePanel() {
        var m = mark()
        compare(vehiclePanel.lockReport(1, 1, 1, 0, 1), "")
        waitEvent("signal", "doorChanged", "", m)
        tryCompare(item(page, "iAutoUnlockSwitch"), "checked", true, timeout)
    }

    function test_welcomeLightSpin() {
        var spin = item(page, "iWelcomeLightSpin")
        var before = settingCtrl.iWelcomeLight
        var m = mark()
        mouseClick(spin.up.indicator)
        var request = waitEvent("call", "app_common_set_welcome_light", "[" + (before + 1) + "]", m)
        waitEvent("signal", "welcomeLightChanged", "", request)
        tryCompare(settingCtrl, "iWelcomeLight", before + 1, timeout)
    }
}
