// What the coded values of the controller mean, for the screens to show
// beside the number: "1 (12-hour)". A value without a meaning shows as the
// bare number.
.pragma library

function described(value, names) {
    if (value === undefined || value === null)
        return "n/a"
    var name = names[String(value)]
    return name === undefined ? String(value) : String(value) + " (" + name + ")"
}

// Wi-Fi authentication (key management) type: 0 is an open network, the
// others need a key and go to the network manager as they are.
function authType(t) {
    var n = parseInt(t, 10)
    if (isNaN(n)) return String(t)
    return n === 0 ? "0 (open)" : n + " (with key)"
}
// Station and hotspot radio: 0 on, 1 off.
function radio(v) { return described(v, { "0": "on", "1": "off" }) }
function dayNight(v) { return described(v, { "0": "day", "1": "night" }) }
function hourMode(v) { return described(v, { "0": "24-hour", "1": "12-hour" }) }
function amPm(v) { return described(v, { "0": "AM", "1": "PM" }) }
function onOff(v) { return described(v, { "0": "off", "1": "on" }) }
// The function the driver assistance page edits.
function assistance(v) { return described(v, { "0": "EBA", "1": "BSD", "2": "FCW" }) }
// A remote permission as this screen sets it.
function remote(v) { return described(v, { "0": "not allowed", "1": "allowed" }) }
function ipcTimeState(v) { return described(v, { "0": "no error seen", "1": "a cluster time was refused" }) }
// Request pending (clamp status) of the driver assistance page.
function pending(v) { return described(v, { "0": "none", "1": "waiting for the vehicle" }) }
// BSD and EBA as the vehicle answers them; 4 is no answer.
function assistStatus(v) { return described(v, { "0": "off", "1": "on", "4": "no answer" }) }
