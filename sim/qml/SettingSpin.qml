// A number bound to one controller property.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

RowLayout {
    id: root
    property string label
    property string prop
    property int from: 0
    property int to: 99
    property bool readOnly: false
    // Shows the value with its meaning: a function of the value, or null.
    property var describe: null
    readonly property bool available: settingCtrl[prop] !== undefined
    readonly property int reported: available ? settingCtrl[prop] : 0
    Layout.fillWidth: true
    enabled: available

    Label {
        text: root.label
        Layout.preferredWidth: 210
        elide: Text.ElideRight
    }
    SpinBox {
        id: spin
        objectName: root.prop + "Spin"
        from: root.from
        to: root.to
        editable: !root.readOnly
        enabled: !root.readOnly
        value: root.reported
        onValueModified: {
            screenActions.set(root.prop, value)
            value = Qt.binding(function () { return root.reported })
        }
    }
    Item { Layout.fillWidth: true }
    Label {
        objectName: root.prop + "Value"
        text: !root.available ? "n/a" : root.describe ? root.describe(root.reported) : String(root.reported)
        opacity: 0.7
    }
}
