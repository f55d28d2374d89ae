import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml"

ScreenTest {
    name: "DateTimeScreen"
    DateTimePage { id: page; anchors.fill: parent }

    // The pickers show the controller's list models.
    function test_pickersFromTheModels() {
        var year = item(page, "yearListModelTumbler")
        verify(year.count > 0)
        compare(year.count, settingCtrl.yearListModel.rowCount())
        compare(item(page, "minuteListModelTumbler").count, 60)
        compare(item(page, "hour24ListModelTumbler").count, 24)
    }

    function test_setTheClock() {
        if (settingCtrl.iGpsCaliration === 1) {
            mouseClick(item(page, "iGpsCalirationSwitch"))
            tryCompare(settingCtrl, "iGpsCaliration", 0, timeout)
        }
        verify(item(page, "setTimeButton").enabled)
        item(page, "monthListModelTumbler").currentIndex = 2
        item(page, "hour24ListModelTumbler").currentIndex = 9
        var m = mark()
        mouseClick(item(page, "setTimeButton"))
        var request = waitEvent("call", "app_common_set_time", "", m)
        waitEvent("signal", "timeChanged", "", request)
        tryCompare(item(page, "timeNote"), "text", "the head unit's clock moved", timeout)
    }

    // 1 is the 12-hour clock, as the status-bar text shows it; each mode is
    // labelled with its meaning, in the choice and beside the number.
    function test_hourMode_data() {
        return [
            { tag: "12-hour", mode: 1, text: "12-hour", status: "03:05" },
            { tag: "24-hour", mode: 0, text: "24-hour", status: "15:05" }
        ]
    }
    function test_hourMode(data) {
        settingCtrl.iHour = 15
        settingCtrl.iMinute = 5
        var combo = item(page, "iHourModeCombo")
        var m = mark()
        combo.currentIndex = combo.find(data.text)
        combo.activated(combo.currentIndex)
        waitEvent("signal", "hourModeChanged", "", m)
        waitEvent("call", "app_common_set_time_form", "[" + data.mode + "]", m)
        tryCompare(settingCtrl, "iHourMode", data.mode, timeout)
        compare(combo.displayText, data.text)
        tryCompare(item(page, "iHourModeValue"), "text", data.mode + " (" + data.text + ")", timeout)
        page.refreshStatus()
        compare(item(page, "statusBarTime").value, data.status)
    }

    function test_navigationTimeFromThePanel() {
        var m = mark()
        compare(vehiclePanel.navigationTime(2024, 6, 15, 4, 30, 0, true), "")
        tryVerify(function () { return eventLog.find("signal", "gpsTimeDateChanged", "", m) >= 0
                                      || eventLog.find("signal", "gpsyeartime", "", m) >= 0 }, timeout)
    }
}
