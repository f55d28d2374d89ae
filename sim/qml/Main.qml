// The simulator's window: the list of screens, the settings screen and the
// vehicle panel side by side, the event view below them across the whole
// width. Both dividers move; the panel follows the screen shown. The first
// frame shows the list and the screen; the vehicle panel and the event view
// are made after it (`panelsLoaded` says when they are there).
import QtQml 2.15
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15

ApplicationWindow {
    id: window
    width: 1280
    height: 800
    minimumWidth: 960
    minimumHeight: 600
    visible: true
    font.pixelSize: 13
    title: "settings-sim — settings screens on the simulated head unit"

    // Set by the first frame: what is not needed for it is made then.
    property bool firstFrameShown: false
    // Loaded, or failed with its errors on standard error: --screenshot waits for it.
    readonly property bool panelsLoaded: settled(panelLoader) && settled(eventsLoader)
    function settled(loader) { return loader.status === Loader.Ready || loader.status === Loader.Error }
    onFrameSwapped: firstFrameShown = true
    // QT_LOGGING_RULES=settings.window.info=true says when they are there
    // (the benchmarks time the whole window by it).
    LoggingCategory { id: windowLog; name: "settings.window"; defaultLogLevel: LoggingCategory.Warning }
    onPanelsLoadedChanged: if (panelsLoaded) console.info(windowLog, "vehicle panel and event view loaded")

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
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            Label { text: "settingCtrl"; font.bold: true; font.pixelSize: 16 }
            Label { text: settingCtrl ? "published" : "no controller"; opacity: 0.7 }
            Label {
                objectName: "configDirectory"
                text: typeof configDirectory === "string" ? "configuration: " + configDirectory : ""
                opacity: 0.7
                elide: Text.ElideMiddle
                Layout.fillWidth: true
                Layout.leftMargin: 16
            }
            RecordButton { objectName: "recording" }
            Button {
                objectName: "freshCar"
                text: "Fresh car"
                visible: typeof simWindow !== "undefined"
                ToolTip.visible: hovered
                ToolTip.text: "Start again with an empty temporary configuration directory"
                onClicked: simWindow.freshCar()
            }
        }
    }

    SplitView {
        anchors.fill: parent
        orientation: Qt.Vertical

        SplitView {
            SplitView.fillHeight: true
            SplitView.minimumHeight: 260
            orientation: Qt.Horizontal

            ListView {
                id: nav
                objectName: "pageList"
                SplitView.preferredWidth: 160
                SplitView.minimumWidth: 110
                clip: true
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
                SplitView.fillWidth: true
                SplitView.minimumWidth: 400
                source: window.pages[nav.currentIndex][2]
            }

            Loader {
                id: panelLoader
                SplitView.preferredWidth: 470
                SplitView.minimumWidth: 300
                active: window.firstFrameShown
                asynchronous: true
                sourceComponent: VehiclePanelView {
                    objectName: "vehiclePanel"
                    page: window.pages[nav.currentIndex][0]
                }
            }
        }

        Loader {
            id: eventsLoader
            SplitView.preferredHeight: 230
            SplitView.minimumHeight: 110
            active: window.firstFrameShown
            asynchronous: true
            sourceComponent: EventView {}
        }
    }
}
