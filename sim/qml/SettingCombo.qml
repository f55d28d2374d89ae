// A choice among named values of one controller property.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

RowLayout {
    id: root
    property string label
    property string prop
    property var texts: []
    property var values: []
    // Shows the value with its meaning: a function of the value, or null.
    property var describe: null
    readonly property bool available: settingCtrl[prop] !== undefined
    readonly property var reported: available ? settingCtrl[prop] : undefined
    Layout.fillWidth: true
    enabled: available

    Label {
        text: root.label
        Layout.preferredWidth: 210
    }
    ComboBox {
        id: combo
        objectName: root.prop + "Combo"
        Layout.preferredWidth: 220
        model: root.texts
        currentIndex: root.values.indexOf(root.reported)
        onActivated: {
            screenActions.set(root.prop, root.values[index])
            currentIndex = Qt.binding(function () { return root.values.indexOf(root.reported) })
        }
    }
    Item { Layout.fillWidth: true }
    Label {
        objectName: root.prop + "Value"
        text: !root.available ? "n/a" : root.describe ? root.describe(root.reported) : String(root.reported)
        opacity: 0.7
    }
}
