import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml"

ScreenTest {
    name: "SystemScreen"
    SystemPage { id: page; anchors.fill: parent }

    // Before anything is set, the simulated head unit answers like one.
    function test_answersOfAHeadUnit() {
        tryCompare(item(page, "softwareVersion"), "value", "SIM-1.4.2", timeout)
        compare(page.productId, "SIMHU0000000001")
        compare(item(page, "socTemperature").value, "45.0")
        compare(item(page, "mduTemperature").value, "38.5")
        // The panel changes a temperature without a high-temperature report.
        var m = mark()
        compare(vehiclePanel.socTemperature(52), "")
        mouseClick(item(page, "readTemperatures"))
        waitEvent("call", "app_diag_get_soc_temperature", "", m)
        tryCompare(item(page, "socTemperature"), "value", "52.0", timeout)
        compare(eventLog.find("inject", "63", "", m), -1)
    }

    function test_versionsFromTheService() {
        compare(vehiclePanel.systemInfo("SW1.2.3", "HW4", "PID0001", 12), "")
        var m = mark()
        mouseClick(item(page, "refreshInfo"))
        waitEvent("call", "app_common_get_software_version", "", m)
        tryCompare(item(page, "softwareVersion"), "value", "SW1.2.3", timeout)
    }

    // A refused reset shows as a failure on the screen.
    function test_factoryResetFails() {
        compare(vehiclePanel.refuseFactoryReset(true), "")
        var m = mark()
        mouseClick(item(page, "factoryReset"))
        var request = waitEvent("call", "app_common_req_restore_factory_settings", "", m)
        waitEvent("signal", "resetFactoryFailed", "", request)
        tryCompare(item(page, "systemNote"), "text", "the factory reset failed", timeout)
        compare(vehiclePanel.refuseFactoryReset(false), "")
    }

    // The temperatures are read from the platform when the screen asks.
    function test_temperaturesRead() {
        compare(vehiclePanel.displayTemperature(61.5), "")
        compare(vehiclePanel.socHighTemperature(104.5), "")
        var m = mark()
        mouseClick(item(page, "readTemperatures"))
        waitEvent("call", "app_diag_get_soc_temperature", "", m)
        waitEvent("call", "app_common_get_mdu_temperature", "", m)
        tryCompare(item(page, "socTemperature"), "value", "104.5", timeout)
        tryCompare(item(page, "mduTemperature"), "value", "61.5", timeout)
    }
}
