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
}
