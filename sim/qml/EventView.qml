// Every controller signal (◀) and every service call (▶), in order.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

ColumnLayout {
    id: view
    spacing: 2
    property bool follow: true

    RowLayout {
        Layout.fillWidth: true
        TextField {
            objectName: "eventFilter"
            Layout.fillWidth: true
            placeholderText: "filter (name, service, argument)"
            onTextChanged: eventLog.view.text = text
        }
        CheckBox { text: "signals"; checked: true; onToggled: eventLog.view.showSignals = checked }
        CheckBox { text: "calls"; checked: true; onToggled: eventLog.view.showCalls = checked }
        CheckBox { text: "follow"; checked: view.follow; onToggled: view.follow = checked }
        Button { text: "Clear"; onClicked: eventLog.clear() }
    }
    ListView {
        id: list
        objectName: "eventList"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        model: eventLog.view
        ScrollBar.vertical: ScrollBar {}
        delegate: Label {
            width: list.width
            text: model.seq + "  " + (model.kind === "signal" ? "◀ " : "▶ " + model.source + " ") + model.name + " " + model.args
            color: model.kind === "signal" ? "#80d8ff" : "#ffe57f"
            font.family: "monospace"
            font.pixelSize: 12
            elide: Text.ElideRight
        }
        onCountChanged: if (view.follow) Qt.callLater(positionViewAtEnd)
    }
}
