// One group of the vehicle panel: a title that folds the group and the
// screen (`page`) whose other side it plays.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

GroupBox {
    id: group
    property string page: ""
    property bool open: true
    Layout.fillWidth: true
    default property alias content: col.data
    contentHeight: open ? col.implicitHeight : 0

    label: Label {
        objectName: "group_" + group.title
        x: group.leftPadding
        width: group.availableWidth
        text: (group.open ? "▾ " : "▸ ") + group.title
        font.bold: true
        elide: Text.ElideRight
        MouseArea { anchors.fill: parent; onClicked: group.open = !group.open }
    }
    ColumnLayout {
        id: col
        visible: group.open
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 4
    }
}
