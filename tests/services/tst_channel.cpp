// The control channel end to end: settings-host (dlopen + CreateAppControl,
// as the HMI host) runs as a second process with SETTINGS_SIM_CONTROL set,
// and this test drives its simulated services over the socket, directly and
// through settings-sim --attach, while the host reports what its controller
// sees on its standard output.
#include "ChannelPeers.h"
#include "ConsoleAnswers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace channeltest;

namespace {

using consoleanswers::fnNames;
using consoleanswers::isOk;
using consoleanswers::op;

// Runs settings-sim with `args`, feeding it `input`; its standard output
// lines and its exit code.
int runSim(const QStringList& args, const QByteArray& input, QList<QByteArray>* lines, QString* err = nullptr)
{
    QProcess p;
    const int code = testhost::runChild(p, QStringLiteral(SETTINGS_SIM_PATH), args, input, kWaitMs);
    *lines = p.readAllStandardOutput().split('\n');
    while (!lines->isEmpty() && lines->constLast().isEmpty())
        lines->removeLast();
    if (err)
        *err = QString::fromLocal8Bit(p.readAllStandardError());
    return code;
}

} // namespace

class TestChannel : public QObject
{
    Q_OBJECT

private slots:
    void drivesAnotherProcess();
    void docSession();
    void misbehavingClients();
    void sameAnswersAsTheConsole();
    void attachedWindow();
    void socketPath_data();
    void socketPath();

private:
    QTemporaryDir m_dir;
};

// A host of the tests' kind, and a console in this process: the dimming
// level changed on the vehicle side and a sound confirmation answered over
// the channel reach the host's controller.
void TestChannel::drivesAnotherProcess()
{
    QVERIFY(m_dir.isValid());
    const QString socket = m_dir.filePath(QStringLiteral("drive.sock"));
    Host host(socket, m_dir.path());
    QVERIFY(!host.waitFor(QStringLiteral("settings-host: settingCtrl published, ready 1")).isEmpty());
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(socket).constData(), &st), 0);
    QVERIFY(S_ISSOCK(st.st_mode));
    QCOMPARE(int(st.st_mode & 0777), 0600);

    Client c(socket);
    QVERIFY(c.connected());
    QVERIFY(isOk(c.send(op("calls", {{QStringLiteral("service"), QStringLiteral("sound")}}))));
    // The host's screen moves the balance; the service answers it.
    host.write("iBalance=3");
    QVERIFY(!host.waitFor(QStringLiteral("iBalance = ")).isEmpty());
    QJsonObject a = c.send(op("calls", {{QStringLiteral("service"), QStringLiteral("sound")}}));
    QVERIFY(isOk(a));
    QVERIFY2(a.value(QStringLiteral("calls"))
                 .toArray()
                 .contains(QJsonObject{{QStringLiteral("fn"), QStringLiteral("app_sound_set_param_value")},
                                       {QStringLiteral("args"), QJsonArray{4, 3}}}),
             QJsonDocument(a).toJson().constData());
    QVERIFY(isOk(c.send(op("answer", {{QStringLiteral("service"), QStringLiteral("sound")},
                                      {QStringLiteral("fn"), QStringLiteral("app_sound_get_balance")},
                                      {QStringLiteral("value"), 3}}))));
    a = c.send(op("inject", {{QStringLiteral("service"), QStringLiteral("sound")},
                             {QStringLiteral("event"), QStringLiteral("sound")},
                             {QStringLiteral("args"), QJsonArray{5, 0}},
                             {QStringLiteral("id"), QStringLiteral("confirm")}}));
    QVERIFY(isOk(a));
    QCOMPARE(a.value(QStringLiteral("id")).toString(), QStringLiteral("confirm"));
    QVERIFY(!host.waitFor(QStringLiteral("signal balanceChanged")).isEmpty());
    QCOMPARE(host.property(QStringLiteral("iBalance")), QStringLiteral("3"));
    // A wait for the other process's next call, and an expectation on it.
    host.write("iBalance=5");
    a = c.send(op("wait", {{QStringLiteral("service"), QStringLiteral("sound")},
                           {QStringLiteral("call"), QStringLiteral("app_sound_set_param_value")},
                           {QStringLiteral("timeout"), 60000}}));
    QCOMPARE(a.value(QStringLiteral("call")).toObject().value(QStringLiteral("args")).toArray(),
             (QJsonArray{4, 5}));
    a = c.send(op("expect", {{QStringLiteral("service"), QStringLiteral("sound")},
                             {QStringLiteral("calls"),
                              QJsonArray{QJsonObject{{QStringLiteral("fn"), QStringLiteral("nothing")}}}}}));
    QVERIFY2(a.value(QStringLiteral("error")).toString().startsWith(QStringLiteral("expect: sound call 0")),
             QJsonDocument(a).toJson().constData());
    QVERIFY(isOk(c.send(op("expect", {{QStringLiteral("service"), QStringLiteral("sound")},
                                      {QStringLiteral("calls"), QJsonArray()}}))));
    a = c.send(op("wait", {{QStringLiteral("signal"), QStringLiteral("balanceChanged")}}));
    QVERIFY2(a.value(QStringLiteral("error"))
                 .toString()
                 .contains(QStringLiteral("unknown field \"signal\" for op \"wait\"")),
             QJsonDocument(a).toJson().constData());

    // The vehicle's day level, changed on the vehicle side.
    QVERIFY(isOk(c.send(op("vehicle", {{QStringLiteral("action"), QStringLiteral("dimming")},
                                       {QStringLiteral("args"), QJsonArray{9, 4, 7, 7, 7, 7}}}))));
    QVERIFY(!host.waitFor(QStringLiteral("signal brightnessChanged")).isEmpty());
    QCOMPARE(host.property(QStringLiteral("iBrightness")), QStringLiteral("9"));

    // Modes, processes, settling; the controller's operations are not here.
    QVERIFY(isOk(c.send(
        op("mode", {{QStringLiteral("service"), QStringLiteral("all")}, {QStringLiteral("auto"), true}}))));
    a = c.send(op("registered", {{QStringLiteral("service"), QStringLiteral("sound")}}));
    QCOMPARE(a.value(QStringLiteral("auto")).toBool(), true);
    QCOMPARE(a.value(QStringLiteral("registered")).toArray(), QJsonArray{QStringLiteral("sound")});
    // Automatic mode: the service confirms the screen's change by itself.
    host.write("iBalance=-2");
    QVERIFY(!host.waitFor(QStringLiteral("signal balanceChanged")).isEmpty());
    QVERIFY(isOk(c.send(op("settle", {{QStringLiteral("ms"), 10}}))));
    QCOMPARE(host.property(QStringLiteral("iBalance")), QStringLiteral("-2"));
    a = c.send(
        op("process", {{QStringLiteral("name"), QStringLiteral("app-x")}, {QStringLiteral("state"), 1}}));
    QCOMPARE(a.value(QStringLiteral("state")).toInt(), 1);
    a = c.send(op("get", {{QStringLiteral("name"), QStringLiteral("iBalance")}}));
    QVERIFY(a.value(QStringLiteral("error")).toString().contains(QStringLiteral("needs the plug-in")));

    // settings-sim --attach --headless: the console against the host.
    QList<QByteArray> lines;
    const QByteArray script = "{\"op\":\"vehicle\",\"action\":\"dimming\",\"args\":[5,4,7,7,7,7]}\n"
                              "\n"
                              "{\"op\":\"calls\",\"service\":\"common\"}\n"
                              "{\"op\":\"quit\"}\n"
                              "{\"op\":\"help\"}\n";
    QCOMPARE(runSim({QStringLiteral("--attach"), socket, QStringLiteral("--headless")}, script, &lines), 0);
    QCOMPARE(lines.size(), 3); // nothing after quit
    QCOMPARE(lines.at(0), QByteArray("{\"ok\":true}"));
    QVERIFY2(fnNames(QJsonDocument::fromJson(lines.at(1)).object())
                 .contains(QStringLiteral("app_common_get_dimming_setting")),
             lines.at(1).constData());
    QCOMPARE(lines.at(2), QByteArray("{\"ok\":true}"));
    QCOMPARE(host.property(QStringLiteral("iBrightness")), QStringLiteral("5"));

    c.close();
    QCOMPARE(host.finish(), 0);
    QVERIFY2(!QFileInfo::exists(socket), "the socket is removed at exit");
}

// The session of docs/services.md, pasted as the document shows it: the
// host's lines (what it prints, and the property lines typed into it) and
// the attached console's commands, each followed by its answer there.
void TestChannel::docSession()
{
    QVERIFY(m_dir.isValid());
    QFile doc(QStringLiteral(SERVICES_DOC_PATH));
    QVERIFY(doc.open(QIODevice::ReadOnly));
    const QList<QByteArray> text = doc.readAll().split('\n');
    int at = text.indexOf("### A session");
    QVERIFY(at >= 0);
    // The fenced blocks of the section: the host's terminal, the console's,
    // then the host's again.
    QList<QList<QByteArray>> blocks;
    for (++at; at < text.size() && !text.at(at).startsWith("#"); ++at) {
        if (text.at(at) != "```")
            continue;
        QList<QByteArray> block;
        for (++at; at < text.size() && text.at(at) != "```"; ++at)
            block << text.at(at);
        blocks << block;
    }
    QCOMPARE(blocks.size(), 3);
    QVERIFY(blocks.at(0).value(0).startsWith("$ SETTINGS_SIM_CONTROL="));
    QVERIFY(blocks.at(1).value(0).startsWith("$ build/bin/settings-sim --attach "));

    const QString socket = m_dir.filePath(QStringLiteral("doc.sock"));
    Host host(socket, m_dir.path());
    // A line the host prints is waited for; any other line is typed into it.
    auto hostLines = [&host](const QList<QByteArray>& lines) {
        for (const QByteArray& line : lines) {
            if (line.startsWith('$'))
                continue;
            if (line.startsWith("settings-host: ") || line.startsWith("signal ") || line.contains(" = ")) {
                if (host.waitFor(QString::fromUtf8(line)) != QString::fromUtf8(line))
                    return false;
            } else {
                host.write(line);
            }
        }
        return true;
    };
    QVERIFY(hostLines(blocks.at(0)));

    QByteArray script;
    QList<QByteArray> expected;
    for (const QByteArray& line : blocks.at(1).mid(1)) {
        if (line.startsWith("{\"op\""))
            script += line + '\n';
        else
            expected << line;
    }
    QList<QByteArray> answers;
    QCOMPARE(runSim({QStringLiteral("--attach"), socket, QStringLiteral("--headless")}, script, &answers), 0);
    QCOMPARE(answers, expected);

    QVERIFY(hostLines(blocks.at(2)));
    QCOMPARE(host.finish(), 0);
}

// Garbage, oversize lines, clients that go away mid-line or stop reading:
// each gets an error or is dropped, and the host serves on.
void TestChannel::misbehavingClients()
{
    QVERIFY(m_dir.isValid());
    const QString socket = m_dir.filePath(QStringLiteral("bad.sock"));
    Host host(socket, m_dir.path());
    QVERIFY(!host.waitFor(QStringLiteral("settings-host: settingCtrl published")).isEmpty());
    const QJsonObject probe = op("functions", {{QStringLiteral("service"), QStringLiteral("sound")}});

    {
        // Gone in the middle of a line.
        Client half(socket);
        QVERIFY(half.writeAll("{\"op\":\"inject\",\"service\":\"sou"));
    }
    {
        // 1 MiB of garbage without a line end, then gone.
        Client garbage(socket);
        QVERIFY(garbage.writeAll(QByteArray(1 << 20, 'x')));
    }
    {
        // 1 MiB of garbage and more, then a line end: one error for the
        // whole line; the next line is served.
        Client garbage(socket);
        QVERIFY(garbage.writeAll(QByteArray((1 << 20) + 4096, '{') + '\n'));
        QJsonObject a = QJsonDocument::fromJson(garbage.readLine()).object();
        QVERIFY(a.value(QStringLiteral("error")).toString().contains(QStringLiteral("longer than 1048576")));
        QVERIFY(isOk(garbage.send(probe)));
        // Lines of binary garbage are errors, one answer each.
        QByteArray binary;
        for (int i = 0; i < 256; ++i)
            binary.append(char(i == '\n' ? 0 : i));
        QVERIFY(garbage.writeAll(binary + "\n[1,2]\n{\"op\":7}\n"));
        QVERIFY(QJsonDocument::fromJson(garbage.readLine())
                    .object()
                    .value(QStringLiteral("error"))
                    .toString()
                    .contains(QStringLiteral("malformed JSON")));
        QVERIFY(QJsonDocument::fromJson(garbage.readLine())
                    .object()
                    .value(QStringLiteral("error"))
                    .toString()
                    .contains(QStringLiteral("JSON object")));
        QVERIFY(QJsonDocument::fromJson(garbage.readLine())
                    .object()
                    .value(QStringLiteral("error"))
                    .toString()
                    .contains(QStringLiteral("must be a string")));
    }
    // A client that sends and never reads: its answers pile up until the
    // server stops reading it; the others are served meanwhile.
    Client stalled(socket);
    QVERIFY(stalled.connected());
    const QByteArray help = "{\"op\":\"help\"}\n";
    QByteArray flood;
    for (int i = 0; i < 20000; ++i)
        flood += help;
    qint64 sent = 0;
    for (int round = 0; round < 50 && sent < flood.size(); ++round)
        sent += stalled.writeSome(flood.mid(int(sent)));
    Client other(socket);
    QVERIFY(isOk(other.send(probe)));
    QCOMPARE(host.property(QStringLiteral("iHourMode")), QStringLiteral("1"));
    stalled.close();

    // A client that sends a long script at once and only then reads: every
    // line is answered, in order, however far the answers pile up. One that
    // stops sending (half-closes) still gets the answers to its whole lines,
    // then the end.
    {
        Client script(socket);
        QByteArray lines;
        constexpr int kLines = 5000;
        for (int i = 0; i < kLines; ++i)
            lines += "{\"op\":\"help\",\"id\":" + QByteArray::number(i) + "}\n";
        qint64 sent = 0;
        int answered = 0;
        while (sent < lines.size()) {
            sent += script.writeSome(lines.mid(int(sent)));
            // Read what is there without waiting for more.
            while (answered < kLines && script.hasLine()) {
                QCOMPARE(
                    QJsonDocument::fromJson(script.readLine()).object().value(QStringLiteral("id")).toInt(),
                    answered);
                ++answered;
            }
            if (sent < lines.size())
                QVERIFY(script.waitReadable());
        }
        // All sent: from here on the client only reads.
        for (; answered < kLines; ++answered)
            QCOMPARE(QJsonDocument::fromJson(script.readLine()).object().value(QStringLiteral("id")).toInt(),
                     answered);
    }
    {
        // The lines and the end arrive together while the server is busy
        // with another client's settle.
        Client busy(socket);
        QVERIFY(busy.writeAll("{\"op\":\"settle\",\"ms\":300}\n"));
        Client ending(socket);
        QVERIFY(ending.writeAll("{\"op\":\"functions\",\"service\":\"net\"}\n{\"op\":\"calls\",\"serv"));
        ending.shutdownWrite();
        QVERIFY(isOk(QJsonDocument::fromJson(ending.readLine()).object()));
        QVERIFY(ending.closedByPeer()); // the part line is not answered
        QVERIFY(isOk(QJsonDocument::fromJson(busy.readLine()).object()));
    }

    // "quit" ends that connection only.
    QVERIFY(isOk(other.send(op("quit"))));
    QVERIFY(other.closedByPeer());
    Client last(socket);
    QVERIFY(isOk(last.send(probe)));
    last.close();
    QCOMPARE(host.finish(), 0);
}

// The console and the channel run the same operations: the same lines get
// the same answers.
void TestChannel::sameAnswersAsTheConsole()
{
    QVERIFY(m_dir.isValid());
    const QByteArray script =
        "{\"op\":\"functions\",\"service\":\"net\",\"id\":1}\n"
        "{\"op\":\"answer\",\"service\":\"sound\",\"fn\":\"app_sound_get_balance\",\"value\":\"x\"}\n"
        "{\"op\":\"answer\",\"service\":\"common\",\"fn\":\"app_common_get_lock_setting\","
        "\"value\":\"zz\"}\n"
        "{\"op\":\"answer\",\"service\":\"radio\",\"fn\":\"f\",\"value\":1}\n"
        "{\"op\":\"inject\",\"service\":\"wifi\",\"event\":\"boom\"}\n"
        "{\"op\":\"inject\",\"service\":\"common\",\"event\":{}}\n"
        "{\"op\":\"vehicle\",\"action\":\"getDimming\"}\n"
        "{\"op\":\"vehicle\",\"action\":\"positionLight\",\"args\":[\"on\"]}\n"
        "{\"op\":\"vehicle\",\"action\":\"fly\"}\n"
        "{\"op\":\"process\",\"name\":\"app-y\",\"state\":3}\n"
        "{\"op\":\"process\",\"name\":\"app-y\",\"start\":true}\n"
        "{\"op\":\"mode\",\"service\":\"sound\"}\n"
        "{\"op\":\"settle\",\"ms\":-1}\n"
        "{\"op\":\"reset\"}\n"
        "{\"op\":\"registered\",\"service\":\"net\"}\n"
        "{\"op\":\"settle\",\"msec\":1}\n"
        "{\"op\":\"reset\",\"all\":true}\n"
        "{\"op\":\"calls\",\"service\":\"sound\",\"fn\":5}\n"
        "{\"op\":\"expect\",\"service\":\"sound\",\"calls\":\"x\"}\n"
        "{\"op\":\"wait\",\"service\":\"sound\",\"call\":\"x\",\"timeout\":-1}\n"
        "{\"op\":\"quit\",\"now\":true}\n"
        "not json\n";
    QList<QByteArray> console, channel;
    QCOMPARE(runSim({QStringLiteral("--headless"), QStringLiteral("--conf-dir"),
                     m_dir.filePath(QStringLiteral("console-conf"))},
                    script, &console),
             0);
    const QString socket = m_dir.filePath(QStringLiteral("same.sock"));
    Host host(socket, m_dir.path());
    QVERIFY(!host.waitFor(QStringLiteral("settings-host: settingCtrl published")).isEmpty());
    // The host's plug-in has registered its callbacks; the console's has not
    // been started.
    QCOMPARE(runSim({QStringLiteral("--attach"), socket, QStringLiteral("--headless")}, script, &channel), 0);
    QCOMPARE(channel.size(), console.size());
    for (int i = 0; i < console.size(); ++i) {
        if (console.at(i).contains("\"registered\":"))
            continue; // the host's plug-in registered its callbacks
        QCOMPARE(channel.at(i), console.at(i));
    }
    QCOMPARE(host.finish(), 0);
}

// settings-sim --attach without --headless: the vehicle panel and the event
// view on the other process's services.
void TestChannel::attachedWindow()
{
    QVERIFY(m_dir.isValid());
    const QString socket = m_dir.filePath(QStringLiteral("window.sock"));
    Host host(socket, m_dir.path());
    QVERIFY(!host.waitFor(QStringLiteral("settings-host: settingCtrl published")).isEmpty());
    const QString png = m_dir.filePath(QStringLiteral("attached.png"));
    QList<QByteArray> lines;
    QString err;
    QCOMPARE(runSim({QStringLiteral("--attach"), socket, QStringLiteral("--screenshot"), png}, QByteArray(),
                    &lines, &err),
             0);
    QVERIFY2(QFileInfo(png).size() > 0, qPrintable(err));
    // The window read the journal: the host's start-up calls are taken.
    Client c(socket);
    QJsonObject a = c.send(op("calls", {{QStringLiteral("service"), QStringLiteral("common")}}));
    QVERIFY(!fnNames(a).contains(QStringLiteral("app_common_attach")));
    c.close();
    QCOMPARE(host.finish(), 0);

    // Nothing listens any more.
    QCOMPARE(runSim({QStringLiteral("--attach"), socket, QStringLiteral("--headless")}, QByteArray(), &lines,
                    &err),
             1);
    QVERIFY2(err.contains(QStringLiteral("cannot connect")), qPrintable(err));
}

void TestChannel::socketPath_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("served");
    QTest::addColumn<QString>("warning");
    QTest::newRow("a regular file") << "file" << false << "is not a socket of this user";
    QTest::newRow("a live socket") << "live" << false << "in use by a running process";
    QTest::newRow("a stale socket") << "stale" << true << "";
    QTest::newRow("too long") << "long" << false << "longer than";
}

// What is in the path's place already: only a stale socket of the same user
// is taken over; everything else stays as it was, and the host runs on
// without a channel.
void TestChannel::socketPath()
{
    QFETCH(QString, kind);
    QFETCH(bool, served);
    QFETCH(QString, warning);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(QStringLiteral("ctl.sock"));
    int listener = -1;
    if (kind == QLatin1String("file")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    } else if (kind == QLatin1String("long")) {
        path = dir.filePath(QString(120, QLatin1Char('s')));
    } else {
        listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un addr = address(path);
        QCOMPARE(::bind(listener, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
        QCOMPARE(::listen(listener, 1), 0);
        if (kind == QLatin1String("stale")) {
            ::close(listener); // the file stays, nobody listens
            listener = -1;
        }
    }
    {
        Host host(path, dir.path());
        QVERIFY(!host.waitFor(QStringLiteral("settings-host: settingCtrl published")).isEmpty());
        if (served) {
            Client c(path);
            QVERIFY(isOk(c.send(op("functions", {{QStringLiteral("service"), QStringLiteral("wifi")}}))));
        }
        QCOMPARE(host.property(QStringLiteral("iHourMode")), QStringLiteral("1"));
        QCOMPARE(host.finish(), 0);
        if (!warning.isEmpty())
            QVERIFY2(host.err().contains(warning), qPrintable(host.err().right(2000)));
    }
    if (kind == QLatin1String("file")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep me"));
    }
    if (kind == QLatin1String("live"))
        QVERIFY(QFileInfo::exists(path)); // still the other one's
    if (listener >= 0)
        ::close(listener);
}

QTEST_GUILESS_MAIN(TestChannel)

#include "tst_channel.moc"
