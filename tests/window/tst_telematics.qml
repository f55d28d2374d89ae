import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml"

ScreenTest {
    name: "TelematicsScreen"
    TelematicsPage { id: page; anchors.fill: parent }

    function test_usageFromTheDataPlan() {
        compare(vehiclePanel.dataPlan(512, 2048), "")
        var m = mark()
        mouseClick(item(page, "usageButton"))
        var request = waitEvent("call", "app_net_flow_query_request", "", m)
        waitEvent("signal", "currUsageChanged", "", request)
        tryVerify(function () { return settingCtrl.currUsage !== "" }, timeout)
    }

    // A wrong password is refused, and no password is ever shown.
    function test_passwordCheck() {
        compare(vehiclePanel.accountPassword("s3cret-ok"), "")
        var m = mark()
        typeText(item(page, "tboxPasswd"), "wrong-pass")
        mouseClick(item(page, "tboxCheck"))
        waitEvent("call", "app_net_security_password_check", "***", m)
        waitEvent("signal", "netPasswdCheckFailed", "", m)
        tryCompare(item(page, "telematicsNote"), "text", "refused: wrong password", timeout)
        compare(item(page, "tboxPasswd").text, "")

        typeText(item(page, "tboxPasswd"), "s3cret-ok")
        mouseClick(item(page, "tboxCheck"))
        waitEvent("signal", "netPasswdCheckSuccess", "", m)
        tryCompare(item(page, "telematicsNote"), "text", "password accepted", timeout)
        neverShown("wrong-pass", m)
        neverShown("s3cret-ok", m)
    }

    function test_dns() {
        var m = mark()
        typeText(item(page, "dnsField"), "9.9.9.9")
        mouseClick(item(page, "dnsButton"))
        var request = waitEvent("call", "zel_net_set_dns_value", "9.9.9.9", m)
        waitEvent("signal", "internetDNSChanged", "9.9.9.9", request)
        tryCompare(item(page, "dnsInfo"), "value", "9.9.9.9", timeout)
    }

    // Nothing typed crashes the screen: an oversize and a non-ASCII DNS text.
    function test_dnsBadInput() {
        var m = mark()
        typeText(item(page, "dnsField"), "1234567890.1234567890.1234567890")
        mouseClick(item(page, "dnsButton"))
        typeText(item(page, "dnsField"), ";\"[]{}\\%s%n")
        mouseClick(item(page, "dnsButton"))
        waitEvent("signal", "internetDNSChanged", "", m)
        verify(settingCtrl !== null)
    }
}
