// One value the controller reports, read-only.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

RowLayout {
    id: root
    property string label
    property string prop      // a property of the controller, or
    property var value         // a value given by the screen
    property var describe: null // the value with its meaning, or null
    readonly property bool available: prop === "" || settingCtrl[prop] !== undefined
    readonly property var shown: prop !== "" ? (available ? settingCtrl[prop] : undefined) : value
    Layout.fillWidth: true

    Label {
        text: root.label
        Layout.preferredWidth: 210
        elide: Text.ElideRight
    }
    Label {
        objectName: (root.prop !== "" ? root.prop : root.label) + "Info"
        text: root.shown === undefined ? "n/a" : root.describe ? root.describe(root.shown) : String(root.shown)
        Layout.fillWidth: true
        elide: Text.ElideRight
        font.family: "monospace"
    }
}
