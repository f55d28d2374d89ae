// The window around screens that are not ours: a team's own screens
// (--screens, where our screens would be, with settingCtrl published as the
// HMI host does), or none at all when the window is attached to the
// services of another process (--attach). The vehicle panel and the event
// view sit beside them as in the main window, made after the first frame
// (`panelsLoaded` says when they are there).
import QtQml 2.15
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15

ApplicationWindow {
    id: window
    readonly property bool hosting: typeof screensUrl !== "undefined" && screensUrl.toString() !== ""
    readonly property var errors: typeof screenErrors !== "undefined" ? screenErrors : []
    width: hosting ? 1280 : 760
    height: 800
    visible: true
    font.pixelSize: 13
    title: hosting ? "settings-sim — " + screensName + " on the simulated head unit"
                   : "settings-sim — attached to " + attachPath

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

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            Label {
                text: window.hosting ? "  " + screensName : "  attached: " + attachPath
                font.bold: true
                font.pixelSize: 16
            }
            Label {
                visible: window.hosting
                text: typeof settingCtrl !== "undefined" && settingCtrl ? "settingCtrl published" : "no controller"
                opacity: 0.7
            }
            Item { Layout.fillWidth: true }
            // With a team's screens: the panel's actions and what they produced
            // (the screens' own changes to the controller are not seen).
            RecordButton { objectName: "recording" }
            Label { text: eventLog.count + " events  "; opacity: 0.7 }
        }
    }

    // Screens and panel side by side, the event view below across the
    // whole width; both dividers move.
    SplitView {
        anchors.fill: parent
        orientation: Qt.Vertical

        SplitView {
            SplitView.fillHeight: true
            SplitView.minimumHeight: 260
            orientation: Qt.Horizontal

            Item {
                visible: window.hosting
                SplitView.fillWidth: window.hosting
                SplitView.minimumWidth: 400
                Loader {
                    id: screen
                    objectName: "screen"
                    anchors.fill: parent
                    source: window.hosting ? screensUrl : ""
                }
                // What went wrong in the screens, with file and line (also on
                // standard error).
                ScrollView {
                    objectName: "screenErrors"
                    anchors.fill: parent
                    visible: window.errors.length > 0
                    background: Rectangle { color: "#3a1f1f"; opacity: 0.92 }
                    ColumnLayout {
                        width: window.width
                        Label { text: "  QML errors in " + screensName; font.bold: true; color: "#ff8a80" }
                        Repeater {
                            model: window.errors
                            Label {
                                Layout.fillWidth: true
                                Layout.leftMargin: 12
                                wrapMode: Text.Wrap
                                font.family: "monospace"
                                color: "#ff8a80"
                                text: modelData
                            }
                        }
                    }
                }
            }

            Loader {
                id: panelLoader
                SplitView.preferredWidth: 470
                SplitView.minimumWidth: 300
                SplitView.fillWidth: !window.hosting
                active: window.firstFrameShown
                asynchronous: true
                sourceComponent: VehiclePanelView { objectName: "vehiclePanel" }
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
