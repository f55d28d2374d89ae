// The simulator's window: the settings screens on the left, the vehicle
// panel and the event view on the right.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15

ApplicationWindow {
    id: window
    width: 1500
    height: 900
    visible: true
    title: "settings-sim — settings screens on the simulated head unit"

    readonly property var pages: [
        ["sound", "Sound", "SoundPage.qml"], ["display", "Display", "DisplayPage.qml"],
        ["vehicle", "Vehicle", "VehiclePage.qml"], ["assist", "Driver assistance", "AssistPage.qml"],
        ["remote", "Remote control", "RemotePage.qml"], ["datetime", "Date and time", "DateTimePage.qml"],
        ["wifi", "Wi-Fi", "WifiPage.qml"], ["hotspot", "Hotspot", "HotspotPage.qml"],
        ["telematics", "Telematics", "TelematicsPage.qml"], ["diagnostics", "Diagnostics", "DiagnosticsPage.qml"],
        ["home", "Home", "HomePage.qml"], ["system", "System", "SystemPage.qml"]]
    function pageIndex(name) {
        for (var i = 0; i < pages.length; ++i)
            if (pages[i][0] === name) return i
        return 0
    }

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            Label { text: "  settingCtrl"; font.bold: true; font.pixelSize: 18 }
            Label {
                text: settingCtrl ? "published" : "no controller"
                opacity: 0.7
            }
            Item { Layout.fillWidth: true }
            Label { text: eventLog.count + " events  "; opacity: 0.7 }
        }
    }

    SplitView {
        anchors.fill: parent

        ListView {
            id: nav
            objectName: "pageList"
            SplitView.preferredWidth: 190
            model: window.pages
            currentIndex: window.pageIndex(typeof initialPage === "string" ? initialPage : "")
            delegate: ItemDelegate {
                objectName: "nav_" + modelData[0]
                width: nav.width
                text: modelData[1]
                highlighted: ListView.isCurrentItem
                onClicked: nav.currentIndex = index
            }
        }

        Loader {
            id: screen
            objectName: "screen"
            SplitView.preferredWidth: 640
            SplitView.fillWidth: true
            source: window.pages[nav.currentIndex][2]
        }

        ColumnLayout {
            SplitView.preferredWidth: 650
            spacing: 0
            TabBar {
                id: tabs
                Layout.fillWidth: true
                TabButton { text: "Vehicle and services" }
                TabButton { text: "Events" }
            }
            SplitView {
                orientation: Qt.Vertical
                Layout.fillWidth: true
                Layout.fillHeight: true
                VehiclePanelView {
                    SplitView.preferredHeight: 520
                    SplitView.fillHeight: tabs.currentIndex === 0
                    visible: true
                }
                EventView {
                    SplitView.preferredHeight: 330
                    SplitView.fillHeight: tabs.currentIndex === 1
                }
            }
        }
    }
}
