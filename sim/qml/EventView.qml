// Every controller signal (◀), every service call (▶) and every injection,
// answer and panel action (●), in the one order they happened, with the time
// in ms since the start and the thread. Exports what it shows as JSON lines.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

ColumnLayout {
    id: view
    spacing: 2
    property bool follow: true
    property string exportNote: ""
    readonly property var colors: ({ signal: "#1565c0", call: "#6d4c41", panel: "#8e24aa" })
    function colorOf(kind) { return colors[kind] !== undefined ? colors[kind] : "#2e7d32" }
    function toEnd() { list.positionViewAtEnd() }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 4
        Layout.rightMargin: 4
        Label { objectName: "eventCount"; text: "Events (" + list.count + " of " + eventLog.count + ")"; font.bold: true }
        TextField {
            objectName: "eventFilter"
            Layout.fillWidth: true
            placeholderText: "filter (name, service, thread, argument)"
            onTextChanged: eventLog.view.text = text
        }
        CheckBox { objectName: "showSignals"; text: "◀ signals"; checked: true; onToggled: eventLog.view.showSignals = checked }
        CheckBox { objectName: "showCalls"; text: "▶ calls"; checked: true; onToggled: eventLog.view.showCalls = checked }
        CheckBox { objectName: "showStimuli"; text: "● injections, answers, panel"; checked: true; onToggled: eventLog.view.showStimuli = checked }
        CheckBox { text: "follow"; checked: view.follow; onToggled: view.follow = checked }
        Button { text: "Clear"; onClicked: eventLog.clear() }
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 4
        Layout.rightMargin: 4
        Label { text: "Export what is shown as JSON lines to" }
        TextField {
            id: exportPath
            objectName: "exportPath"
            Layout.fillWidth: true
            text: eventLog.defaultExportPath()
            selectByMouse: true
        }
        Button {
            objectName: "exportButton"
            text: "Export"
            onClicked: {
                var error = eventLog.exportShown(exportPath.text)
                view.exportNote = error !== "" ? error : list.count + " events written"
            }
        }
        Label { objectName: "exportNote"; text: view.exportNote; opacity: 0.8 }
    }
    Frame {
        id: frame
        Layout.fillWidth: true
        Layout.fillHeight: true
        padding: 1
        background: Rectangle { color: frame.palette.base; border.color: frame.palette.mid }
        ListView {
            id: list
            objectName: "eventList"
            anchors.fill: parent
            clip: true
            model: eventLog.view
            ScrollBar.vertical: ScrollBar {}
            delegate: Row {
                width: list.width
                spacing: 8
                readonly property color tint: view.colorOf(model.kind)
                Label { text: model.seq; width: 48; horizontalAlignment: Text.AlignRight; font.family: "monospace"; font.pixelSize: 12; opacity: 0.6 }
                Label { text: model.ms + " ms"; width: 78; horizontalAlignment: Text.AlignRight; font.family: "monospace"; font.pixelSize: 12 }
                Label { text: model.thread; width: 64; elide: Text.ElideRight; font.family: "monospace"; font.pixelSize: 12; opacity: 0.8 }
                Label {
                    width: list.width - 48 - 78 - 64 - 3 * 8
                    elide: Text.ElideRight
                    font.family: "monospace"
                    font.pixelSize: 12
                    color: parent.tint
                    text: (model.kind === "signal" ? "◀ " : model.kind === "call" ? "▶ " : "● ")
                          + (model.kind === "signal" || model.kind === "call" || model.kind === "panel" ? "" : model.kind + " ")
                          + model.source + " " + model.name + " " + model.args
                }
            }
            onCountChanged: if (view.follow) Qt.callLater(view.toEnd)
        }
    }
}
