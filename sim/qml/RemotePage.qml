import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "Codes.js" as Codes

SettingsPage {
    id: page
    title: "Remote control permissions"
    // Label, property, position in the vehicle's permission record.
    property var items: [
        ["Light and horn", "iRemoteLight", 3], ["Engine", "iRemoteEngines", 4], ["Air conditioning", "iRemoteAir", 5],
        ["Seat", "iRemoteSeat", 6], ["Engine lock", "iRemoteEnginelock", 7], ["Door", "iRemoteDoor", 8],
        ["Window", "iRemoteWindow", 12], ["Sunroof", "iRemoteSunRoof", 13],
        ["Fault", "iFault", 0], ["Vehicle", "iVehicle", 1]]

    Button {
        objectName: "remoteRefresh"
        text: "Ask the vehicle"
        onClicked: if (typeof settingCtrl.getRemote === "function") screenActions.call("getRemote")
    }
    Label { text: "This screen sends 1 to allow and 0 to forbid; the vehicle's report is shown."; opacity: 0.7 }
    Repeater {
        model: page.items
        RowLayout {
            Layout.fillWidth: true
            Label { text: modelData[0]; Layout.preferredWidth: 210 }
            Label {
                objectName: modelData[1] + "Info"
                text: settingCtrl[modelData[1]] === undefined ? "n/a" : Codes.remote(settingCtrl[modelData[1]])
                Layout.preferredWidth: 130
            }
            Button {
                objectName: modelData[1] + "Allow"
                text: "allow"
                onClicked: screenActions.call("setRemote", [modelData[2], 1])
            }
            Button {
                objectName: modelData[1] + "Deny"
                text: "deny"
                onClicked: screenActions.call("setRemote", [modelData[2], 0])
            }
        }
    }
}
