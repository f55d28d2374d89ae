// The vehicle and the services: what the car and the platform do on their
// own, played through the simulated services. The groups follow the order of
// the settings screens; the group of the screen shown (`page`) is scrolled
// into view.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "Codes.js" as Codes

ScrollView {
    id: panel
    clip: true
    contentWidth: availableWidth
    property string outcome: ""
    property string page: ""

    Connections {
        target: vehiclePanel
        function onActed(what, error) { panel.outcome = what + (error ? ": " + error : ": sent") }
    }

    // Scrolls the first group that plays the other side of `name` to the
    // top. Until the user moves the panel, it is scrolled again whenever the
    // layout changes (the groups' sizes settle after the first frames).
    property string following: ""
    function showGroup(name) {
        following = name
        scrollTo(name)
    }
    function scrollTo(name) {
        for (var i = 0; i < column.children.length; ++i) {
            var g = column.children[i]
            if (g.page !== undefined && g.page === name) {
                var flick = panel.contentItem
                flick.contentY = Math.max(0, Math.min(g.y, flick.contentHeight - flick.height))
                return
            }
        }
    }
    onPageChanged: showGroup(page)
    Connections {
        target: panel.contentItem
        function onContentHeightChanged() { if (panel.following !== "") panel.scrollTo(panel.following) }
        function onHeightChanged() { if (panel.following !== "") panel.scrollTo(panel.following) }
        function onMovementStarted() { panel.following = "" }
    }

    ColumnLayout {
        id: column
        width: panel.availableWidth - 12
        x: 6
        spacing: 4

        Label { text: "Vehicle and services"; font.pixelSize: 18; font.bold: true }
        NoteLabel { objectName: "panelOutcome"; text: panel.outcome; bad: vehiclePanel.lastError !== "" }

        PanelGroup {
            title: "Services"
            Flow {
                Layout.fillWidth: true
                spacing: 4
                Repeater {
                    model: ["sound", "common", "net", "wifi", "process"]
                    CheckBox {
                        objectName: "auto_" + modelData
                        text: modelData + " answers by itself"
                        checked: vehiclePanel.automatic(modelData)
                        onToggled: vehiclePanel.setAutomatic(modelData, checked)
                    }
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
            title: "Sound: reset answers"
            page: "sound"
            RowLayout {
                LabeledSpin { id: resetResult; label: "result (0 done)"; from: 0; to: 255 }
                Button { text: "Audio reset (22)"; onClicked: vehiclePanel.notify(22, resetResult.value) }
                Button { text: "Radio reset (23)"; onClicked: vehiclePanel.notify(23, resetResult.value) }
            }
        }

        PanelGroup {
            title: "Display: lights and dimming"
            page: "display"
            RowLayout {
                Label { text: "Position lights" }
                Switch {
                    objectName: "positionLight"
                    checked: vehiclePanel.positionLight === 1
                    onToggled: vehiclePanel.positionLight = checked ? 1 : 0
                }
                Label { text: vehiclePanel.positionLight === 1 ? "on: night" : "off: day" }
            }
            Label { text: "Levels the vehicle sends (vehicle 0–15; cluster and HUD offsets 3–11 are valid)"; wrapMode: Text.Wrap; Layout.fillWidth: true; opacity: 0.75 }
            GridLayout {
                columns: 3
                LabeledSpin { id: vd; objectName: "dimVehicleDay"; label: "vehicle, day"; from: 0; to: 15; value: 7 }
                LabeledSpin { id: cday; label: "cluster, day"; from: 0; to: 15; value: 7 }
                LabeledSpin { id: hd; label: "HUD, day"; from: 0; to: 15; value: 7 }
                LabeledSpin { id: vn; objectName: "dimVehicleNight"; label: "vehicle, night"; from: 0; to: 15; value: 4 }
                LabeledSpin { id: cnight; label: "cluster, night"; from: 0; to: 15; value: 7 }
                LabeledSpin { id: hn; label: "HUD, night"; from: 0; to: 15; value: 7 }
            }
            Button {
                objectName: "sendDimming"; text: "Send dimming"
                onClicked: vehiclePanel.dimming(vd.value, vn.value, cday.value, cnight.value, hd.value, hn.value)
            }
        }

        PanelGroup {
            title: "Vehicle: locks and comfort"
            page: "vehicle"
            Label { text: "Lock settings as the vehicle reports them"; opacity: 0.75 }
            Flow {
                Layout.fillWidth: true
                spacing: 4
                Repeater {
                    id: locks
                    model: ["door", "feedback (horn)", "auto unlock", "auto relock", "speed lock"]
                    LabeledSpin { objectName: "lock" + index; label: modelData; from: 0; to: 3 }
                }
            }
            Button {
                objectName: "lockReport"
                text: "Report the locks (18)"
                onClicked: vehiclePanel.lockReport(locks.itemAt(0).value, locks.itemAt(1).value, locks.itemAt(2).value,
                                                   locks.itemAt(3).value, locks.itemAt(4).value)
            }
            RowLayout {
                ColumnLayout {
                    spacing: 0
                    Label { text: "notification"; font.pixelSize: 11; opacity: 0.75 }
                    ComboBox {
                        id: comfort
                        implicitWidth: 190
                        textRole: "t"
                        model: [{ t: "43 easy entry", e: 43 }, { t: "44 memory mode", e: 44 }, { t: "10 welcome light", e: 10 },
                                { t: "42 ambient light", e: 42 }, { t: "38 wireless charging", e: 38 }, { t: "26 tail gate sensor", e: 26 }]
                    }
                }
                LabeledSpin { id: comfortValue; label: "value"; from: 0; to: 255 }
                Button { text: "Notify"; onClicked: vehiclePanel.notify(comfort.model[comfort.currentIndex].e, comfortValue.value) }
            }
            RowLayout {
                LabeledSpin { id: modeId; label: "mode id (0 mirror, 2 DRL)"; from: 0; to: 10 }
                LabeledSpin { id: modeSts; label: "status"; from: 0; to: 4 }
                Button { text: "Mode (13)"; onClicked: vehiclePanel.notify2(13, modeId.value, modeSts.value) }
            }
            RowLayout {
                LabeledSpin { id: spd; label: "speed km/h"; from: 0; to: 250; value: 50 }
                Button { text: "Speed (17)"; onClicked: vehiclePanel.speed(spd.value) }
                LabeledSpin { id: seat; label: "seat memory"; from: 0; to: 255 }
                Button { text: "Seat (41)"; onClicked: vehiclePanel.seatMemory(seat.value) }
            }
        }

        PanelGroup {
            title: "Driver assistance: the vehicle's answers"
            page: "assist"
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
                LabeledSpin { id: fcwLevel; objectName: "fcwLevel"; label: "FCW level (0–2)"; from: 0; to: 2 }
                Button { text: "FCW on at level"; onClicked: vehiclePanel.ebaFcwAnswer(false, 0, true, 1, true, fcwLevel.value) }
                Button { text: "FCW off"; onClicked: vehiclePanel.ebaFcwAnswer(false, 0, true, 0, false, 0) }
                Button { objectName: "fcwTimeout"; text: "FCW no answer"; onClicked: vehiclePanel.ebaFcwAnswer(false, 0, true, 4, true, 4) }
            }
        }

        PanelGroup {
            title: "Remote control: the vehicle's permissions"
            page: "remote"
            RowLayout {
                ColumnLayout {
                    spacing: 0
                    Label { text: "item (position)"; font.pixelSize: 11; opacity: 0.75 }
                    ComboBox {
                        id: remoteItem
                        objectName: "remoteItem"
                        implicitWidth: 190
                        textRole: "t"
                        model: [{ t: "light and horn (3)", p: 3 }, { t: "engine (4)", p: 4 }, { t: "air (5)", p: 5 },
                                { t: "seat (6)", p: 6 }, { t: "engine lock (7)", p: 7 }, { t: "door (8)", p: 8 },
                                { t: "window (12)", p: 12 }, { t: "sunroof (13)", p: 13 }, { t: "fault (0)", p: 0 },
                                { t: "vehicle (1)", p: 1 }]
                    }
                }
                LabeledSpin { id: remoteState; objectName: "remoteState"; label: "state (1 allowed)"; from: 0; to: 255; value: 0 }
                Button {
                    objectName: "remoteReport"; text: "Report (40)"
                    onClicked: vehiclePanel.remotePermission(remoteItem.model[remoteItem.currentIndex].p, remoteState.value)
                }
            }
        }

        PanelGroup {
            title: "Date and time: the vehicle's clocks"
            page: "datetime"
            Flow {
                Layout.fillWidth: true
                spacing: 4
                LabeledSpin { id: ty; label: "year"; from: 2000; to: 2099; value: 2024 }
                LabeledSpin { id: tmo; label: "month"; from: 1; to: 12; value: 6 }
                LabeledSpin { id: td; label: "day"; from: 1; to: 31; value: 15 }
                LabeledSpin { id: th; label: "hour"; from: 0; to: 23; value: 12 }
                LabeledSpin { id: tmi; label: "minute"; from: 0; to: 59; value: 30 }
                LabeledSpin { id: ts; label: "second"; from: 0; to: 59; value: 0 }
            }
            RowLayout {
                Button { text: "Cluster clock"; onClicked: vehiclePanel.ipcTime(ty.value, tmo.value, td.value, th.value, tmi.value, ts.value) }
                Button { text: "Vehicle network"; onClicked: vehiclePanel.vehicleNetworkTime(ty.value, tmo.value, td.value, th.value, tmi.value, ts.value, 0) }
                Button { text: "Navigation (UTC)"; onClicked: vehiclePanel.navigationTime(ty.value, tmo.value, td.value, th.value, tmi.value, ts.value, true) }
            }
        }

        PanelGroup {
            title: "Wi-Fi: networks in range"
            page: "wifi"
            RowLayout {
                TextField { id: ssid; objectName: "netSsid"; placeholderText: "name"; text: "Garage"; Layout.fillWidth: true }
                TextField { id: bssid; objectName: "netBssid"; placeholderText: "BSSID"; text: "02:00:00:00:00:01"; Layout.fillWidth: true }
            }
            RowLayout {
                ColumnLayout {
                    spacing: 0
                    Label { text: "authentication"; font.pixelSize: 11; opacity: 0.75 }
                    ComboBox {
                        id: auth
                        objectName: "netAuth"
                        implicitWidth: 150
                        model: [0, 1, 2, 3, 4].map(function (t) { return Codes.authType(t) })
                        currentIndex: 2
                    }
                }
                LabeledSpin { id: level; objectName: "netLevel"; label: "signal level"; from: 0; to: 4; value: 3 }
                TextField { id: netKey; objectName: "netKey"; placeholderText: "key"; echoMode: TextInput.Password; Layout.fillWidth: true }
            }
            RowLayout {
                Button { objectName: "addNetwork"; text: "In range"; onClicked: vehiclePanel.addNetwork(ssid.text, bssid.text, auth.currentIndex, level.value, netKey.text) }
                Button { text: "Gone"; onClicked: vehiclePanel.removeNetwork(bssid.text) }
            }
        }

        PanelGroup {
            title: "Hotspot: clients"
            page: "hotspot"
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
            title: "Telematics: the T-Box"
            page: "telematics"
            RowLayout {
                LabeledSpin { id: used; label: "plan used (MB)"; from: 0; to: 100000; value: 512 }
                LabeledSpin { id: total; label: "plan total (MB)"; from: 0; to: 100000; value: 2048 }
                Button { text: "Set"; onClicked: vehiclePanel.dataPlan(used.value, total.value) }
            }
            RowLayout {
                TextField { id: acct; placeholderText: "account password"; echoMode: TextInput.Password; Layout.fillWidth: true }
                Button { text: "Set"; onClicked: { vehiclePanel.accountPassword(acct.text); acct.text = "" } }
            }
            RowLayout {
                Label { text: "password check answers" }
                ComboBox {
                    implicitWidth: 210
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
            title: "Diagnostics: the line tester"
            page: "diagnostics"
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
                LabeledSpin { id: textReq; label: "request id"; from: 0; to: 200; value: 8 }
                TextField { id: lineText; placeholderText: "network name / address"; Layout.fillWidth: true }
                Button { text: "Request with text"; onClicked: vehiclePanel.lineTestText(textReq.value, lineText.text, 1) }
            }
            RowLayout {
                LabeledSpin { id: picture; label: "picture"; from: 0; to: 255 }
                Button { text: "Screen output (37)"; onClicked: vehiclePanel.notify(37, picture.value) }
            }
        }

        PanelGroup {
            title: "System: the head unit"
            page: "system"
            RowLayout {
                LabeledSpin { id: soc; objectName: "socTemperature"; label: "SOC °C"; from: -40; to: 150; value: 45 }
                Button { objectName: "socSet"; text: "Set"; onClicked: vehiclePanel.socTemperature(soc.value) }
                Button { objectName: "socHigh"; text: "Set, high-temperature report"; onClicked: vehiclePanel.socHighTemperature(soc.value) }
            }
            RowLayout {
                LabeledSpin { id: mdu; objectName: "mduTemperature"; label: "display °C"; from: -40; to: 150; value: 38 }
                Button { objectName: "mduSet"; text: "Set"; onClicked: vehiclePanel.displayTemperature(mdu.value) }
            }
            GridLayout {
                columns: 2
                Label { text: "software" }
                TextField { id: sw; objectName: "infoSoftware"; text: "SIM-1.4.2"; maximumLength: 12; Layout.fillWidth: true }
                Label { text: "hardware" }
                TextField { id: hw; objectName: "infoHardware"; text: "HW-B2"; maximumLength: 12; Layout.fillWidth: true }
                Label { text: "product id" }
                TextField { id: pid; objectName: "infoProduct"; text: "SIMHU0000000001"; maximumLength: 15; Layout.fillWidth: true }
                Label { text: "battery" }
                SpinBox { id: battery; objectName: "infoBattery"; from: 0; to: 100; value: 12; editable: true }
            }
            Button { objectName: "infoSet"; text: "Set the versions"; onClicked: vehiclePanel.systemInfo(sw.text, hw.text, pid.text, battery.value) }
            RowLayout {
                CheckBox { objectName: "refuseReset"; text: "refuse the next factory reset"; onToggled: vehiclePanel.refuseFactoryReset(checked) }
                Button { text: "Reset failed now (60)"; onClicked: vehiclePanel.factoryResetFailedNow() }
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
