// The record button: writes the session (every action of the vehicle panel
// and of our screens, and what each produced) as a console script that
// `settings-sim --headless --strict < FILE` replays. Shows where it writes.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

RowLayout {
    id: root
    readonly property bool available: typeof sessionRecording !== "undefined" && sessionRecording !== null
    readonly property bool active: available && sessionRecording.active
    // The next recording's file; empty: session-<date>-<time>.jsonl in the
    // current directory.
    property string nextPath: ""
    property string error: ""
    visible: available
    spacing: 6

    Button {
        objectName: "recordButton"
        text: root.active ? "■ Stop recording" : "● Record"
        ToolTip.visible: hovered
        ToolTip.text: root.active ? "Stop and close the file"
                                  : "Write what the panel and the screens do as a script that replays it"
        onClicked: {
            if (root.active) {
                sessionRecording.stop()
                return
            }
            root.error = sessionRecording.start(root.nextPath !== "" ? root.nextPath : sessionRecording.suggestedPath())
        }
    }
    Rectangle {
        visible: root.active
        width: 10; height: 10; radius: 5
        color: "#c62828"
    }
    Label {
        objectName: "recordPath"
        text: root.active ? "recording to " + sessionRecording.path
                          : (root.error !== "" ? root.error : "")
        color: root.error !== "" && !root.active ? "#b71c1c" : palette.windowText
        elide: Text.ElideMiddle
        Layout.maximumWidth: 420
    }
}
