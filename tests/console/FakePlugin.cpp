// A small stand-in for the settings plug-in, with the same entry points: a
// controller with properties, overloads, signals (a record by value, a
// password, one emitted from another thread), a list model, a worker thread
// and the host exports. It lets the console be tested on its own.
#include <QMetaType>
#include <QObject>
#include <QQmlContext>
#include <QString>
#include <QThread>
#include <QVariant>
#include <thread>

#include "SettingCtrlPlugin.h"
#include "hmi/HmiLog.h"
#include "hmi/ListModel.h"

// Gives the console a controller whose reactions are fixed in advance. CreateAppControl makes one
// FakeCtrl on its first call, publishes it in the QML context under the given name and reports
// through the callback; the host exports then act on that same object through g_ctrl and do
// nothing before it exists. startWork hands a job to the worker's thread by a queued signal, the
// worker requeues itself until no hops are left, and the result returns queued into m_workResult.
// The other properties, overloads and signals give the console particular kinds of values to show,
// mask or refuse.
struct fake_rec_t
{
    int a;
    int b;
};
Q_DECLARE_METATYPE(fake_rec_t)
Q_DECLARE_METATYPE(fake_rec_t*)

// Bounces a counter through its own thread's queue a number of times before
// answering: settle has to wait for all of it.
class FakeWorker : public QObject
{
    Q_OBJECT
public slots:
    // Each hop takes one from left and adds one to value, so bounce(3, 0) ends in done(3). A left
    // of zero or less answers at once with the value as it came.
    void bounce(int left, int value)
    {
        if (left > 0) {
            // Requeued rather than called directly: the thread returns to its event loop between
            // hops, so one pass over its queue is no proof that the work has ended.
            QMetaObject::invokeMethod(this, "bounce", Qt::QueuedConnection, Q_ARG(int, left - 1),
                                      Q_ARG(int, value + 1));
            return;
        }
        emit done(value);
    }
signals:
    void done(int value);
};

class FakeCtrl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int iValue READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(bool bFlag READ flag WRITE setFlag NOTIFY flagChanged)
    Q_PROPERTY(double dRatio READ ratio WRITE setRatio NOTIFY ratioChanged)
    Q_PROPERTY(QString sName READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int iReadOnly READ readOnly CONSTANT)
    Q_PROPERTY(QString sTboxSMSPasswd WRITE setTboxPasswd)
    Q_PROPERTY(QString handSetPasswd READ handSetPasswd WRITE setHandSetPasswd)
    Q_PROPERTY(QObject* listModel READ listModel CONSTANT)
    Q_PROPERTY(int iWorkResult READ workResult NOTIFY workResultChanged)
    Q_PROPERTY(int iHostCalls READ hostCalls)
    Q_PROPERTY(int iBTSwitch READ btSwitch)

public:
    FakeCtrl()
    {
        // Registered under the spelling the signal declarations use, so that the records can be
        // looked up by name and carried by queued connections.
        qRegisterMetaType<fake_rec_t>("fake_rec_t");
        qRegisterMetaType<fake_rec_t*>("fake_rec_t*");
        m_model = new CListModel(2, this);
        for (int r = 0; r < 2; ++r) {
            auto* item = new CListItem;
            for (int c = 0; c < 2; ++c) {
                const QString text = QStringLiteral("r%1c%2").arg(r).arg(c);
                item->pushData(DATA_TYPE_STRING, text.utf16(), text.size());
            }
            m_model->addItem(item);
        }
        m_thread = new QThread; // lives until the process ends, like the real worker's
        // Without a parent, since QObject refuses to move an object that has one to another
        // thread.
        m_worker = new FakeWorker;
        m_worker->moveToThread(m_thread);
        // Connected after the move and queued, so startWork() returns before the first hop runs.
        connect(this, &FakeCtrl::workRequested, m_worker, &FakeWorker::bounce, Qt::QueuedConnection);
        connect(m_worker, &FakeWorker::done, this, &FakeCtrl::onWorkDone, Qt::QueuedConnection);
        m_thread->start();
    }

    int value() const { return m_value; }
    // Emits even when the value stays the same: setting 3 twice gives two signals.
    void setValue(int v)
    {
        m_value = v;
        emit valueChanged(v);
    }
    bool flag() const { return m_flag; }
    void setFlag(bool v)
    {
        m_flag = v;
        emit flagChanged();
    }
    double ratio() const { return m_ratio; }
    void setRatio(double v)
    {
        m_ratio = v;
        emit ratioChanged();
    }
    QString name() const { return m_name; }
    void setName(const QString& v)
    {
        m_name = v;
        emit nameChanged();
    }
    int readOnly() const { return 42; }
    void setTboxPasswd(const QString&) {}
    QString handSetPasswd() const { return m_handSetPasswd; }
    void setHandSetPasswd(const QString& v) { m_handSetPasswd = v; }
    QObject* listModel() const { return m_model; }
    int workResult() const { return m_workResult; }
    int hostCalls() const { return m_hostCalls; }
    int btSwitch() const { return m_btSwitch; }

    Q_INVOKABLE int add(int a, int b) { return a + b; }
    Q_INVOKABLE QString echo(const QString& s) { return s; }
    Q_INVOKABLE double half(double d) { return d / 2; }
    Q_INVOKABLE int over(int a) { return a; }
    Q_INVOKABLE int over(int a, int b) { return a * b; }
    // Differs from the overload above only in its parameter types, so the argument count alone
    // cannot choose between them. A false b gives a null string.
    Q_INVOKABLE QString over(const QString& s, bool b) { return b ? s : QString(); }
    Q_INVOKABLE QVariant roundTrip(const QVariant& v) { return v; }
    Q_INVOKABLE QObject* self() { return this; }
    Q_INVOKABLE void startWork(int hops) { emit workRequested(hops, 0); }
    // The tests compare these eight emissions in this order. The first one leaves m_value as it
    // is.
    Q_INVOKABLE void emitAll()
    {
        emit valueChanged(7);
        emit textSignal(QStringLiteral("hello"));
        emit recordSignal(fake_rec_t{1, 0x01020304});
        // Kept in a member so that the pointer emitted next stays valid after this method has
        // returned.
        m_rec = fake_rec_t{5, 6};
        emit recordPointerSignal(&m_rec);
        emit recordPointerSignal(nullptr);
        emit aPPasswordChanged(QStringLiteral("topsecret"));
        emit requestHandSetSingal(QStringLiteral("ssid"), QStringLiteral("topsecret"), QStringLiteral("2"));
        emit otherKey(QStringLiteral("topsecret"));
    }
    Q_INVOKABLE void emitFromThread()
    {
        std::thread t([this] { emit textSignal(QStringLiteral("from thread")); });
        // Joined so that the signal has been emitted before the call answers; a std::thread
        // destroyed while still joinable would end the process.
        t.join();
    }
    Q_INVOKABLE void logSomething()
    {
        zel_debug_log(2011, 2, "%s\n", "logSomething()");
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_fake = %d\n", "logSomething", 0);
    }

    void hostCall(int v)
    {
        ++m_hostCalls;
        m_btSwitch = v;
    }

public slots:
    void resetValue() { setValue(0); }

private slots:
    void onWorkDone(int value)
    {
        // Stored before the signal, so whoever reads the property on the signal finds the new
        // result.
        m_workResult = value;
        emit workResultChanged();
    }

signals:
    void valueChanged(int value);
    void flagChanged();
    void ratioChanged();
    void nameChanged();
    void workResultChanged();
    void textSignal(QString text);
    void recordSignal(fake_rec_t rec);
    void recordPointerSignal(fake_rec_t* rec);
    void aPPasswordChanged(QString sAPPasswd);
    void requestHandSetSingal(QString handSetSSID, QString handSetPasswd, QString handSetAuthType);
    void otherKey(QString wifiPassword);
    void workRequested(int left, int value);

private:
    int m_value = 1;
    bool m_flag = false;
    double m_ratio = 0.5;
    QString m_name = QStringLiteral("fake");
    QString m_handSetPasswd = QStringLiteral("NONE");
    CListModel* m_model = nullptr;
    QThread* m_thread = nullptr;
    FakeWorker* m_worker = nullptr;
    int m_workResult = 0;
    int m_hostCalls = 0;
    int m_btSwitch = -1;
    fake_rec_t m_rec{0, 0};
};

static FakeCtrl* g_ctrl = nullptr;

extern "C" {
void CreateAppControl(void* context, QString name, void (*callback)(void*, int), void* data)
{
    zel_debug_log(2011, 8, "%s\n", "CreateAppControl");
    // A second call publishes the same controller again, perhaps under another name, with its
    // values kept.
    if (!g_ctrl)
        g_ctrl = new FakeCtrl;
    static_cast<QQmlContext*>(context)->setContextProperty(name, g_ctrl);
    callback(data, 1);
}

void DestroyAppControl()
{
    // Leaves g_ctrl in place: a later start finds the old controller and its state.
    zel_debug_log(2011, 8, "%s\n", "DestroyAppControl()");
}

void settingCtrl_host_setBTSwitchStatus(int on)
{
    if (g_ctrl)
        g_ctrl->hostCall(on);
}

void settingCtrl_host_ign_pSleepOut()
{
    if (g_ctrl)
        g_ctrl->hostCall(100);
}
}

#include "FakePlugin.moc"
