// The vehicle and the services: what the car and the platform do on their
// own, played through the simulated services.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

ScrollView {
    id: panel
    clip: true
    contentWidth: availableWidth
    property string outcome: ""

    Connections {
        target: vehiclePanel
        function onActed(what, error) { panel.outcome = what + (error ? ": " + error : ": sent") }
    }
    function n(field) { return parseInt(field.text, 10) || 0 }

    ColumnLayout {
        width: panel.availableWidth - 12
        x: 6
        spacing: 4

        Label { text: "Vehicle and services"; font.pixelSize: 20; font.bold: true }
        NoteLabel { objectName: "panelOutcome"; text: panel.outcome; bad: vehiclePanel.lastError !== "" }

        PanelGroup {
            title: "Services"
            Repeater {
                model: ["sound", "common", "net", "wifi", "process"]
                CheckBox {
                    objectName: "auto_" + modelData
                    text: modelData + " answers by itself"
                    checked: vehiclePanel.automatic(modelData)
                    onToggled: vehiclePanel.setAutomatic(modelData, checked)
                }
            }
            Label {
                text: vehiclePanel.pendingStarts.length ? "Waiting to start:" : "No process waits to start (start with --late app-sound to try)"
                wrapMode: Text.Wrap; Layout.fillWidth: true
            }
            Repeater {
                model: vehiclePanel.pendingStarts
                Button { objectName: "start_" + modelData; text: "start " + modelData; onClicked: vehiclePanel.startProcess(modelData) }
            }
        }

        PanelGroup {
            title: "Lights and dimming"
            RowLayout {
                Label { text: "Position lights" }
                Switch {
                    objectName: "positionLight"
                    checked: vehiclePanel.positionLight === 1
                    onToggled: vehiclePanel.positionLight = checked ? 1 : 0
                }
                Label { text: vehiclePanel.positionLight === 1 ? "night" : "day" }
            }
            GridLayout {
                columns: 4
                Label { text: "" }
                Label { text: "vehicle" }
                Label { text: "cluster" }
                Label { text: "HUD" }
                Label { text: "day" }
                SpinBox { id: vd; objectName: "dimVehicleDay"; from: 0; to: 15; value: 7 }
                SpinBox { id: cday; from: 0; to: 15; value: 7 }
                SpinBox { id: hd; from: 0; to: 15; value: 7 }
                Label { text: "night" }
                SpinBox { id: vn; objectName: "dimVehicleNight"; from: 0; to: 15; value: 4 }
                SpinBox { id: cnight; from: 0; to: 15; value: 7 }
                SpinBox { id: hn; from: 0; to: 15; value: 7 }
            }
            Button {
                objectName: "sendDimming"; text: "Send dimming"
                onClicked: vehiclePanel.dimming(vd.value, vn.value, cday.value, cnight.value, hd.value, hn.value)
            }
        }

        PanelGroup {
            title: "Locks and comfort"
            RowLayout {
                Label { text: "locks" }
                Repeater {
                    id: locks
                    model: ["door", "horn", "auto unlock", "auto relock", "speed lock"]
                    SpinBox { from: 0; to: 3; editable: true; implicitWidth: 90; ToolTip.text: modelData; ToolTip.visible: hovered }
                }
                Button {
                    text: "Report"
                    onClicked: vehiclePanel.lockReport(locks.itemAt(0).value, locks.itemAt(1).value, locks.itemAt(2).value,
                                                       locks.itemAt(3).value, locks.itemAt(4).value)
                }
            }
            RowLayout {
                ComboBox {
                    id: comfort
                    implicitWidth: 200
                    textRole: "t"
                    model: [{ t: "43 easy entry", e: 43 }, { t: "44 memory mode", e: 44 }, { t: "10 welcome light", e: 10 },
                            { t: "42 ambient light", e: 42 }, { t: "38 wireless charging", e: 38 }, { t: "26 tail gate sensor", e: 26 },
                            { t: "22 audio reset", e: 22 }, { t: "23 radio reset", e: 23 }, { t: "37 screen output", e: 37 }]
                }
                SpinBox { id: comfortValue; from: 0; to: 255; editable: true }
                Button { text: "Notify"; onClicked: vehiclePanel.notify(comfort.model[comfort.currentIndex].e, comfortValue.value) }
            }
            RowLayout {
                Label { text: "mode 13 (id, status)" }
                SpinBox { id: modeId; from: 0; to: 10; editable: true }
                SpinBox { id: modeSts; from: 0; to: 4; editable: true }
                Button { text: "Notify"; onClicked: vehiclePanel.notify2(13, modeId.value, modeSts.value) }
            }
            RowLayout {
                Label { text: "speed" }
                SpinBox { id: spd; from: 0; to: 250; editable: true; value: 50 }
                Button { text: "Send"; onClicked: vehiclePanel.speed(spd.value) }
            }
        }

        PanelGroup {
            title: "Driver assistance answers"
            RowLayout {
                Button { objectName: "bsdOn"; text: "BSD on"; onClicked: vehiclePanel.bsdAnswer(1) }
                Button { text: "BSD off"; onClicked: vehiclePanel.bsdAnswer(0) }
                Button { objectName: "bsdTimeout"; text: "BSD no answer"; onClicked: vehiclePanel.bsdAnswer(4) }
            }
            RowLayout {
                Button { text: "EBA on"; onClicked: vehiclePanel.ebaFcwAnswer(true, 1, false, 0, false, 0) }
                Button { text: "EBA off"; onClicked: vehiclePanel.ebaFcwAnswer(true, 0, false, 0, false, 0) }
                Button { objectName: "ebaTimeout"; text: "EBA no answer"; onClicked: vehiclePanel.ebaFcwAnswer(true, 4, false, 0, false, 0) }
            }
            RowLayout {
                SpinBox { id: fcwLevel; from: 0; to: 2 }
                Button { text: "FCW on, level"; onClicked: vehiclePanel.ebaFcwAnswer(false, 0, true, 1, true, fcwLevel.value) }
                Button { objectName: "fcwTimeout"; text: "FCW no answer"; onClicked: vehiclePanel.ebaFcwAnswer(false, 0, true, 4, true, 4) }
            }
        }

        PanelGroup {
            title: "Time"
            RowLayout {
                TextField { id: ty; text: "2024"; implicitWidth: 60 }
                TextField { id: tmo; text: "6"; implicitWidth: 36 }
                TextField { id: td; text: "15"; implicitWidth: 36 }
                TextField { id: th; text: "12"; implicitWidth: 36 }
                TextField { id: tmi; text: "30"; implicitWidth: 36 }
                TextField { id: ts; text: "0"; implicitWidth: 36 }
            }
            RowLayout {
                Button { text: "Cluster clock"; onClicked: vehiclePanel.ipcTime(panel.n(ty), panel.n(tmo), panel.n(td), panel.n(th), panel.n(tmi), panel.n(ts)) }
                Button { text: "Vehicle network"; onClicked: vehiclePanel.vehicleNetworkTime(panel.n(ty), panel.n(tmo), panel.n(td), panel.n(th), panel.n(tmi), panel.n(ts), 0) }
                Button { text: "Navigation (UTC)"; onClicked: vehiclePanel.navigationTime(panel.n(ty), panel.n(tmo), panel.n(td), panel.n(th), panel.n(tmi), panel.n(ts), true) }
            }
        }

        PanelGroup {
            title: "Wi-Fi networks and hotspot clients"
            RowLayout {
                TextField { id: ssid; objectName: "netSsid"; placeholderText: "name"; text: "Garage"; Layout.fillWidth: true }
                TextField { id: bssid; objectName: "netBssid"; placeholderText: "BSSID"; text: "02:00:00:00:00:01"; Layout.fillWidth: true }
            }
            RowLayout {
                SpinBox { id: auth; from: 0; to: 4; value: 2 }
                SpinBox { id: level; from: 0; to: 4; value: 3 }
                TextField { id: netKey; objectName: "netKey"; placeholderText: "key"; echoMode: TextInput.Password; Layout.fillWidth: true }
            }
            RowLayout {
                Button { objectName: "addNetwork"; text: "Visible"; onClicked: vehiclePanel.addNetwork(ssid.text, bssid.text, auth.value, level.value, netKey.text) }
                Button { text: "Gone"; onClicked: vehiclePanel.removeNetwork(bssid.text) }
            }
            RowLayout {
                TextField { id: mac; placeholderText: "client MAC"; text: "0a:00:00:00:00:07"; Layout.fillWidth: true }
                TextField { id: dev; placeholderText: "device name"; text: "phone"; Layout.fillWidth: true }
            }
            RowLayout {
                Button { text: "Client joins"; onClicked: vehiclePanel.addHotspotClient(mac.text, dev.text) }
                Button { text: "Client leaves"; onClicked: vehiclePanel.removeHotspotClient(mac.text) }
            }
        }

        PanelGroup {
            title: "T-Box"
            RowLayout {
                Label { text: "plan MB used / total" }
                TextField { id: used; text: "512"; implicitWidth: 70 }
                TextField { id: total; text: "2048"; implicitWidth: 70 }
                Button { text: "Set"; onClicked: vehiclePanel.dataPlan(parseFloat(used.text) || 0, parseFloat(total.text) || 0) }
            }
            RowLayout {
                TextField { id: acct; placeholderText: "account password"; echoMode: TextInput.Password; Layout.fillWidth: true }
                Button { text: "Set"; onClicked: { vehiclePanel.accountPassword(acct.text); acct.text = "" } }
            }
            RowLayout {
                Label { text: "password check answers" }
                ComboBox {
                    implicitWidth: 190
                    model: ["2 compare", "1 network failure", "5 server unreachable"]
                    onActivated: vehiclePanel.passwordCheckCode([2, 1, 5][index])
                }
            }
            RowLayout {
                TextField { id: contact; placeholderText: "emergency contact"; Layout.fillWidth: true }
                Button { text: "Set"; onClicked: vehiclePanel.emergencyContact(contact.text) }
            }
        }

        PanelGroup {
            title: "Line tests"
            RowLayout {
                ComboBox {
                    id: lineReq
                    objectName: "lineRequest"
                    implicitWidth: 230
                    textRole: "t"
                    model: [{ t: "1 audio source 240", id: 1, a: 240, b: 0 }, { t: "5 mute on", id: 5, a: 1, b: 0 },
                            { t: "6 microphone codec 1", id: 6, a: 1, b: 0 }, { t: "3 request 33", id: 3, a: 0, b: 0 },
                            { t: "0 track 241/240", id: 0, a: 241, b: 240 }, { t: "7 factory mode open", id: 7, a: 0, b: 0 },
                            { t: "7 factory mode close", id: 7, a: 1, b: 0 }, { t: "11 vehicle type 3", id: 11, a: 3, b: 0 }]
                }
                Button {
                    objectName: "sendLineTest"; text: "Request"
                    onClicked: { var r = lineReq.model[lineReq.currentIndex]; vehiclePanel.lineTest(r.id, r.a, r.b) }
                }
            }
            RowLayout {
                SpinBox { id: textReq; from: 0; to: 200; value: 8; editable: true }
                TextField { id: lineText; placeholderText: "network name / address"; Layout.fillWidth: true }
                Button { text: "Request with text"; onClicked: vehiclePanel.lineTestText(textReq.value, lineText.text, 1) }
            }
        }

        PanelGroup {
            title: "System"
            RowLayout {
                SpinBox { id: soc; from: 0; to: 150; value: 105; editable: true }
                Button { objectName: "socHigh"; text: "SOC high temperature"; onClicked: vehiclePanel.socHighTemperature(soc.value) }
            }
            RowLayout {
                CheckBox { objectName: "refuseReset"; text: "refuse the next factory reset"; onToggled: vehiclePanel.refuseFactoryReset(checked) }
                Button { text: "Reset failed now"; onClicked: vehiclePanel.factoryResetFailedNow() }
            }
        }

        PanelGroup {
            title: "Any event or answer (JSON, as in the console)"
            RowLayout {
                ComboBox { id: svc; model: ["common", "sound", "net", "wifi"]; implicitWidth: 110 }
                TextField { id: ev; placeholderText: "event (27, sound, net, state)"; implicitWidth: 120 }
                TextField { id: evArgs; placeholderText: "[args]"; Layout.fillWidth: true }
                Button { text: "Inject"; onClicked: vehiclePanel.inject(svc.currentText, ev.text, evArgs.text) }
            }
            RowLayout {
                TextField { id: fn; placeholderText: "function"; Layout.fillWidth: true }
                TextField { id: val; placeholderText: "value"; implicitWidth: 120 }
                Button { text: "Answer"; onClicked: vehiclePanel.answer(svc.currentText, fn.text, val.text) }
                Button { text: "Clear"; onClicked: vehiclePanel.clearAnswer(svc.currentText, fn.text) }
            }
        }
    }
}
