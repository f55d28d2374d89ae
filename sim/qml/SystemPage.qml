import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

SettingsPage {
    id: page
    title: "System"
    property string software: ""
    property string hardware: ""
    property string productId: ""
    property int battery: 0
    // The temperature signals are not emitted: the screen reads again.
    property real socTemperature: 0
    property real mduTemperature: 0
    property int pSleepFlag: 0
    property string note: ""
    property bool noteBad: false
    function refresh() {
        if (typeof settingCtrl.getSoftwareVersion !== "function") return
        // The service's fixed buffers may carry zero padding.
        software = settingCtrl.getSoftwareVersion().replace(/\0+$/, "")
        hardware = settingCtrl.getHardwareVersion().replace(/\0+$/, "")
        productId = settingCtrl.getKorvanProductID().replace(/\0+$/, "")
        battery = settingCtrl.getBatteryvalue()
        readTemperatures()
        pSleepFlag = settingCtrl.getpSleepFlag()
    }
    function readTemperatures() {
        socTemperature = settingCtrl.getSOCTemperature()
        mduTemperature = settingCtrl.getMDUTemperature()
    }
    Component.onCompleted: refresh()
    Connections {
        target: settingCtrl
        ignoreUnknownSignals: true
        function onResetFactoryFailed() { page.note = "the factory reset failed"; page.noteBad = true }
        function onMcuHighTmpChange(state) { page.note = "high temperature: " + state; page.noteBad = true; page.readTemperatures() }
        function onSocTemperatureChanged() { page.readTemperatures() }
        function onMduTemperatureChanged() { page.readTemperatures() }
    }

    SectionLabel { text: "Versions" }
    InfoRow { objectName: "softwareVersion"; label: "Software"; value: page.software }
    InfoRow { label: "Hardware"; value: page.hardware }
    InfoRow { label: "Product identifier"; value: page.productId }
    InfoRow { label: "Battery"; value: page.battery }
    Button { objectName: "refreshInfo"; text: "Read again"; onClicked: page.refresh() }
    SectionLabel { text: "Temperatures" }
    InfoRow { objectName: "socTemperature"; label: "SOC (°C)"; value: page.socTemperature.toFixed(1) }
    InfoRow { objectName: "mduTemperature"; label: "Display (°C)"; value: page.mduTemperature.toFixed(1) }
    Button { objectName: "readTemperatures"; text: "Read the temperatures"; onClicked: page.readTemperatures() }
    SectionLabel { text: "Flags" }
    SettingSwitch { label: "Vehicle reset flag"; prop: "iVehicleResetFlag" }
    SettingSpin { label: "Language"; prop: "iLanguageFlag"; to: 9 }
    InfoRow { objectName: "pSleepFlag"; label: "Pseudo-sleep flag"; value: page.pSleepFlag }
    SectionLabel { text: "Factory reset" }
    Button {
        objectName: "factoryReset"
        text: "Restore factory settings"
        onClicked: { page.note = "reset requested…"; page.noteBad = false; screenActions.call("requestMHURecovery") }
    }
    NoteLabel { objectName: "systemNote"; text: page.note; bad: page.noteBad }
}
