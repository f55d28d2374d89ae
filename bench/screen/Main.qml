// A user's screen file for the time to the first frame of
// settings-sim --screens: one page of a team's own, bound to the controller.
import QtQuick 2.15
import QtQuick.Controls 2.15

Rectangle {
    color: "#202830"
    Column {
        anchors.centerIn: parent
        spacing: 12
        Label { text: "Balance " + settingCtrl.iBalance; color: "white" }
        Slider { from: 0; to: 14; stepSize: 1; value: settingCtrl.iBalance; onMoved: settingCtrl.iBalance = value }
    }
}
