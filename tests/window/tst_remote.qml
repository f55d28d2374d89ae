import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml"

ScreenTest {
    name: "RemoteScreen"
    RemotePage { id: page; anchors.fill: parent }

    function test_askTheVehicle() {
        var m = mark()
        mouseClick(item(page, "remoteRefresh"))
        waitEvent("call", "app_common_get_remote_setting_sts", "", m)
    }

    // Allow and deny reach the vehicle with the item's position; its
    // confirmation (event 40) changes what the screen shows.
    function test_permissionRoundTrip_data() {
        return [
            { tag: "door", prop: "iRemoteDoor", position: 8 },
            { tag: "window", prop: "iRemoteWindow", position: 12 },
            { tag: "light and horn", prop: "iRemoteLight", position: 3 },
            { tag: "sunroof", prop: "iRemoteSunRoof", position: 13 }
        ]
    }
    function test_permissionRoundTrip(data) {
        var states = [1, 0]
        for (var i = 0; i < states.length; ++i) {
            var m = mark()
            mouseClick(item(page, data.prop + (states[i] === 1 ? "Allow" : "Deny")))
            waitEvent("call", "app_common_set_remote_setting", "[" + data.position + "," + states[i] + "]", m)
            tryCompare(item(page, data.prop + "Info"), "text",
                       states[i] === 1 ? "1 (allowed)" : "0 (not allowed)", timeout)
        }
    }

    // The vehicle changes a permission on its side: the screen shows it.
    // The state given is one the item does not have yet (-1: the other of 0 and 1).
    function test_vehicleReport_data() {
        return [
            { tag: "door", position: 8, state: -1, props: ["iRemoteDoor"] },
            { tag: "light and horn", position: 3, state: -1, props: ["iRemoteLight", "iRemoteHorn"] },
            { tag: "door again", position: 8, state: -1, props: ["iRemoteDoor"] },
            { tag: "an unknown state", position: 13, state: 200, props: ["iRemoteSunRoof"] }
        ]
    }
    function test_vehicleReport(data) {
        var state = data.state >= 0 ? data.state : (settingCtrl[data.props[0]] === 1 ? 0 : 1)
        var text = state === 1 ? "1 (allowed)" : state === 0 ? "0 (not allowed)" : String(state)
        var m = mark()
        compare(vehiclePanel.remotePermission(data.position, state), "")
        waitEvent("panel", "remote permission", "[" + data.position + "," + state + "]", m)
        waitEvent("inject", "40", "", m)
        waitEvent("signal", "remoteSunRoofChanged", "", m) // the last of the eleven
        for (var i = 0; i < data.props.length; ++i)
            tryCompare(settingCtrl, data.props[i], state, timeout)
        tryCompare(item(page, data.props[0] + "Info"), "text", text, timeout)
    }

    function test_vehicleReportOutOfRange() {
        verify(vehiclePanel.remotePermission(14, 1) !== "")
        verify(vehiclePanel.remotePermission(-1, 1) !== "")
    }
}
