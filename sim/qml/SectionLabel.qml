import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

Label {
    font.bold: true
    font.pixelSize: 15
    opacity: 0.8
    Layout.topMargin: 10
}
