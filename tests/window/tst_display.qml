import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml"

ScreenTest {
    name: "DisplayScreen"
    DisplayPage { id: page; anchors.fill: parent }

    function test_brightnessRoundTrip() {
        var m = mark()
        slideTo(item(page, "iBrightnessSlider"), 10)
        var request = waitEvent("call", "app_common_set_dimming_setting", "", m)
        waitEvent("signal", "brightnessChanged", "", request)
        tryCompare(item(page, "iBrightnessValue"), "text", "10", timeout)
    }

    // The vehicle's position lights switch the screen to the night values.
    function test_positionLightFromThePanel() {
        var m = mark()
        vehiclePanel.positionLight = 1
        waitEvent("signal", "dayNightStatusChanged", "", m)
        tryCompare(settingCtrl, "iDayNightStatus", 1, timeout)
        vehiclePanel.positionLight = 0
        tryCompare(settingCtrl, "iDayNightStatus", 0, timeout)
    }

    function test_hudAngle() {
        var before = settingCtrl.iHUDangle
        var m = mark()
        mouseClick(item(page, "hudUp"))
        var request = waitEvent("call", "app_common_hud_angle_setting", "", m)
        waitEvent("signal", "hUDangleChanged", "", request)
        tryCompare(settingCtrl, "iHUDangle", before + 1, timeout)
    }
}
