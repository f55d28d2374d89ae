import QtQuick 2.15
import QtQuick.Controls 2.15

Row {
    spacing: 12
    Label { text: "Balance"; color: "white" }
    Slider { from: -7; to: 7; stepSize: 1; value: settingCtrl.iBalance; onMoved: settingCtrl.iBalance = value }
    Label { text: settingCtrl.iBalance; color: "white" }
}
