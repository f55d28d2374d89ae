import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

SettingsPage {
    id: page
    title: "Sound"
    property string resetNote: ""

    Connections {
        target: settingCtrl
        ignoreUnknownSignals: true
        function onAudioresetSucess() { page.resetNote = "audio reset done" }
        function onAudioresetFailed() { page.resetNote = "audio reset failed" }
    }

    SectionLabel { text: "Tone" }
    SettingSlider { label: "Balance (left … right)"; prop: "iBalance"; from: 0; to: 14 }
    SettingSlider { label: "Fader (front … rear)"; prop: "iFader"; from: 0; to: 14 }
    MethodSlider { label: "Treble"; getter: "getTreble"; setter: "setTreble"; signalName: "trebleChanged" }
    MethodSlider { label: "Middle"; getter: "getMiddle"; setter: "setMiddle"; signalName: "middleChanged" }
    MethodSlider { label: "Bass"; getter: "getBass"; setter: "setBass"; signalName: "bassChanged" }

    SectionLabel { text: "Equalizer" }
    SettingCombo {
        label: "Preset"; prop: "iEqualizer"
        texts: ["preset 0", "preset 1", "preset 2", "preset 3", "preset 4", "preset 5", "preset 6"]
        values: [0, 1, 2, 3, 4, 5, 6]
    }
    SettingSlider { label: "Band 1"; prop: "iBand1" }
    SettingSlider { label: "Band 2"; prop: "iBand2" }
    SettingSlider { label: "Band 3"; prop: "iBand3" }
    SettingSlider { label: "Band 4"; prop: "iBand4" }
    SettingSlider { label: "Band 5"; prop: "iBand5" }

    SectionLabel { text: "Volumes" }
    SettingSlider { label: "Speed compensation"; prop: "iAutoVol"; to: 3 }
    SettingSlider { label: "Switch-on limit"; prop: "iSwtONLimit"; to: 30 }
    SettingSlider { label: "Navigation"; prop: "iNAVIVol"; to: 30 }
    SettingSlider { label: "Media"; prop: "iMediaVol"; to: 32 }
    SettingSlider { label: "Phone"; prop: "iPhoneVol"; to: 30 }
    SettingSlider { label: "Bluetooth audio"; prop: "iBTAVol"; to: 30 }
    SettingSlider { label: "CarPlay voice"; prop: "iCarplayvrVol"; to: 30 }
    SettingSlider { label: "TTS"; prop: "iAudiottsVol"; to: 30 }
    SettingSlider { label: "Voice control"; prop: "iVRVol"; to: 30 }
    SettingSlider { label: "E-call"; prop: "iEcallVol"; to: 30 }
    SettingSwitch { label: "Touch tone"; prop: "iScrTouchVol" }

    RowLayout {
        Button {
            objectName: "audioResetButton"
            text: "Reset audio settings"
            enabled: typeof settingCtrl.requestMediaRecovery === "function"
            onClicked: { page.resetNote = "reset requested…"; screenActions.call("requestMediaRecovery") }
        }
        NoteLabel { objectName: "audioResetNote"; text: page.resetNote }
    }
}
