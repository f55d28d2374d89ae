import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml"

ScreenTest {
    name: "SoundScreen"
    SoundPage { id: page; anchors.fill: parent }

    // Slider → service request → confirmation → NOTIFY → the screen re-reads.
    function test_balanceRoundTrip() {
        var m = mark()
        slideTo(item(page, "iBalanceSlider"), 11)
        var request = waitEvent("call", "app_sound_set_param_value", "[4,11]", m)
        var confirmation = waitEvent("signal", "balanceChanged", "", request)
        verify(confirmation > request)
        tryCompare(item(page, "iBalanceValue"), "text", "11", timeout)
        compare(settingCtrl.iBalance, 11)
        tryCompare(item(page, "iBalanceSlider"), "value", 11, timeout)
    }

    function test_bandAndVolume() {
        var m = mark()
        slideTo(item(page, "iBand3Slider"), 2)
        var request = waitEvent("call", "app_sound_set_param_value", "[28,2]", m)
        waitEvent("signal", "band3Changed", "", request)
        tryCompare(item(page, "iBand3Value"), "text", "2", timeout)

        m = mark()
        slideTo(item(page, "iMediaVolSlider"), 20)
        request = waitEvent("call", "app_sound_set_param_value", "[13,20]", m)
        waitEvent("signal", "mediaVolChanged", "", request)
        tryCompare(item(page, "iMediaVolValue"), "text", "20", timeout)
    }

    function test_trebleThroughInvokables() {
        var m = mark()
        slideTo(item(page, "getTrebleSlider"), 20)
        var request = waitEvent("call", "app_sound_set_param_value", "[8,20]", m)
        waitEvent("signal", "trebleChanged", "", request)
        tryCompare(item(page, "getTrebleValue"), "text", "20", timeout)
    }

    function test_audioReset() {
        var m = mark()
        mouseClick(item(page, "audioResetButton"))
        var request = waitEvent("call", "app_common_req_common_reset", "", m)
        waitEvent("signal", "audioresetSucess", "", request)
        tryCompare(item(page, "audioResetNote"), "text", "audio reset done", timeout)
    }
}
