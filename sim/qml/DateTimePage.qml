import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "Codes.js" as Codes

SettingsPage {
    id: page
    title: "Date and time"
    property string statusText: ""
    property string note: ""

    function refreshStatus() {
        if (typeof settingCtrl.homestatebartimechangeset === "function")
            statusText = settingCtrl.homestatebartimechangeset()
    }
    Timer { interval: 1000; running: true; repeat: true; triggeredOnStart: true; onTriggered: page.refreshStatus() }
    Connections {
        target: settingCtrl
        ignoreUnknownSignals: true
        function onTimeChanged() { page.refreshStatus(); page.note = "the head unit's clock moved" }
        function onHourModeChanged() { page.refreshStatus() }
        function onIpcDateTimeError() { page.note = "the cluster's time was refused" }
        function onGpsTimeDateChanged(year, month, day, hour, min, second, result) {
            page.note = "navigation time " + year + "-" + month + "-" + day + " " + hour + ":" + min + " (" + result + ")"
        }
    }

    InfoRow { objectName: "statusBarTime"; label: "Status bar"; value: page.statusText }
    InfoRow { label: "Controller date"; value: settingCtrl.iYear + "-" + settingCtrl.iMonth + "-" + settingCtrl.iDay + " " + settingCtrl.iHour + ":" + settingCtrl.iMinute }

    SectionLabel { text: "Set the clock" }
    RowLayout {
        spacing: 2
        Repeater {
            id: pickers
            // The six picker models of the controller; column 0 is "display".
            model: [["yearListModel", "year"], ["monthListModel", "month"], ["dayListModel", "day"],
                    ["hour24ListModel", "hour"], ["minuteListModel", "minute"]]
            ColumnLayout {
                property alias tumbler: tumbler
                Label { text: modelData[1]; Layout.alignment: Qt.AlignHCenter }
                Tumbler {
                    id: tumbler
                    objectName: modelData[0] + "Tumbler"
                    model: settingCtrl[modelData[0]] !== undefined ? settingCtrl[modelData[0]] : 0
                    visibleItemCount: 3
                    implicitHeight: 110
                    implicitWidth: 64
                    delegate: Label {
                        text: model.display
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        opacity: 1.0 - Math.abs(Tumbler.displacement) / 2
                    }
                }
            }
        }
        Button {
            objectName: "setTimeButton"
            text: "Set"
            enabled: settingCtrl.iGpsCaliration !== 1
            function picked(i) {
                var t = pickers.itemAt(i).tumbler
                var m = settingCtrl[pickers.model[i][0]]
                return parseInt(m.text(t.currentIndex, 0), 10)
            }
            onClicked: screenActions.call("setCurrentTime", [picked(0), picked(1), picked(2), picked(3), picked(4)])
        }
    }
    Label {
        visible: settingCtrl.iGpsCaliration === 1
        text: "The clock follows navigation: switch \"Time from navigation\" off to set it by hand."
    }
    InfoRow {
        label: "12-hour texts of the hour list"
        value: settingCtrl.hour24ListModel ? settingCtrl.hour24ListModel.text(0, 1) + " … " + settingCtrl.hour24ListModel.text(13, 1) : ""
    }
    SettingCombo {
        label: "Clock format"; prop: "iHourMode"; describe: Codes.hourMode
        texts: ["24-hour", "12-hour"]; values: [0, 1]
    }
    SettingCombo { label: "AM / PM"; prop: "iAM_PM"; describe: Codes.amPm; texts: ["AM", "PM"]; values: [0, 1] }
    SettingSwitch { label: "Time from navigation (GPS)"; prop: "iGpsCaliration"; describe: Codes.onOff }
    RowLayout {
        Label { text: "Time zone shift"; Layout.preferredWidth: 210 }
        SpinBox { id: zone; objectName: "zoneSpin"; from: -12; to: 14; value: 8 }
        Button {
            objectName: "zoneButton"; text: "Apply"
            onClicked: screenActions.call("setTimeZoneMin", [8, 0, zone.value, 0])
        }
    }
    RowLayout {
        Button { objectName: "ipcTimeButton"; text: "Take the cluster's time"; onClicked: screenActions.call("requestIPCDateTime") }
        Button { objectName: "naviTimeButton"; text: "Ask navigation"; onClicked: screenActions.call("reqGetTimeFromNAVI", [1]) }
    }
    InfoRow { label: "Cluster time state"; prop: "iIpcTimeState"; describe: Codes.ipcTimeState }
    NoteLabel { objectName: "timeNote"; text: page.note }
}
