import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

SettingsPage {
    id: page
    title: "Telematics"
    property string note: ""
    property bool noteBad: false
    property string dns: ""

    Connections {
        target: settingCtrl
        ignoreUnknownSignals: true
        function onNetPasswdCheckSuccess() { page.note = "password accepted"; page.noteBad = false }
        function onNetPasswdCheckFailed() { page.note = "refused: wrong password"; page.noteBad = true }
        function onNetPasswdCheckNetFailed() { page.note = "refused: no network"; page.noteBad = true }
        function onNetServerAccessError() { page.note = "refused: the server cannot be reached"; page.noteBad = true }
        function onInternetDNSChanged(qInternetDNS) { page.dns = qInternetDNS }
    }

    SectionLabel { text: "Data usage" }
    InfoRow { label: "Used"; prop: "currUsage" }
    InfoRow { label: "Plan"; prop: "totalUsage" }
    Button { objectName: "usageButton"; text: "Ask the T-Box"; onClicked: screenActions.call("getInternetUsage") }
    RowLayout {
        Label { text: "Warning at"; Layout.preferredWidth: 210 }
        TextField { id: warn; objectName: "warningField"; text: settingCtrl.warningUsage !== undefined ? settingCtrl.warningUsage : ""; Layout.fillWidth: true }
        Button { objectName: "warningButton"; text: "Set"; onClicked: screenActions.set("warningUsage", warn.text) }
    }
    RowLayout {
        Label { text: "Disconnect at"; Layout.preferredWidth: 210 }
        TextField { id: disc; objectName: "disconnField"; text: settingCtrl.disConnUsage !== undefined ? settingCtrl.disConnUsage : ""; Layout.fillWidth: true }
        Button { objectName: "disconnButton"; text: "Set"; onClicked: screenActions.set("disConnUsage", disc.text) }
    }
    SettingSwitch { label: "Disconnect at the limit"; prop: "disConnUsageSwitch" }
    SettingSwitch { label: "Mobile data"; prop: "mobileDataSwitch" }
    SectionLabel { text: "T-Box" }
    SettingSwitch { label: "Send to car"; prop: "iReceive" }
    SettingSwitch { label: "Transfer"; prop: "iTransfer" }
    SettingSwitch { label: "Messages"; prop: "iSms" }
    InfoRow { label: "Emergency contact"; prop: "emergencyInfo" }
    RowLayout {
        Label { text: "Security password"; Layout.preferredWidth: 210 }
        TextField { id: pw; objectName: "tboxPasswd"; echoMode: TextInput.Password; Layout.fillWidth: true }
        Button {
            objectName: "tboxCheck"; text: "Check"
            onClicked: { page.note = "checking…"; page.noteBad = false; screenActions.set("sTboxSMSPasswd", pw.text); pw.text = "" }
        }
    }
    SectionLabel { text: "DNS" }
    SettingSwitch { label: "Own DNS"; prop: "internetDNSSwitch" }
    RowLayout {
        TextField { id: dnsField; objectName: "dnsField"; placeholderText: "e.g. 8.8.8.8"; Layout.fillWidth: true }
        Button {
            objectName: "dnsButton"; text: "Set"
            onClicked: { screenActions.call("setInternetDNS", [dnsField.text]); screenActions.call("getInternetDNS") }
        }
        Button { objectName: "dnsRead"; text: "Read"; onClicked: screenActions.call("getInternetDNS") }
    }
    InfoRow { objectName: "dnsInfo"; label: "Network manager's DNS"; value: page.dns }
    NoteLabel { objectName: "telematicsNote"; text: page.note; bad: page.noteBad }
}
