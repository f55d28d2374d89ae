// A switch bound to one controller property; onValue/offValue give the
// property's coding (1/0, true/false, or 0/1 for the Wi-Fi radio).
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

RowLayout {
    id: root
    property string label
    property string prop
    property var onValue: 1
    property var offValue: 0
    property bool readOnly: false
    // Shows the value with its meaning: a function of the value, or null.
    property var describe: null
    readonly property bool available: settingCtrl[prop] !== undefined
    readonly property var reported: available ? settingCtrl[prop] : undefined
    Layout.fillWidth: true
    enabled: available

    Label {
        text: root.label
        Layout.preferredWidth: 210
        elide: Text.ElideRight
    }
    Switch {
        id: sw
        objectName: root.prop + "Switch"
        enabled: !root.readOnly
        checked: root.reported === root.onValue
        onToggled: {
            screenActions.set(root.prop, checked ? root.onValue : root.offValue)
            // Shows the controller's answer, not the finger.
            checked = Qt.binding(function () { return root.reported === root.onValue })
        }
    }
    Item { Layout.fillWidth: true }
    Label {
        objectName: root.prop + "Value"
        text: !root.available ? "n/a" : root.describe ? root.describe(root.reported) : String(root.reported)
        opacity: 0.7
    }
}
