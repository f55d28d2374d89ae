// A settings screen: a title and a scrolling column of rows.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

ScrollView {
    id: page
    property string title
    default property alias content: column.data
    clip: true
    contentWidth: availableWidth

    ColumnLayout {
        id: column
        width: page.availableWidth - 16
        x: 8
        spacing: 4
        Label {
            objectName: "pageTitle"
            text: page.title
            font.pixelSize: 22
            font.bold: true
            Layout.topMargin: 8
            Layout.bottomMargin: 4
        }
    }
}
