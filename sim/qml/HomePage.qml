import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

SettingsPage {
    id: page
    title: "Home and navigation"
    property string note: ""
    property int blank: 0
    property int quickLink: 0
    function refresh() {
        if (typeof settingCtrl.getBlankScreen === "function") blank = settingCtrl.getBlankScreen()
        if (typeof settingCtrl.getQuickLinkShowState === "function") quickLink = settingCtrl.getQuickLinkShowState()
    }
    Component.onCompleted: refresh()
    Connections {
        target: settingCtrl
        ignoreUnknownSignals: true
        function onShowBlankScreen() { page.note = "blank screen shown"; page.refresh() }
        function onHideBlankScreen() { page.note = "blank screen hidden"; page.refresh() }
        function onShowQuickLink() { page.note = "quick links shown"; page.refresh() }
        function onHideQuickLink() { page.note = "quick links hidden"; page.refresh() }
        function onNaviPOINameChangeOK() { page.note = "favourite names saved" }
        function onCanEnterNaviStart() { page.note = "navigation may start" }
    }

    SectionLabel { text: "Quick link panel" }
    InfoRow { objectName: "quickLinkState"; label: "Shown state"; value: page.quickLink }
    RowLayout {
        Button { objectName: "showQuickLink"; text: "Show"; onClicked: { screenActions.call("setQuickLinkState", [1]); screenActions.call("reqShowQuickLink"); page.refresh() } }
        Button { objectName: "hideQuickLink"; text: "Hide"; onClicked: { screenActions.call("setQuickLinkState", [0]); screenActions.call("reqHideQuickLink"); page.refresh() } }
    }
    SettingSwitch { label: "Flick"; prop: "quickLinkFlick"; onValue: true; offValue: false }
    SettingSwitch { label: "Moving"; prop: "quickLinkMoving"; onValue: true; offValue: false }
    SettingSwitch { label: "Drag"; prop: "quickLinkDrag"; onValue: true; offValue: false }
    SectionLabel { text: "Blank screen" }
    InfoRow { objectName: "blankState"; label: "Blank screen state (0 = blank)"; value: page.blank }
    RowLayout {
        Button { objectName: "blankOn"; text: "Blank the screen"; onClicked: { screenActions.call("setBlankScreen", [0]); page.refresh() } }
        Button { objectName: "blankOff"; text: "Wake"; onClicked: { screenActions.call("setBlankScreen", [1]); page.refresh() } }
    }
    SectionLabel { text: "Navigation favourites" }
    SettingSpin { label: "Favourites count"; prop: "iNaviPOICount"; to: 6 }
    Repeater {
        model: 6
        RowLayout {
            Label { text: "Favourite " + (index + 1); Layout.preferredWidth: 210 }
            TextField {
                id: poi
                objectName: "poi" + index
                Layout.fillWidth: true
                text: typeof settingCtrl.getNaviPOI === "function" ? settingCtrl.getNaviPOI(index) : ""
                onEditingFinished: screenActions.call("setNaviPOI", [index, text])
            }
        }
    }
    Button { objectName: "poiSave"; text: "Names changed"; onClicked: screenActions.call("setNaviPOINameChangeOK") }
    NoteLabel { objectName: "homeNote"; text: page.note }
}
