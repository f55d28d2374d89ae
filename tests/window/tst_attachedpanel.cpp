// The vehicle panel of settings-sim --attach: every action goes over the
// control channel to the services of a second process (settings-host),
// whose controller sees it; the services of this process are not touched.
#include <QTemporaryDir>
#include <QTest>

#include "ChannelPeers.h"
#include "console/ChannelClient.h"
#include "simsvc/SimControl.h"
#include "window/VehiclePanel.h"

using namespace channeltest;

class TestAttachedPanel : public QObject
{
    Q_OBJECT

private slots:
    void actionsReachTheOtherProcess();
};

void TestAttachedPanel::actionsReachTheOtherProcess()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString socket = dir.filePath(QStringLiteral("panel.sock"));
    Host host(socket, dir.path());
    QVERIFY(!host.waitFor(QStringLiteral("settings-host: settingCtrl published")).isEmpty());

    console::ChannelClient channel;
    QString error;
    QVERIFY2(channel.connect(socket, &error), qPrintable(error));
    simwindow::VehiclePanel panel;
    panel.setChannel([&channel](const QJsonObject& request) { return channel.request(request, 60000); });

    QCOMPARE(panel.setAutomatic(QStringLiteral("sound"), true), QString());
    QCOMPARE(panel.automatic(QStringLiteral("sound")), true);
    QCOMPARE(panel.automatic(QStringLiteral("common")), false);
    QVERIFY(panel.functions(QStringLiteral("sound")).contains(QStringLiteral("app_sound_get_balance")));
    QCOMPARE(panel.pendingStarts(), QStringList());

    QCOMPARE(panel.dimming(9, 4, 7, 7, 7, 7), QString());
    QVERIFY(!host.waitFor(QStringLiteral("signal brightnessChanged")).isEmpty());
    QCOMPARE(host.property(QStringLiteral("iBrightness")), QStringLiteral("9"));
    QCOMPARE(panel.dimmingLevels(), (QVariantList{9, 4, 7, 7, 7, 7}));
    // The position light notifies in automatic mode.
    QCOMPARE(panel.setAutomatic(QStringLiteral("common"), true), QString());
    panel.setPositionLight(1);
    QCOMPARE(panel.positionLight(), 1);
    QVERIFY(!host.waitFor(QStringLiteral("signal dayNightStatusChanged")).isEmpty());

    // The sound service answers the screen's balance by itself now.
    host.write("iBalance=4");
    QVERIFY(!host.waitFor(QStringLiteral("signal balanceChanged")).isEmpty());
    QCOMPARE(host.property(QStringLiteral("iBalance")), QStringLiteral("4"));

    QCOMPARE(panel.addNetwork(QStringLiteral("Garage"), QStringLiteral("02:00:00:00:00:01"), 2, 3,
                              QStringLiteral("right-key-1")),
             QString());
    const QStringList networks = panel.wifiState().value(QStringLiteral("networks")).toStringList();
    QVERIFY2(networks.join(' ').contains(QStringLiteral("Garage 02:00:00:00:00:01")),
             qPrintable(networks.join(',')));
    QVERIFY(!panel.wifiState().contains(QStringLiteral("key")));
    QCOMPARE(panel.systemInfo(QStringLiteral("SW9"), QStringLiteral("HW9"), QStringLiteral("PID9"), 13),
             QString());

    // Refusals come back from the other process as the panel's errors.
    QVERIFY(!panel.inject(QStringLiteral("common"), QStringLiteral("99999"), QStringLiteral("[]")).isEmpty());
    QVERIFY(
        panel
            .answer(QStringLiteral("sound"), QStringLiteral("app_sound_get_balance"), QStringLiteral("\"x\""))
            .contains(QStringLiteral("app_sound_get_balance")));
    QVERIFY(!panel.lastError().isEmpty());
    QCOMPARE(panel.bsdAnswer(1), QString());
    QVERIFY(panel.lastError().isEmpty());

    // Nothing of it happened to this process's own services.
    for (simsvc::Service s : {simsvc::Service::Sound, simsvc::Service::Common, simsvc::Service::Wifi})
        QCOMPARE(simsvc::peekCalls(s).size(), 0);
    QCOMPARE(simsvc::autoMode(simsvc::Service::Sound), false);
    QCOMPARE(simsvc::positionLight(), 0);

    // A broken channel is an error, not a hang.
    channel.close();
    QVERIFY(panel.dimming(1, 1, 1, 1, 1, 1).contains(QStringLiteral("closed")));
    QCOMPARE(host.finish(), 0);
}

QTEST_GUILESS_MAIN(TestAttachedPanel)

#include "tst_attachedpanel.moc"
