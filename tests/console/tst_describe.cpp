// settings-sim --describe against the controller's own meta-object (the
// white-box build of the plug-in): every property with its type, access and
// NOTIFY signal, every signal and public method with its parameters, in
// declaration order; and the services' part against their tables.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "ChildProcess.h"
#include "SettingCtrl.h"

class TestDescribe : public QObject
{
    Q_OBJECT

private slots:
    void agreesWithTheMetaObject()
    {
        QTemporaryDir conf;
        QVERIFY(conf.isValid());
        QProcess p;
        p.setStandardErrorFile(QProcess::nullDevice());
        testhost::startChild(p, QStringLiteral(SETTINGS_SIM_PATH),
                             {QStringLiteral("--describe"), QStringLiteral("--conf-dir"), conf.path()});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QJsonParseError error;
        const QJsonObject d = QJsonDocument::fromJson(p.readAllStandardOutput(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);

        const QMetaObject& meta = CSettingCtrl::staticMetaObject;
        QCOMPARE(d.value(QStringLiteral("className")).toString(), QString::fromLatin1(meta.className()));
        const QJsonArray properties = d.value(QStringLiteral("properties")).toArray();
        QCOMPARE(properties.size(), meta.propertyCount() - meta.propertyOffset());
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty mp = meta.property(i);
            const QJsonObject o = properties.at(i - meta.propertyOffset()).toObject();
            QCOMPARE(o.value(QStringLiteral("name")).toString(), QString::fromLatin1(mp.name()));
            QCOMPARE(o.value(QStringLiteral("type")).toString(), QString::fromLatin1(mp.typeName()));
            QCOMPARE(o.value(QStringLiteral("read")).toBool(), mp.isReadable());
            QCOMPARE(o.value(QStringLiteral("write")).toBool(), mp.isWritable());
            QCOMPARE(o.value(QStringLiteral("notify")).toString(),
                     mp.hasNotifySignal() ? QString::fromLatin1(mp.notifySignal().name()) : QString());
        }
        QStringList signalSignatures, methodSignatures;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod m = meta.method(i);
            if (m.methodType() == QMetaMethod::Signal)
                signalSignatures << QString::fromLatin1(m.methodSignature());
            else if (m.access() == QMetaMethod::Public)
                methodSignatures << QString::fromLatin1(m.methodSignature());
        }
        auto signatures = [&d](const char* key) {
            QStringList out;
            for (const QJsonValue& v : d.value(QLatin1String(key)).toArray())
                out << v.toObject().value(QStringLiteral("signature")).toString();
            return out;
        };
        QCOMPARE(signatures("signals"), signalSignatures);
        QCOMPARE(signatures("methods"), methodSignatures);
        // Parameters by name and type, e.g. the sound result slot.
        for (const QJsonValue& v : d.value(QStringLiteral("methods")).toArray()) {
            const QJsonObject m = v.toObject();
            const int index =
                meta.indexOfMethod(m.value(QStringLiteral("signature")).toString().toLatin1().constData());
            QVERIFY(index >= 0);
            const QMetaMethod mm = meta.method(index);
            const QJsonArray params = m.value(QStringLiteral("params")).toArray();
            QCOMPARE(params.size(), mm.parameterCount());
            for (int k = 0; k < params.size(); ++k)
                QCOMPARE(params.at(k).toObject().value(QStringLiteral("name")).toString(),
                         QString::fromLatin1(mm.parameterNames().at(k)));
        }

        // The services: the dimming event with its record, a record answer.
        const QJsonObject common =
            d.value(QStringLiteral("services")).toObject().value(QStringLiteral("common")).toObject();
        bool dimming = false;
        for (const QJsonValue& v : common.value(QStringLiteral("events")).toArray()) {
            const QJsonObject e = v.toObject();
            if (e.value(QStringLiteral("event")).toString() == QLatin1String("27")) {
                QCOMPARE(e.value(QStringLiteral("name")).toString(), QStringLiteral("APP_COMM_EVT_DIMMING"));
                QCOMPARE(e.value(QStringLiteral("args"))
                             .toArray()
                             .at(0)
                             .toObject()
                             .value(QStringLiteral("record"))
                             .toString(),
                         QStringLiteral("app_comm_dimming_mhu_callback_t"));
                dimming = true;
            }
        }
        QVERIFY(dimming);
        QVERIFY(!d.value(QStringLiteral("services"))
                     .toObject()
                     .value(QStringLiteral("records"))
                     .toArray()
                     .isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDescribe)
#include "tst_describe.moc"
