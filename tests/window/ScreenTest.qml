// Helpers shared by the screen tests: user gestures and checks on the event
// view (the services' journal and the controller's signals, in order).
import QtQuick 2.15
import QtTest 1.15

TestCase {
    id: tc
    when: windowShown
    visible: true // a TestCase is hidden by default; the screens are clicked
    width: 1000
    height: 560
    readonly property int timeout: 10000

    function item(parentItem, name) {
        var found = findChild(parentItem, name)
        verify(found !== null, "no item " + name)
        reveal(found)
        return found
    }
    // Scrolls every flickable around `it` so that a finger can reach it.
    function reveal(it) {
        for (var p = it.parent; p; p = p.parent) {
            if (p.contentY === undefined || p.contentHeight === undefined || p.contentItem === undefined)
                continue
            var at = it.mapToItem(p.contentItem, 0, 0)
            var top = Math.max(0, Math.min(at.y - 40, p.contentHeight - p.height))
            if (at.y < p.contentY || at.y + it.height > p.contentY + p.height)
                p.contentY = top
        }
    }
    // Clicks the slider where `value` lies, as a finger would.
    function slideTo(slider, value) {
        var handle = slider.handle ? slider.handle.width : 0
        var pos = (value - slider.from) / (slider.to - slider.from)
        mouseClick(slider, slider.leftPadding + handle / 2 + pos * (slider.availableWidth - handle), slider.height / 2)
    }
    function typeText(field, text) {
        mouseClick(field)
        field.selectAll()
        keyClick(Qt.Key_Delete)
        for (var i = 0; i < text.length; ++i)
            keyClick(text.charAt(i))
    }
    // Where the event view is now; later checks look from here on.
    function mark() {
        eventLog.flush()
        return eventLog.count
    }
    // Waits for a row and returns its index.
    function waitEvent(kind, name, argsPart, from) {
        tryVerify(function () { return eventLog.find(kind, name, argsPart, from) >= 0 }, timeout,
                  kind + " " + name + " " + argsPart)
        return eventLog.find(kind, name, argsPart, from)
    }
    // Fails when `text` appears anywhere in the event view from `from` on.
    function neverShown(text, from) {
        eventLog.flush()
        for (var i = from; i < eventLog.count; ++i)
            verify(eventLog.line(i).indexOf(text) < 0, "shown: " + eventLog.line(i))
    }
}
