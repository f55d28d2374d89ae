// A number of the vehicle panel with its name above it.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

ColumnLayout {
    id: root
    property alias label: caption.text
    property alias from: spin.from
    property alias to: spin.to
    property alias value: spin.value
    property alias spin: spin
    spacing: 0
    Label { id: caption; font.pixelSize: 11; opacity: 0.75 }
    SpinBox {
        id: spin
        objectName: root.objectName !== "" ? root.objectName + "Spin" : ""
        editable: true
        implicitWidth: 104
        // Plain numbers: no digit grouping in years and megabytes.
        textFromValue: function (value) { return String(value) }
        valueFromText: function (text) { return parseInt(text, 10) || 0 }
    }
}
