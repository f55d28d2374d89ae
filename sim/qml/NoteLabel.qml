// What a screen says about the last outcome: accepted, refused, pending.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

Label {
    property bool bad: false
    Layout.fillWidth: true
    wrapMode: Text.Wrap
    color: bad ? "#b71c1c" : "#1b5e20"
    visible: text !== ""
}
