import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml"

ScreenTest {
    name: "HomeScreen"
    HomePage { id: page; anchors.fill: parent }

    function test_blankScreen() {
        var m = mark()
        mouseClick(item(page, "blankOn"))
        waitEvent("signal", "showBlankScreen", "", m)
        tryCompare(item(page, "blankState"), "value", 0, timeout)
        mouseClick(item(page, "blankOff"))
        waitEvent("signal", "hideBlankScreen", "", m)
        tryCompare(item(page, "blankState"), "value", 1, timeout)
    }

    function test_quickLink() {
        var m = mark()
        mouseClick(item(page, "hideQuickLink"))
        waitEvent("signal", "hideQuickLink", "", m)
        tryCompare(item(page, "quickLinkState"), "value", settingCtrl.getQuickLinkShowState(), timeout)
    }

    // A favourite's name typed on the screen is stored and read back.
    function test_favouriteName() {
        var field = item(page, "poi2")
        typeText(field, "Work, 2nd floor")
        keyClick(Qt.Key_Return)
        compare(settingCtrl.getNaviPOI(2), "Work, 2nd floor")
        var m = mark()
        mouseClick(item(page, "poiSave"))
        waitEvent("signal", "naviPOINameChangeOK", "", m)
    }
}
