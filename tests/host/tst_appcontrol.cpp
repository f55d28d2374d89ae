// CAppControl start sequence and the message-transfer singleton.
#include "hmi/AppControl.h"
#include "hmi/MessageTransfer.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtTest>
#include <thread>
#include <vector>

namespace {

void readyCallback(void*, int) {}

// Overrides startApp alone, so createAppControl still runs the base's code and this class records
// what was already visible when it called in.
class RecordingApp : public CAppControl
{
public:
    void startApp(void (*callback)(void*, int)) override
    {
        startedWith = callback;
        // A null context gives false. contextProperty returns an invalid QVariant for a name not
        // yet published.
        published = context && context->contextProperty("settingCtrl").isValid();
    }
    QQmlContext* context = nullptr;
    void (*startedWith)(void*, int) = nullptr;
    // Starts as true so that the test's !published check fails if startApp is not called at all.
    bool published = true;
};

} // namespace

class TestAppControl : public QObject
{
    Q_OBJECT

private slots:
    void createStartsThenPublishes()
    {
        QQmlEngine engine;
        // Declared after the engine and before app, so destruction runs app, context, engine and
        // the context does not outlive its engine.
        QQmlContext context(engine.rootContext());
        RecordingApp app;
        app.context = &context;
        app.createAppControl(&context, "settingCtrl", &readyCallback);
        QVERIFY(app.startedWith == &readyCallback);
        QVERIFY(!app.published); // startApp ran before the publication
        QCOMPARE(context.contextProperty("settingCtrl").value<QObject*>(), static_cast<QObject*>(&app));

        // The base's defaults do nothing, also without a context.
        CAppControl plain;
        plain.doAction(3);
        plain.createAppControl(nullptr, "x", nullptr);
    }

    void messageTransferCountsConnections()
    {
        CMessageTransfer* transfer = CMessageTransfer::instance();
        QVERIFY(transfer);
        QCOMPARE(CMessageTransfer::instance(), transfer);
        // The singleton lives for the whole process, so the test compares a difference, not an
        // absolute count.
        const int before = transfer->settingCtrlConnections();
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // Four threads of 1000 calls must add exactly 4000; an increment lost between threads
            // would leave the total lower.
            threads.emplace_back([] {
                for (int i = 0; i < 1000; ++i) {
                    CMessageTransfer::instance()->connectionSettingCtrl();
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        QCOMPARE(transfer->settingCtrlConnections(), before + 4000);
    }
};

QTEST_GUILESS_MAIN(TestAppControl)
#include "tst_appcontrol.moc"
