import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "Codes.js" as Codes

SettingsPage {
    id: page
    title: "Hotspot"
    readonly property bool available: settingCtrl.wifiAPListModel !== undefined
    property int radio: 1
    property string note: ""
    property bool noteBad: false
    property bool refused: false // since the last request
    function request() { note = "…"; noteBad = false; refused = false }
    // The name as the network manager reports it: reading sWifiAPSSID only
    // asks for it (its getter answers a fixed text); the name itself comes
    // with sSIDChanged.
    property string apName: ""
    function askName() {
        if (settingCtrl.sWifiAPSSID !== undefined)
            page.asked = settingCtrl.sWifiAPSSID
    }
    property string asked: ""

    Component.onCompleted: {
        if (settingCtrl.iWifiAPSwitchState !== undefined) radio = settingCtrl.iWifiAPSwitchState
        if (typeof settingCtrl.getWifiAPList === "function") { settingCtrl.getWifiAPList(); settingCtrl.getWhiteList() }
        askName()
    }
    Connections {
        target: settingCtrl
        ignoreUnknownSignals: true
        function onApSwiChanged(iAPSwitch) { page.radio = iAPSwitch }
        function onSSIDChanged(sAPSSID) { page.apName = sAPSSID }
        function onWifiAPSSIDChanged() { page.askName() }
        function onWifiAPSwitchStateChanged() { page.radio = settingCtrl.iWifiAPSwitchState }
        function onWifiAPSSIDSetFailed() { page.refused = true; page.note = "refused: the network manager did not take the name"; page.noteBad = true }
        function onWifiAPPasswdSetFailed() { page.refused = true; page.note = "refused: the network manager did not take the password"; page.noteBad = true }
        function onWifiApSSIDorPasswdSuccess() { if (!page.refused) { page.note = "taken"; page.noteBad = false } }
    }

    Label { visible: !page.available; text: "The hotspot interface is not in this plug-in." }
    RowLayout {
        enabled: page.available
        Label { text: "Hotspot"; Layout.preferredWidth: 210 }
        Switch {
            objectName: "apSwitch"
            checked: page.radio === 0
            onToggled: {
                screenActions.set("iWifiAPSwitchState", checked ? 0 : 1)
                checked = Qt.binding(function () { return page.radio === 0 })
            }
        }
        Label { text: "switch " + Codes.radio(page.radio); opacity: 0.7 }
    }
    InfoRow { objectName: "apName"; label: "Name"; value: page.apName !== "" ? page.apName : "(not read yet)" }
    RowLayout {
        enabled: page.available
        TextField { id: ssid; objectName: "apSsidField"; placeholderText: "new name (1 to 32 bytes)"; Layout.fillWidth: true }
        Button {
            objectName: "apSsidButton"; text: "Rename"
            onClicked: { page.request(); screenActions.set("sWifiAPSSID", ssid.text) }
        }
    }
    RowLayout {
        enabled: page.available
        TextField { id: pw; objectName: "apPasswdField"; placeholderText: "new password (8 to 63 bytes)"; echoMode: TextInput.Password; Layout.fillWidth: true }
        Button {
            objectName: "apPasswdButton"; text: "Set password"
            onClicked: { page.request(); screenActions.set("sWifiAPPasswd", pw.text); pw.text = "" }
        }
    }
    SectionLabel { text: "Clients (" + (settingCtrl.iWifiAPConnCount !== undefined ? settingCtrl.iWifiAPConnCount : 0) + ")" }
    ListView {
        id: clients
        objectName: "clientList"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.max(30, Math.min(count, 5) * 30)
        model: page.available ? settingCtrl.wifiAPListModel : 0
        delegate: Label { text: model.display; height: 30; verticalAlignment: Text.AlignVCenter }
    }
    SectionLabel { text: "White list (" + (settingCtrl.iWhiteListTotalCount !== undefined ? settingCtrl.iWhiteListTotalCount : 0) + ")" }
    SettingSwitch { label: "Only listed devices"; prop: "iWhiteListSwiState" }
    ListView {
        id: white
        objectName: "whiteList"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.max(30, Math.min(count, 5) * 30)
        model: page.available ? settingCtrl.whiteListModel : 0
        delegate: RowLayout {
            width: white.width
            Label { text: model.display; Layout.fillWidth: true }
            Button { text: "remove"; onClicked: screenActions.call("changeWhiteList", [model.display, 1]) }
        }
    }
    RowLayout {
        enabled: page.available
        TextField { id: mac; objectName: "whiteMac"; placeholderText: "MAC address"; Layout.fillWidth: true }
        Button { objectName: "whiteAdd"; text: "Add"; onClicked: { screenActions.call("changeWhiteList", [mac.text, 0]); screenActions.call("getWhiteList") } }
    }
    NoteLabel { objectName: "hotspotNote"; text: page.note; bad: page.noteBad }
}
