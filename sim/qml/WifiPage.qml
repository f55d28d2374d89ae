import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "Codes.js" as Codes

SettingsPage {
    id: page
    title: "Wi-Fi"
    readonly property bool available: settingCtrl.wifiListModel !== undefined
    // The station switch as the worker reports it (0 on, 1 off).
    property int radio: 1
    property string note: ""
    property bool noteBad: false
    property string picked: ""
    property string pickedAuth: "0"

    // Reading the switch asks the worker, which answers with wifiSwiChanged.
    property int asked: 0
    function askRadio() { if (settingCtrl.iWifiSwitchState !== undefined) page.asked = settingCtrl.iWifiSwitchState }
    Component.onCompleted: askRadio()
    Connections {
        target: settingCtrl
        ignoreUnknownSignals: true
        function onWifiSwiChanged(iWifiSwi) { page.radio = iWifiSwi }
        // The station went on or off: the worker is asked for the switch value.
        function onWifiSwitchStateChanged() { page.askRadio() }
        function onWifiConnectOK() { page.note = "connected"; page.noteBad = false }
        function onWifiConnectNG() { page.note = "the connection failed"; page.noteBad = true }
        function onWifiConnectNGByErrorKey() { page.note = "refused: wrong key"; page.noteBad = true }
        function onWifiDisConnectOK() { page.note = "disconnected"; page.noteBad = false }
        function onWifiDisConnectNG() { page.note = "could not disconnect"; page.noteBad = true }
    }

    Label { visible: !page.available; text: "The Wi-Fi interface is not in this plug-in." }
    RowLayout {
        enabled: page.available
        Label { text: "Wi-Fi"; Layout.preferredWidth: 210 }
        Switch {
            id: radioSwitch
            objectName: "wifiSwitch"
            checked: page.radio === 0
            onToggled: {
                screenActions.set("iWifiSwitchState", checked ? 0 : 1)
                checked = Qt.binding(function () { return page.radio === 0 })
            }
        }
        Button { objectName: "scanButton"; text: "Scan"; onClicked: screenActions.call("getWifiList") }
        Label { text: (settingCtrl.iWifiTotalCount !== undefined ? settingCtrl.iWifiTotalCount : 0) + " networks" }
        Item { Layout.fillWidth: true }
        Label { objectName: "wifiRadio"; text: "switch " + Codes.radio(page.radio); opacity: 0.7 }
    }
    InfoRow {
        objectName: "connectionInfo"
        label: "Connection"
        value: settingCtrl.currConnState
               ? settingCtrl.currConnSSID + " (" + settingCtrl.currConnBSSID + "), authentication "
                 + Codes.authType(settingCtrl.currConnAuthType) + ", level " + settingCtrl.currConnSignalLevel
               : "not connected"
    }
    ListView {
        id: list
        objectName: "wifiList"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.max(60, Math.min(count, 6) * 36)
        clip: true
        model: page.available ? settingCtrl.wifiListModel : 0
        // Columns: 0 name, 1 authentication, 2 level, 3 state (always "0"),
        // 4 BSSID. The connected network is the row whose name and BSSID
        // are the connection's, as the controller itself matches them.
        delegate: ItemDelegate {
            objectName: "network_" + model.col0
            readonly property bool connected: settingCtrl.currConnState === true
                                              && model.col0 === settingCtrl.currConnSSID
                                              && model.col4 === settingCtrl.currConnBSSID
            width: list.width
            height: 36
            font.bold: connected
            text: (connected ? "✔ " : "") + model.col0 + "   authentication " + Codes.authType(model.col1)
                  + "   level " + model.col2 + "   " + model.col4 + (connected ? "   connected" : "")
            highlighted: page.picked === model.col0
            onClicked: { page.picked = model.col0; page.pickedAuth = model.col1 }
        }
    }
    RowLayout {
        enabled: page.available && page.picked !== ""
        Label { text: "Key for " + (page.picked || "…"); Layout.preferredWidth: 210; elide: Text.ElideRight }
        TextField { id: key; objectName: "wifiKey"; echoMode: TextInput.Password; placeholderText: "key"; Layout.fillWidth: true }
        Button {
            objectName: "connectButton"; text: "Connect"
            onClicked: {
                screenActions.call("setConnWifiInfo", [page.picked, page.pickedAuth])
                screenActions.call("reqConnWifi", [key.text])
                key.text = ""
                page.note = "connecting to " + page.picked + "…"; page.noteBad = false
            }
        }
        Button { objectName: "disconnectButton"; text: "Disconnect"; onClicked: screenActions.call("requestDisConnectWifi") }
    }
    SectionLabel { text: "Add a network by hand" }
    RowLayout {
        enabled: page.available
        TextField { id: handSsid; objectName: "handSsid"; placeholderText: "name"; Layout.fillWidth: true }
        TextField { id: handKey; objectName: "handKey"; placeholderText: "key"; echoMode: TextInput.Password; Layout.fillWidth: true }
        ComboBox {
            id: handAuth; objectName: "handAuth"; implicitWidth: 150
            model: [0, 1, 2, 3, 4].map(function (t) { return Codes.authType(t) })
        }
        Button {
            objectName: "handAddButton"; text: "Join"
            onClicked: {
                screenActions.set("handSetSSID", handSsid.text)
                screenActions.set("handSetPasswd", handKey.text)
                handKey.text = ""
                // "0" sends the request at once; other types are sent here.
                screenActions.set("handSetAuthType", String(handAuth.currentIndex))
                if (handAuth.currentIndex !== 0) screenActions.call("requestHandSet")
                page.note = "joining " + handSsid.text + "…"; page.noteBad = false
            }
        }
    }
    SectionLabel { text: "Power handling" }
    SettingSwitch { label: "Disconnected for the sleep"; prop: "iDisconnectwififlag"; onValue: true; offValue: false }
    SettingSwitch { label: "Switch to restore"; prop: "iwifiswitchflag"; onValue: true; offValue: false }
    NoteLabel { objectName: "wifiNote"; text: page.note; bad: page.noteBad }
}
