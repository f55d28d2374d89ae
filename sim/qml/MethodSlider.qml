// A slider on a getter/setter pair of invokables with a change signal
// (treble, middle, bass).
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

RowLayout {
    id: root
    property string label
    property string getter
    property string setter
    property string signalName
    property real from: 0
    property real to: 28
    readonly property bool available: typeof settingCtrl[getter] === "function"
    property int reported: 0
    Layout.fillWidth: true
    enabled: available

    function refresh() {
        if (available)
            reported = settingCtrl[getter]()
    }
    Component.onCompleted: {
        refresh()
        if (settingCtrl[signalName] !== undefined)
            settingCtrl[signalName].connect(refresh)
    }
    Component.onDestruction: {
        if (settingCtrl[signalName] !== undefined)
            settingCtrl[signalName].disconnect(refresh)
    }

    Label {
        text: root.label
        Layout.preferredWidth: 210
    }
    Slider {
        id: slider
        objectName: root.getter + "Slider"
        Layout.fillWidth: true
        from: root.from
        to: root.to
        stepSize: 1
        snapMode: Slider.SnapAlways
        value: root.reported
        onMoved: screenActions.call(root.setter, [Math.round(value)])
        onPressedChanged: if (!pressed) value = Qt.binding(function () { return root.reported })
    }
    Label {
        objectName: root.getter + "Value"
        text: root.available ? String(root.reported) : "n/a"
        Layout.preferredWidth: 44
        horizontalAlignment: Text.AlignRight
    }
}
