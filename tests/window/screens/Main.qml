// A team's own screen as settings-sim --screens runs it: it binds to the
// published controller and uses a component of its own directory.
import QtQuick 2.15
import QtQuick.Controls 2.15

Rectangle {
    color: "#202830"
    BalanceRow {
        id: row
        anchors.centerIn: parent
    }
    Component.onCompleted: {
        console.log("sample screen: settingCtrl " + (typeof settingCtrl !== "undefined" && settingCtrl !== null)
                    + ", hour mode " + settingCtrl.iHourMode)
        settingCtrl.iBalance = 3
    }
}
