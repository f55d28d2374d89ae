import QtQuick 2.15

Item {
    Rectangle {
        width: 10
        height: 10 +
    }
}
