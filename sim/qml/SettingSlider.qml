// A slider bound to one controller property: it shows what the controller
// reports and writes the property when the user moves it.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

RowLayout {
    id: root
    property string label
    property string prop
    property real from: 0
    property real to: 14
    property bool readOnly: false
    readonly property bool available: settingCtrl[prop] !== undefined
    readonly property int reported: available ? settingCtrl[prop] : 0
    Layout.fillWidth: true
    enabled: available

    Label {
        text: root.label
        Layout.preferredWidth: 210
        elide: Text.ElideRight
    }
    Slider {
        id: slider
        objectName: root.prop + "Slider"
        Layout.fillWidth: true
        from: root.from
        to: root.to
        stepSize: 1
        snapMode: Slider.SnapAlways
        enabled: !root.readOnly
        value: root.reported
        onMoved: screenActions.set(root.prop, Math.round(value))
        // Back to what the controller reports once the user lets go.
        onPressedChanged: if (!pressed) value = Qt.binding(function () { return root.reported })
    }
    Label {
        objectName: root.prop + "Value"
        text: root.available ? String(root.reported) : "n/a"
        Layout.preferredWidth: 44
        horizontalAlignment: Text.AlignRight
    }
}
