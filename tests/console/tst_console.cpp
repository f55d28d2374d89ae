// The headless console end to end: settings-sim --headless runs as a child
// process, one per scenario, in a temporary configuration directory, and is
// driven through its standard input and output.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>

#include "ChildProcess.h"
#include "ConsoleAnswers.h"

namespace {

const char* const kSecret = "topsecret";

// One console with its own temporary directory. The members are destroyed in reverse order: the
// process goes first, and only then is the directory it works in removed. Commands and answers
// normally go in step through send(); a test that writes several lines at once reads the answers
// later with readAnswer() or lets finish() collect them.
class ConsoleProcess
{
public:
    // `fake`: the stand-in plug-in instead of the real one.
    bool start(bool fake, const QStringList& extra = {})
    {
        // A temporary directory that could not be made is reported as a failed start, before any
        // path is built from it.
        if (!m_dir.isValid())
            return false;
        // The configuration directory is a subdirectory that is not created here, so the console
        // has to make it unless the test did so first. stderr.txt lies beside it and does not mix
        // with the stored settings.
        QStringList args{QStringLiteral("--headless"), QStringLiteral("--conf-dir"), confDir()};
        if (fake)
            args << QStringLiteral("--plugin") << QStringLiteral(FAKE_PLUGIN_PATH);
        args << extra;
        // Standard error goes to a file, so err() can read all of it at any moment and more than
        // once, and the traces stay apart from the answers on standard output.
        m_process.setStandardErrorFile(m_dir.filePath(QStringLiteral("stderr.txt")));
        m_process.setWorkingDirectory(m_dir.path()); // relative file names of a script land here
        testhost::startChild(m_process, QStringLiteral(SETTINGS_SIM_PATH), args);
        // True says only that the process runs, not that it has read anything. Commands written
        // from here on wait in the pipe until the console gets to them.
        return m_process.waitForStarted(30000);
    }

    // Valid before start() as well: fileOp() and realSetNotStored() use it to lay out the
    // directory before the console sees it.
    QString confDir() const { return m_dir.filePath(QStringLiteral("conf")); }

    // Sends one line and returns the answer line, parsed.
    QJsonObject sendLine(const QByteArray& line)
    {
        // QProcess buffers what is written, and no event loop runs in these tests; the wait inside
        // readAnswer() is what passes the line on to the child.
        m_process.write(line + '\n');
        return readAnswer();
    }
    QJsonObject send(const QJsonObject& command)
    {
        // The compact form is needed, not just shorter: the indented one contains line feeds, and
        // the console would take each of its lines for a command of its own.
        return sendLine(QJsonDocument(command).toJson(QJsonDocument::Compact));
    }

    // Returns one answer and leaves any further ones unread. Silence gives an "ok": false answer
    // made up here, so isOk() fails on it; a line that is no JSON object gives an empty object,
    // which the table tests look for with isEmpty().
    QJsonObject readAnswer()
    {
        // The wait may end with only a part of a long line received, so it is repeated until a
        // line feed is there. The 60 seconds count anew for each part that arrives.
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(60000)) {
                qWarning("no answer from the console (state %d)", int(m_process.state()));
                return QJsonObject{{QStringLiteral("ok"), false},
                                   {QStringLiteral("error"), QStringLiteral("no answer")}};
            }
        }
        const QByteArray line = m_process.readLine();
        // Kept even when the line does not parse, so that a search of out() for a key covers
        // everything the console wrote.
        m_stdout += line;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            qWarning("not a JSON object line: %s", line.constData());
            return QJsonObject();
        }
        return doc.object();
    }

    // Closes standard input and returns the exit code (-1 on a crash or hang).
    int finish()
    {
        // The end of standard input is the console's regular way to stop, so a console that has
        // answered everything is expected to give 0 here.
        const int code = testhost::finishChild(m_process, 60000);
        // Fetches the answers that were not read one by one. Tests that write a whole script at
        // once get all their answers through this line, and out() would be empty for them without
        // it.
        m_stdout += m_process.readAllStandardOutput();
        if (code != 0) {
            // Where the console stopped, for a run that ends otherwise than
            // expected (the tests' own key masked, should it ever be there).
            qInfo("console ended with %d; the end of its standard error:\n%s", code,
                  err().right(4000).replace(kSecret, "***").constData());
        }
        return code;
    }

    // For a console expected to end by itself, after quit for example: unlike finish(), it leaves
    // standard input open, so the end of input cannot be what stopped it.
    bool waitFinished() { return m_process.waitForFinished(60000); }
    int exitCode() const
    {
        // The same reading as finishChild(): -1 for a crash, since QProcess::exitCode() means
        // nothing after one.
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    // Holds the lines readAnswer() has read, and after finish() the rest too. A search for a key
    // belongs after finish(), or unread answers are missed.
    QByteArray out() const { return m_stdout; }
    QByteArray err() const
    {
        // Opened anew for each call, so it sees what the child has written up to now.
        QFile f(m_dir.filePath(QStringLiteral("stderr.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QProcess& process() { return m_process; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_stdout;
};

using consoleanswers::fnNames;
using consoleanswers::isOk;
using consoleanswers::op;

// Empty when the answer has no error text, so a check for a non-empty part fails on a command that
// was accepted by mistake.
QString errorOf(const QJsonObject& answer)
{
    return answer.value(QStringLiteral("error")).toString();
}

// Keeps the order of the log, which realBothServicesUp() needs to tell which of two traces came
// first. The kind is compared exactly, "debug" or "error" in these tests.
QStringList logTexts(const QJsonObject& logAnswer, const QString& kind)
{
    QStringList out;
    for (const QJsonValue& l : logAnswer.value(QStringLiteral("lines")).toArray()) {
        if (l.toObject().value(QStringLiteral("kind")).toString() == kind)
            out << l.toObject().value(QStringLiteral("text")).toString();
    }
    return out;
}

// The braces at the call sites make the array: callOp("startWork", {300}) sends "args":[300], and
// leaving them out sends an empty array rather than no field.
QJsonObject callOp(const char* name, QJsonArray args = {})
{
    return op("call", {{QStringLiteral("name"), QLatin1String(name)}, {QStringLiteral("args"), args}});
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. errors() therefore comes first
// and makes its own console, strictFields(), restoreErrors() and saveRefused() then share another,
// and cleanupTestCase() runs after the last test.
class TestConsole : public QObject
{
    Q_OBJECT

private slots:
    void errors_data();
    void errors();
    void oversizedLine();
    void startAndReady();
    void propertiesAndCalls();
    void hostMethods();
    void signalsRecorded();
    void dumpAndModel();
    void settleWaitsForWorker();
    void logCaptured();
    void fileOp();
    void quitAndEndOfInput();
    void commandLine_data();
    void commandLine();
    void commandLineValueForms();
    void strictFields_data();
    void strictFields();
    void restoreErrors_data();
    void restoreErrors();
    void saveRefused_data();
    void saveRefused();
    void waitAndExpect();
    void viewsWithoutDraining();
    void strictScripts_data();
    void strictScripts();
    void realWaitAndExpect();
    void realNamedRecords();
    void realRecordAndReplay();
    void realSnapshotSaveRestore();
    void realSnapshotPending_data();
    void realSnapshotPending();
    void realSnapshotRoundTrip();
    void docRecordTables();
    void docExamples_data();
    void docExamples();

    void realBothServicesUp();
    void realSoundDownThenStarted();
    void realCommonAttachNull();
    void realInjectWithoutCallback();
    void realSecondStart();
    void realControllerAccess();
    void realVehicleState();
    void realLineDiagRequests();
    void realLineDiagWifiKeyHidden();
    void realLineDiagClockFormat();
    void realWifiNetworks();
    void realSecretGetCallsGetter();

    void startRefused_data();
    void startRefused();
    void standardStreams_data();
    void standardStreams();
    void longLinesWaitTheirTurn();
    void realSetNotStored();

    void cleanupTestCase();

private:
    // The console the rows of strictFields(), restoreErrors() and saveRefused()
    // share, started once (again after errors() had one of its own).
    bool startSharedConsole()
    {
        // The console left by errors() has kind 0 and is replaced here, which destroys it. The
        // first test after errors() thus gets a console with no controller started, and that is
        // why strictFields_data() opens with a "start" row of its own.
        if (m_errorConsole && m_errorConsoleKind == 1)
            return true;
        m_errorConsole = std::make_unique<ConsoleProcess>();
        m_errorConsoleKind = 1;
        return m_errorConsole->start(true);
    }

    std::unique_ptr<ConsoleProcess> m_errorConsole; // shared by the rows of errors() and strictFields()
    // 1 marks a console made by startSharedConsole(); 0 stands for none yet or the one errors()
    // started.
    int m_errorConsoleKind = 0;
};

// ---- The console's own error handling ------------------------------------------

void TestConsole::errors_data()
{
    QTest::addColumn<QByteArray>("line");
    // A null text, QString(), means that the line must be answered ok. An empty but non-null text,
    // "", means that it must be refused with whatever wording. The two must not be exchanged.
    QTest::addColumn<QString>("error"); // a part of the expected error text

    QTest::newRow("garbage") << QByteArray("nonsense") << "malformed JSON";
    QTest::newRow("truncated") << QByteArray("{\"op\":\"get\"") << "malformed JSON";
    QTest::newRow("array") << QByteArray("[1,2]") << "must be a JSON object";
    // A bare string or number counts as malformed, while the array above parses and is then
    // refused for not being an object. The two cases carry different texts.
    QTest::newRow("string") << QByteArray("\"start\"") << "malformed JSON";
    QTest::newRow("number") << QByteArray("42") << "malformed JSON";
    QTest::newRow("no op") << QByteArray("{}") << "missing field \"op\"";
    QTest::newRow("op not a string") << QByteArray("{\"op\":5}") << "\"op\" must be a string";
    QTest::newRow("unknown op") << QByteArray("{\"op\":\"fly\"}") << "unknown op \"fly\"";
    // Nesting far beyond any real command: the console has to answer with a refusal instead of
    // running out of stack. The empty text leaves the wording open.
    QTest::newRow("deep nesting") << QByteArray(5000, '[') + QByteArray(5000, ']') << "";
    QTest::newRow("deep nesting in a field")
        << QByteArray("{\"op\":\"get\",\"name\":") + QByteArray(3000, '[') + QByteArray(3000, ']') + "}"
        << "";
    // The service name is looked at even though the op itself is known; the next two rows give the
    // field a wrong type and leave it out, and each case has its own text.
    QTest::newRow("unknown service") << QByteArray("{\"op\":\"calls\",\"service\":\"radio\"}")
                                     << "unknown service";
    QTest::newRow("service not a string")
        << QByteArray("{\"op\":\"calls\",\"service\":[]}") << "must be a string";
    QTest::newRow("missing service") << QByteArray("{\"op\":\"calls\"}") << "missing field \"service\"";
    // JSON numbers are doubles, so this row and the next two cover the ways one fails to be a
    // duration: far outside the integer range, negative, and not whole.
    QTest::newRow("huge settle") << QByteArray("{\"op\":\"settle\",\"ms\":1e300}") << "field \"ms\"";
    QTest::newRow("negative settle") << QByteArray("{\"op\":\"settle\",\"ms\":-1}") << "field \"ms\"";
    QTest::newRow("fractional settle") << QByteArray("{\"op\":\"settle\",\"ms\":0.5}") << "field \"ms\"";
    QTest::newRow("mode without auto") << QByteArray("{\"op\":\"mode\",\"service\":\"sound\"}") << "\"auto\"";
    QTest::newRow("mode auto not bool")
        << QByteArray("{\"op\":\"mode\",\"service\":\"sound\",\"auto\":1}") << "boolean";
    // The function is checked against the service named with it, before the value is looked at:
    // the value 1 would be acceptable for an integer getter.
    QTest::newRow("answer unknown fn")
        << QByteArray("{\"op\":\"answer\",\"service\":\"sound\",\"fn\":\"nope\",\"value\":1}")
        << "unknown function";
    QTest::newRow("answer without value")
        << QByteArray("{\"op\":\"answer\",\"service\":\"sound\",\"fn\":\"app_sound_get_balance\"}")
        << "missing field \"value\"";
    QTest::newRow("answer wrong form")
        << QByteArray(
               "{\"op\":\"answer\",\"service\":\"sound\",\"fn\":\"app_sound_get_balance\",\"value\":\"x\"}")
        << "integer";
    QTest::newRow("answer record not hex") << QByteArray("{\"op\":\"answer\",\"service\":\"common\",\"fn\":"
                                                         "\"app_common_get_lock_setting\",\"value\":\"zz\"}")
                                           << "hex";
    // A list that would be read past its end.
    QTest::newRow("answer count above records")
        << QByteArray("{\"op\":\"answer\",\"service\":\"wifi\",\"fn\":\"zel_wpa_get_wifi_list\","
                      "\"value\":{\"count\":2,\"records\":[\"00\"]}}")
        << "count: 2 is more than the 1 records given";
    QTest::newRow("inject unknown event")
        << QByteArray("{\"op\":\"inject\",\"service\":\"wifi\",\"event\":\"boom\"}") << "unknown event";
    QTest::newRow("inject event wrong type")
        << QByteArray("{\"op\":\"inject\",\"service\":\"common\",\"event\":{}}") << "\"event\"";
    QTest::newRow("inject args not array")
        << QByteArray("{\"op\":\"inject\",\"service\":\"common\",\"event\":27,\"args\":5}")
        << "must be an array";
    // This row works only before the "start" row: event 27 is known, but no plug-in has registered
    // a callback yet.
    QTest::newRow("inject without callback")
        << QByteArray("{\"op\":\"inject\",\"service\":\"common\",\"event\":27,\"args\":[\"00\"]}")
        << "no callback registered";
    // A start can be completed only for a process whose start somebody asked for, and nobody asked
    // for app-x.
    QTest::newRow("process start not pending")
        << QByteArray("{\"op\":\"process\",\"name\":\"app-x\",\"start\":true}") << "pending";
    QTest::newRow("process state not int")
        << QByteArray("{\"op\":\"process\",\"name\":\"app-x\",\"state\":\"up\"}") << "\"state\"";
    // Must stay above the "start" row. There is no controller to read from yet, and the error
    // points to the op that is needed first.
    QTest::newRow("get before start") << QByteArray("{\"op\":\"get\",\"name\":\"iValue\"}") << "start";
    QTest::newRow("start name wrong type")
        << QByteArray("{\"op\":\"start\",\"name\":7}") << "\"name\" must be a string";
    // From here on the stand-in controller is published.
    QTest::newRow("start") << QByteArray("{\"op\":\"start\"}") << QString();
    QTest::newRow("unknown property")
        << QByteArray("{\"op\":\"get\",\"name\":\"iNothing\"}") << "unknown property";
    // An empty name is present as a field, so it is refused as an unknown property and not as a
    // missing one.
    QTest::newRow("empty property") << QByteArray("{\"op\":\"get\",\"name\":\"\"}") << "unknown property";
    QTest::newRow("get write-only") << QByteArray("{\"op\":\"get\",\"name\":\"sTboxSMSPasswd\"}")
                                    << "write-only";
    QTest::newRow("set read-only") << QByteArray("{\"op\":\"set\",\"name\":\"iReadOnly\",\"value\":1}")
                                   << "read-only";
    QTest::newRow("set wrong type") << QByteArray("{\"op\":\"set\",\"name\":\"iValue\",\"value\":\"x\"}")
                                    << "integer";
    // 1.5 must be refused rather than rounded to 1 or 2, and 1e20 in the next row must not be cut
    // down to the range of int.
    QTest::newRow("set fraction") << QByteArray("{\"op\":\"set\",\"name\":\"iValue\",\"value\":1.5}")
                                  << "integer";
    QTest::newRow("set huge") << QByteArray("{\"op\":\"set\",\"name\":\"iValue\",\"value\":1e20}")
                              << "integer";
    // 1 is not taken for true: the console converts nothing silently between JSON kinds.
    QTest::newRow("set bool from number")
        << QByteArray("{\"op\":\"set\",\"name\":\"bFlag\",\"value\":1}") << "boolean";
    QTest::newRow("set without value")
        << QByteArray("{\"op\":\"set\",\"name\":\"iValue\"}") << "missing field \"value\"";
    QTest::newRow("unknown method") << QByteArray("{\"op\":\"call\",\"name\":\"fly\"}") << "unknown method";
    // Qt's meta-object lists signals among the methods, so the console has to tell them apart;
    // otherwise a script could emit the controller's signals itself.
    QTest::newRow("call a signal") << QByteArray("{\"op\":\"call\",\"name\":\"valueChanged\",\"args\":[1]}")
                                   << "signal";
    // A private slot is in the meta-object too, yet it is answered as if it did not exist.
    QTest::newRow("call private slot")
        << QByteArray("{\"op\":\"call\",\"name\":\"onWorkDone\",\"args\":[1]}") << "unknown method";
    QTest::newRow("wrong argument count")
        << QByteArray("{\"op\":\"call\",\"name\":\"add\",\"args\":[1]}") << "no overload";
    // The position in the error counts from 0: the text "2" is the second argument and is reported
    // as argument 1.
    QTest::newRow("wrong argument type")
        << QByteArray("{\"op\":\"call\",\"name\":\"add\",\"args\":[1,\"2\"]}") << "argument 1";
    QTest::newRow("args not an array")
        << QByteArray("{\"op\":\"call\",\"name\":\"add\",\"args\":{}}") << "must be an array";
    // Two arguments fit the count of two overloads but the types of neither: true is no int for
    // over(int, int), and 1 is no text for over(QString, bool).
    QTest::newRow("overload wrong types")
        << QByteArray("{\"op\":\"call\",\"name\":\"over\",\"args\":[1,true]}") << "argument";
    QTest::newRow("model of a non-model")
        << QByteArray("{\"op\":\"model\",\"name\":\"iValue\"}") << "not a list model";
    // The name has to be a plain one, so that the op reads nothing outside the configuration
    // directory. Separators, the parent directory and the empty name are refused in the same
    // words.
    QTest::newRow("file with slash") << QByteArray("{\"op\":\"file\",\"name\":\"a/b\"}") << "plain file name";
    QTest::newRow("file parent") << QByteArray("{\"op\":\"file\",\"name\":\"..\"}") << "plain file name";
    QTest::newRow("file empty") << QByteArray("{\"op\":\"file\",\"name\":\"\"}") << "plain file name";
    QTest::newRow("file escaping") << QByteArray("{\"op\":\"file\",\"name\":\"../../etc/passwd\"}")
                                   << "plain file name";
    // Comes last on purpose: after all the refusals above, the same process still has its
    // controller and reads a property.
    QTest::newRow("still alive") << QByteArray("{\"op\":\"get\",\"name\":\"iReadOnly\"}") << QString();
}

void TestConsole::errors()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, error);
    // Started for the first row only. The later rows depend on what the earlier ones did to the
    // process, above all on the "start" row, so a row picked out alone may give another answer.
    if (!m_errorConsole) {
        m_errorConsole = std::make_unique<ConsoleProcess>();
        QVERIFY(m_errorConsole->start(true));
    }
    const QJsonObject answer = m_errorConsole->sendLine(line);
    // An empty object is how readAnswer() reports a line that was no JSON object.
    QVERIFY2(!answer.isEmpty(), "no JSON object answered");
    // isNull(), not isEmpty(): the rows with "" go on to the checks for a refusal.
    if (error.isNull()) {
        QVERIFY(isOk(answer));
        return;
    }
    // The default of true makes an answer without a boolean "ok" fail here instead of passing for
    // a refusal.
    QCOMPARE(answer.value(QStringLiteral("ok")).toBool(true), false);
    QVERIFY2(errorOf(answer).contains(error), qPrintable(errorOf(answer)));
}

void TestConsole::oversizedLine()
{
    ConsoleProcess c;
    QVERIFY(c.start(true));
    QByteArray big = "{\"op\":\"get\",\"name\":\"";
    // 3 * 524288 = 1572864 bytes, half as much again as 1 MiB. The lines of
    // longLinesWaitTheirTurn() stay just below 1 MiB and are accepted.
    big += QByteArray(3 << 19, 'x'); // 1.5 MiB
    big += "\"}";
    // One answer for the whole line. If its tail were read as a command, an extra answer would
    // come first and the help below would be judged by it.
    const QJsonObject first = c.sendLine(big);
    QCOMPARE(first.value(QStringLiteral("ok")).toBool(true), false);
    QVERIFY(errorOf(first).contains(QStringLiteral("longer than")));
    // The rest of the oversized line was skipped, the next one counts.
    QVERIFY(isOk(c.send(op("help"))));
    QCOMPARE(c.finish(), 0);
}

// ---- Fields, waits and expectations ------------------------------------------------

void TestConsole::strictFields_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("error"); // a part of the expected error text; null: answered ok

    // Needed first: the shared console is new at this point, and the rows that read, set or wait
    // for a property need the controller.
    QTest::newRow("start") << QByteArray(R"({"op":"start"})") << QString();
    // The text in brackets lists the fields of the op, so giving settle another field means
    // changing this row too.
    QTest::newRow("misspelt settle field") << QByteArray(R"({"op":"settle","msec":5})")
                                           << R"(unknown field "msec" for op "settle" (its fields: ms))";
    QTest::newRow("field of an op without fields")
        << QByteArray(R"({"op":"dump","all":true})")
        << R"(unknown field "all" for op "dump" (it takes no fields))";
    // Refused before Qt's parser sees it (it loses memory on a repeated key
    // whose first value is an array or an object).
    QTest::newRow("repeated field, array first")
        << QByteArray(R"({"op":"call","name":"echo","args":[1],"args":[2]})")
        << R"(field "args" is given twice)";
    QTest::newRow("repeated field, object first")
        << QByteArray(R"({"op":"help","id":{"n":1},"id":2})") << R"(field "id" is given twice)";
    QTest::newRow("repeated field, escaped")
        << QByteArray(R"({"op":"help","id":[1],"\u0069d":2})") << R"(field "id" is given twice)";
    QTest::newRow("repeated field, nested")
        << QByteArray(R"({"op":"help","id":{"a":[1],"a":[2]}})") << R"(field "a" is given twice)";
    // The counterpart of the rows above: a name may return in another object, only not within the
    // same one.
    QTest::newRow("same key in two objects")
        << QByteArray(R"({"op":"help","id":[{"a":1},{"a":2}]})") << QString();
    QTest::newRow("get extra") << QByteArray(R"({"op":"get","name":"iValue","value":1})")
                               << R"(unknown field "value" for op "get")";
    QTest::newRow("calls misspelt") << QByteArray(R"({"op":"calls","servce":"sound"})")
                                    << R"(unknown field "servce" for op "calls")";
    QTest::newRow("inject misspelt")
        << QByteArray(R"({"op":"inject","service":"sound","event":"sound","arg":[1,0]})")
        << R"(unknown field "arg" for op "inject" (its fields: service, event, args))";
    QTest::newRow("answer misspelt")
        << QByteArray(R"({"op":"answer","service":"sound","fn":"app_sound_get_balance","values":1})")
        << R"(unknown field "values")";
    QTest::newRow("vehicle misspelt")
        << QByteArray(R"({"op":"vehicle","action":"positionLight","argz":[1]})") << R"(unknown field "argz")";
    // dump takes no fields of its own, and id still passes, because it belongs to the protocol and
    // is echoed in the answer.
    QTest::newRow("id is always allowed") << QByteArray(R"({"op":"dump","id":7})") << QString();
    // The refusal names the JSON kind that was given; 1 is not accepted in place of true.
    QTest::newRow("keep not a boolean")
        << QByteArray(R"({"op":"signals","keep":1})") << R"(field "keep" must be a boolean, got a number)";
    QTest::newRow("filter not a name") << QByteArray(R"({"op":"signals","name":[1]})")
                                       << R"(field "name" must be a string or an array of strings)";
    // A wait needs exactly one form: a signal, a property or a call. This row gives none and the
    // next one gives two at once.
    QTest::newRow("wait without a form") << QByteArray(R"({"op":"wait","timeout":5})") << "wait takes one of";
    QTest::newRow("wait two forms")
        << QByteArray(R"({"op":"wait","signal":"valueChanged","property":"iValue","value":1})")
        << "wait takes one of";
    // The field exists for the op but belongs to another of its forms, so the error lists what
    // goes with the form that was chosen.
    QTest::newRow("wait signal with value")
        << QByteArray(R"({"op":"wait","signal":"valueChanged","value":1})")
        << R"(field "value" does not go with "signal" (wait with "signal" takes: signal, args, timeout))";
    QTest::newRow("wait property without value")
        << QByteArray(R"({"op":"wait","property":"iValue"})") << R"(missing field "value")";
    QTest::newRow("wait negative timeout")
        << QByteArray(R"({"op":"wait","signal":"valueChanged","timeout":-1})")
        << R"(field "timeout" must be an integer)";
    QTest::newRow("wait call without call")
        << QByteArray(R"({"op":"wait","service":"sound"})") << R"(missing field "call" (a string))";
    QTest::newRow("expect signals not an array") << QByteArray(R"({"op":"expect","signals":"valueChanged"})")
                                                 << R"(field "signals" must be an array, got a string)";
    // The error gives the index of the entry, signals[0], as an expectation may list many signals.
    QTest::newRow("expect signal entry misspelt")
        << QByteArray(R"({"op":"expect","signals":[{"name":"valueChanged","arg":[1]}]})")
        << R"(signals[0]: unknown field "arg" (its fields: name, args))";
    QTest::newRow("expect signal entry without name")
        << QByteArray(R"({"op":"expect","signals":[{"args":[1]}]})") << R"(signals[0]: missing field "name")";
    QTest::newRow("expect calls with a signal field")
        << QByteArray(R"({"op":"expect","service":"sound","calls":[],"signals":[]})")
        << "expect takes one of";
    QTest::newRow("expect file without key")
        << QByteArray(R"({"op":"expect","file":"hmi_setting.conf","section":"setup","value":"1"})")
        << R"(missing field "key")";
    // The settings file holds text, so the expected value has to be the text "1"; null is the way
    // to say that the key is not there.
    QTest::newRow("expect file value a number")
        << QByteArray(R"({"op":"expect","file":"hmi_setting.conf","section":"setup","key":"k","value":1})")
        << R"(field "value" must be a string (the stored text) or null)";
    QTest::newRow("expect file escaping")
        << QByteArray(R"({"op":"expect","file":"../x","section":"s","key":"k","value":null})")
        << "plain file name";
    QTest::newRow("script strict not a boolean")
        << QByteArray(R"({"op":"script","strict":"yes"})") << R"(field "strict" must be a boolean)";
    // Errors speak of JSON kinds, never of the C++ types behind them.
    QTest::newRow("set text into int") << QByteArray(R"({"op":"set","name":"iValue","value":"x"})")
                                       << "an integer in the range of int is expected, got a string";
    QTest::newRow("set number into text")
        << QByteArray(R"({"op":"set","name":"sName","value":1})") << "a string is expected, got a number";
    // Rows with an empty expected text still check something: strictFields() requires a refusal
    // that names no Qt type and does not show the test's key.
    QTest::newRow("call text into record") << QByteArray(R"({"op":"call","name":"echo","args":[5]})") << "";
    QTest::newRow("answer text for an integer")
        << QByteArray(R"({"op":"answer","service":"sound","fn":"app_sound_get_balance","value":"x"})")
        << "app_sound_get_balance: an integer is expected, got a string";
    // The count of 1 matches the one record given, so it is the record itself, a number instead of
    // an object or hex text, that is refused.
    QTest::newRow("answer record for a record list")
        << QByteArray(
               R"({"op":"answer","service":"wifi","fn":"zel_net_get_scan_list","value":{"count":1,"records":[5]}})")
        << "";
    QTest::newRow("answer too many outs")
        << QByteArray(R"({"op":"answer","service":"wifi","fn":"zel_net_get_switch","value":"on"})") << "";
    QTest::newRow("inject text for a number")
        << QByteArray(R"({"op":"inject","service":"common","event":17,"args":["fast"]})") << "";
    // A password or key reads "***"; the value a script expects is never shown back.
    QTest::newRow("expect a key") << QByteArray(
                                         R"({"op":"expect","property":"handSetPasswd","value":"topsecret"})")
                                  << R"(property "handSetPasswd" holds a password or key and reads "***")";
    QTest::newRow("wait for a key")
        << QByteArray(R"({"op":"wait","property":"handSetPasswd","value":"topsecret","timeout":0})")
        << R"(property "handSetPasswd" holds a password or key and reads "***", not the value given)";
    // The property reads "***", so expecting just that passes. It shows that the comparison is
    // made with the masked text.
    QTest::newRow("expect a key as it reads")
        << QByteArray(R"({"op":"expect","property":"handSetPasswd","value":"***"})") << QString();
    // The third argument is a record written by field names. A misspelt name is refused instead of
    // leaving the field quietly at its default.
    QTest::newRow("telematics record misspelt")
        << QByteArray(R"({"op":"inject","service":"net","event":"net","args":[1,0,{"txt":"a"}]})")
        << R"(unknown key "txt")";
}

void TestConsole::strictFields()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, error);
    QVERIFY(startSharedConsole());
    const QJsonObject answer = m_errorConsole->sendLine(line);
    QVERIFY2(!answer.isEmpty(), "no JSON object answered");
    // Checked on every row, accepted or refused: two of the rows send the key as the expected
    // value, and an error that quoted the command would show it.
    QVERIFY(!QJsonDocument(answer).toJson().contains(kSecret));
    if (error.isNull()) {
        QVERIFY(isOk(answer));
        return;
    }
    QCOMPARE(answer.value(QStringLiteral("ok")).toBool(true), false);
    const QString text = errorOf(answer);
    QVERIFY2(text.contains(error), qPrintable(text));
    // Matches names such as QString or QVariant at the start of a word, and the two integer type
    // names. Compiled once and kept for all rows.
    static const QRegularExpression qtTypes(QStringLiteral("\\bQ[A-Z][A-Za-z]+|qlonglong|qint64"));
    QVERIFY2(!qtTypes.match(text).hasMatch(), qPrintable(text));
}

// A saved state that is not one names what is wrong, before anything
// blocks or is lost.
void TestConsole::restoreErrors_data()
{
    QTest::addColumn<QByteArray>("content"); // "<fifo>": a named pipe instead of a file
    // Every row must be refused; unlike in the tables above, no row here is expected to pass.
    QTest::addColumn<QString>("error");      // a part of the expected error text

    QTest::newRow("empty") << QByteArray() << "the file is empty";
    // White space alone is treated like a file of no bytes, so the message speaks of an empty file
    // and not of malformed JSON.
    QTest::newRow("blank") << QByteArray(" \n") << "the file is empty";
    QTest::newRow("array") << QByteArray("[1]") << "not a JSON object (a saved state is a JSON object)";
    QTest::newRow("number") << QByteArray("42") << "not a JSON object";
    QTest::newRow("cut short") << QByteArray(R"({"services":{)") << "malformed JSON";
    // Opening a named pipe for reading blocks until somebody writes to it. The kind of file must
    // be checked first, or the console would hang here.
    QTest::newRow("fifo") << QByteArray("<fifo>") << "is not a regular file";
    QTest::newRow("auto not a boolean") << QByteArray(R"({"services":{"sound":{"auto":"yes"}}})")
                                        << R"(sound service: "auto" must be a boolean)";
    // Only a whole path through the state leads to the wrong place, so the error has to name the
    // service and the field.
    QTest::newRow("answer of the wrong kind")
        << QByteArray(R"({"services":{"sound":{"answers":{"app_sound_get_balance":"x"}}}})")
        << R"(x.json": sound service: app_sound_get_balance: an integer is expected, got a string)";
    // The misspelt name is given back together with the fields that exist; the text expected here
    // stops after the first of them, so later additions to the list do not break the row.
    QTest::newRow("unknown top-level field")
        << QByteArray(R"({"vehicel":{}})") << R"(unknown field "vehicel" (its fields: services)";
    QTest::newRow("misspelt vehicle field")
        << QByteArray(R"({"vehicle":{"dimmng":[1,2,3,4,5,6]}})") << R"(vehicle: unknown field "dimmng")";
    QTest::newRow("state of a service that has none")
        << QByteArray(R"({"services":{"sound":{"state":{}}}})") << R"(sound service: unknown field "state")";
    // A saved state carries no keys, so a "key" in a network is an unknown field. The next two
    // rows hold the same rule for the T-Box password and for a getter that returns a password.
    QTest::newRow("network key")
        << QByteArray(R"({"services":{"wifi":{"state":{"networks":[{"ssid":"a","bssid":"b","key":"k"}]}}}})")
        << R"(networks[0]: unknown field "key")";
    QTest::newRow("T-Box password") << QByteArray(R"({"services":{"net":{"state":{"accountPassword":"k"}}}})")
                                    << R"(net service: state: unknown field "accountPassword")";
    QTest::newRow("answer of a password getter")
        << QByteArray(R"({"services":{"wifi":{"answers":{"zel_net_ap_get_passwd":"k"}}}})")
        << R"(wifi service: answers: "zel_net_ap_get_passwd" gives a password or key)";
    QTest::newRow("pending starts not a list")
        << QByteArray(R"({"pendingStarts":5})") << R"("pendingStarts" must be an array, got a number)";
    // What an editor may put first is no reason to refuse a state.
    QTest::newRow("byte order mark") << QByteArray(
                                            "\xEF\xBB\xBF{\"vehicle\":{\"positionLight\":2,\"dimmng\":[]}}")
                                     << R"(vehicle: unknown field "dimmng")";
}

void TestConsole::restoreErrors()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    QVERIFY(startSharedConsole());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("x.json"));
    if (content == "<fifo>") {
        // Mode 0600 lets the console, which runs as the same user, open the pipe; a refusal for
        // lack of permission would hide the one that is wanted.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        // The file object lives in this block only and is closed at its end, so the content is on
        // disk before the console is told to read it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QJsonObject answer = m_errorConsole->send(op("restore", {{QStringLiteral("file"), path}}));
    QCOMPARE(answer.value(QStringLiteral("ok")).toBool(true), false);
    const QString text = errorOf(answer);
    QVERIFY2(text.contains(error), qPrintable(text));
    // The name of the service must stand in front only once. This piece of text would appear if
    // the same context were added at two levels.
    QVERIFY2(!text.contains(QLatin1String("service: app_sound_get_balance: sound service")),
             qPrintable(text));
    static const QRegularExpression qtTypes(QStringLiteral("\\bQ[A-Z][A-Za-z]+|qlonglong|qint64"));
    // The temporary path may look like a type name.
    QVERIFY2(!qtTypes.match(QString(text).remove(path)).hasMatch(), qPrintable(text));
}

// A path that is not a regular file is not replaced by a saved state.
void TestConsole::saveRefused_data()
{
    QTest::addColumn<QString>("kind"); // what is at the path: "fifo", "dir" or nothing
    QTest::addColumn<QString>("error");

    QTest::newRow("fifo") << "fifo"
                          << "it is not a regular file";
    QTest::newRow("directory") << "dir"
                               << "it is not a regular file";
    // Here it is the directory that is missing, so the failure comes from writing and has another
    // text than the two refusals above.
    QTest::newRow("in a missing directory") << ""
                                            << "cannot write";
}

void TestConsole::saveRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QVERIFY(startSharedConsole());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(QStringLiteral("x.json"));
    // The object is put at the path beforehand. Opening a pipe for writing would also block
    // without a reader, so the save has to look before it opens.
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("dir"))
        QVERIFY(QDir().mkpath(path));
    else
        path = dir.filePath(QStringLiteral("missing/x.json"));
    const QJsonObject answer = m_errorConsole->send(op("save", {{QStringLiteral("file"), path}}));
    QCOMPARE(answer.value(QStringLiteral("ok")).toBool(true), false);
    QVERIFY2(errorOf(answer).contains(error), qPrintable(errorOf(answer)));
    // Left as it was.
    struct stat st;
    if (kind == QLatin1String("fifo")) {
        // lstat() describes the entry itself. A save that put a regular file in its place by
        // renaming would be seen here as a changed file type.
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    } else if (kind == QLatin1String("dir")) {
        QVERIFY(QFileInfo(path).isDir());
    }
    // Counts what is left in the directory, hidden entries included, so a temporary file the save
    // left behind shows up. QDir::System is needed for the pipe to be listed at all. One entry is
    // expected for the pipe or the directory, none when the path led into a missing directory.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden)
                 .size(),
             kind.isEmpty() ? 0 : 1);
}

void TestConsole::waitAndExpect()
{
    ConsoleProcess c;
    QVERIFY(c.start(true));
    QVERIFY(isOk(c.send(op("start"))));
    // Takes whatever the start emitted, so that the expectations below see only the signals of
    // this test.
    QVERIFY(isOk(c.send(op("signals"))));
    // The work hops through the worker's queue and comes back later: the
    // call answers at once, the wait waits for it.
    QVERIFY(isOk(c.send(callOp("startWork", {300}))));
    // The 60 seconds are a bound for a slow machine, not a delay: the wait answers as soon as the
    // signal is there.
    QJsonObject a = c.sendLine(R"({"op":"wait","signal":"workResultChanged","timeout":60000})");
    QVERIFY(isOk(a));
    QCOMPARE(a.value(QStringLiteral("signal")).toObject().value(QStringLiteral("name")).toString(),
             QStringLiteral("workResultChanged"));
    // The counter starts at 0 and each of the 300 hops adds one, so the result equals the number
    // of hops.
    QVERIFY(isOk(c.sendLine(R"({"op":"expect","property":"iWorkResult","value":300})")));
    QVERIFY(isOk(c.sendLine(R"({"op":"call","name":"startWork","args":[20]})")));
    // The property still holds 300 when this job starts, so the wait cannot be satisfied by the
    // old result.
    QVERIFY(isOk(c.sendLine(R"({"op":"wait","property":"iWorkResult","value":20,"timeout":60000})")));

    // An expectation that fails answers the difference.
    a = c.sendLine(R"({"op":"expect","property":"iWorkResult","value":21})");
    // The whole text is compared, not a part of it: name, value found and value expected are what
    // a script author has to go by. The value found is also given as JSON in "actual".
    QCOMPARE(errorOf(a), QStringLiteral("expect: property \"iWorkResult\" is 20, not 21"));
    QCOMPARE(a.value(QStringLiteral("actual")), QJsonValue(20));
    // Takes the signals of the two jobs, so that the indices in the errors below count from 0 at
    // the next set.
    QVERIFY(isOk(c.sendLine(R"({"op":"signals"})")));
    QVERIFY(isOk(c.sendLine(R"({"op":"set","name":"iValue","value":3})")));
    QVERIFY(isOk(c.sendLine(R"({"op":"set","name":"sName","value":"x"})")));
    a = c.sendLine(
        R"({"op":"expect","signals":[{"name":"valueChanged","args":[4]},{"name":"nameChanged"}]})");
    QCOMPARE(errorOf(a),
             QStringLiteral("expect: signal 0 is valueChanged [3] where valueChanged [4] was expected"));
    // Without "all" the expectation looks only at as many signals as it lists; with it, further
    // ones are an error. The first signal matches, so the complaint is about the one at index 1.
    a = c.sendLine(R"({"op":"expect","signals":[{"name":"valueChanged"}],"all":true})");
    QCOMPARE(errorOf(a), QStringLiteral("expect: signal 1 is nameChanged [], where no more were expected"));
    // A failed expectation takes nothing; a passing one takes what it matched.
    QVERIFY(isOk(c.sendLine(
        R"({"op":"expect","signals":[{"name":"valueChanged","args":[3]},{"name":"nameChanged"}],"all":true})")));
    // An empty list with "all" passes only when no signal is waiting, which shows that the
    // expectation before it took both.
    QVERIFY(isOk(c.sendLine(R"({"op":"expect","signals":[],"all":true})")));

    // A wait that runs out names what it waited for and what came instead;
    // the signals before a match are answered as skipped.
    QVERIFY(isOk(c.sendLine(R"({"op":"set","name":"iValue","value":5})")));
    // valueChanged [5] has the right name and the wrong arguments, so it does not end the wait. It
    // is named in the error and stays in the view.
    a = c.sendLine(R"({"op":"wait","signal":"valueChanged","args":[6],"timeout":50})");
    QCOMPARE(
        errorOf(a),
        QStringLiteral("wait: no signal valueChanged [6] within 50 ms; signals instead: valueChanged [5]"));
    QVERIFY(isOk(c.sendLine(R"({"op":"set","name":"iValue","value":6})")));
    a = c.sendLine(R"({"op":"wait","signal":"valueChanged","args":[6],"timeout":60000})");
    QVERIFY(isOk(a));
    // The 5 comes from the wait that timed out above. It turns up as skipped here because a failed
    // wait takes nothing, while a successful one takes the match and all that came before it.
    const QJsonArray skipped{QJsonObject{{QStringLiteral("name"), QStringLiteral("valueChanged")},
                                         {QStringLiteral("args"), QJsonArray{5}}}};
    QCOMPARE(a.value(QStringLiteral("skipped")).toArray(), skipped);
    a = c.sendLine(R"({"op":"wait","property":"iValue","value":9,"timeout":50})");
    QCOMPARE(errorOf(a), QStringLiteral("wait: property \"iValue\" is 6, not 9, after 50 ms"));
    // A timeout of 0 looks once and answers. The name is not checked against the controller's
    // signals, and "no signal came" shows that the wait above left the view empty.
    a = c.sendLine(R"({"op":"wait","signal":"nothingChanged","timeout":0})");
    QCOMPARE(errorOf(a), QStringLiteral("wait: no signal nothingChanged within 0 ms; no signal came"));
    QCOMPARE(c.finish(), 0);
}

void TestConsole::viewsWithoutDraining()
{
    ConsoleProcess c;
    QVERIFY(c.start(true));
    QVERIFY(isOk(c.send(op("start"))));
    QVERIFY(isOk(c.send(op("signals"))));
    QVERIFY(isOk(c.send(callOp("emitAll"))));
    QVERIFY(isOk(c.send(callOp("logSomething"))));
    auto names = [](const QJsonObject& answer) {
        QStringList out;
        for (const QJsonValue& v : answer.value(QStringLiteral("signals")).toArray())
            out << v.toObject().value(QStringLiteral("name")).toString();
        return out;
    };
    // Reads one signal by name and leaves it in the view; the count of eight further down would be
    // seven if keep had taken it.
    QJsonObject a = c.sendLine(R"({"op":"signals","keep":true,"name":"textSignal"})");
    QCOMPARE(names(a), (QStringList{QStringLiteral("textSignal")}));
    // An empty list names no signal: nothing is answered or taken.
    QCOMPARE(names(c.sendLine(R"({"op":"signals","name":[]})")), QStringList());
    a = c.sendLine(R"({"op":"signals","keep":true})");
    // emitAll() emits eight signals: recordPointerSignal twice and six others once each.
    QCOMPARE(names(a).size(), 8);
    // Taking by name leaves the others in the view.
    a = c.sendLine(R"({"op":"signals","name":["valueChanged","otherKey"]})");
    QCOMPARE(names(a), (QStringList{QStringLiteral("valueChanged"), QStringLiteral("otherKey")}));
    a = c.sendLine(R"({"op":"signals"})");
    // Eight less the two just taken by name. The order and number of the others are not touched by
    // a filtered read.
    QCOMPARE(names(a).size(), 6);
    QVERIFY(!names(a).contains(QStringLiteral("valueChanged")));
    // Log lines carry when and on which thread; keep leaves them.
    a = c.sendLine(R"({"op":"log","keep":true})");
    const QJsonArray kept = a.value(QStringLiteral("lines")).toArray();
    QVERIFY(!kept.isEmpty());
    // The times must not run backwards from line to line. They are compared with >=, since two
    // lines may fall on the same moment.
    double lastMs = -1;
    for (const QJsonValue& v : kept) {
        const QJsonObject l = v.toObject();
        QVERIFY2(l.value(QStringLiteral("ms")).toDouble(-1) >= lastMs,
                 qPrintable(l.value(QStringLiteral("text")).toString()));
        lastMs = l.value(QStringLiteral("ms")).toDouble();
        QVERIFY(l.value(QStringLiteral("tid")).toDouble() > 0);
        QVERIFY(l.contains(QStringLiteral("thread")));
    }
    // The taking read gives exactly what the keeping read gave, so keep took nothing and no line
    // was added in between. The second read then finds the log empty.
    QCOMPARE(c.sendLine(R"({"op":"log"})").value(QStringLiteral("lines")).toArray(), kept);
    QCOMPARE(c.sendLine(R"({"op":"log"})").value(QStringLiteral("lines")).toArray(), QJsonArray());
    QCOMPARE(c.finish(), 0);
}

void TestConsole::strictScripts_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("exitCode");
    // The number of lines on standard output, one for each command answered. It shows where a
    // strict script stopped.
    QTest::addColumn<int>("answers");
    QTest::addColumn<QString>("stderrText"); // a part of standard error

    // The quit is answered as well, so four commands give four answers.
    const QByteArray passing = R"({"op":"start"}
{"op":"set","name":"iValue","value":3}
{"op":"expect","property":"iValue","value":3}
{"op":"quit"}
)";
    const QByteArray failing = R"({"op":"start"}

{"op":"set","name":"iValue","value":3}
{"op":"expect","property":"iValue","value":4}
{"op":"get","name":"iValue"}
)";
    QTest::newRow("passes") << QStringList{QStringLiteral("--strict")} << passing << 0 << 4 << QString();
    // Three answers: start, set and the failed expect. The get after it is not run.
    QTest::newRow("fails at the line") << QStringList{QStringLiteral("--strict")} << failing << 1 << 3
                                       << R"(--strict: line 4 failed: expect: property "iValue" is 3, not 4)";
    // The same script without --strict: the failed expect is one answer among others, the get runs
    // too, and the console ends with 0.
    QTest::newRow("not strict goes on") << QStringList() << failing << 0 << 4 << QString();
    QTest::newRow("header makes it strict") << QStringList()
                                            << QByteArray(R"({"op":"script","strict":true})"
                                                          "\n") +
                                                   failing
                                            << 1 << 4 << "line 5 failed";
    QTest::newRow("a wrong command fails too")
        << QStringList{QStringLiteral("--strict")}
        << QByteArray("{\"op\":\"settle\",\"msec\":1}\n{\"op\":\"dump\"}\n") << 1 << 1
        << R"(line 1 failed: unknown field "msec")";
    // A kept pace never waits without bound for a line.
    QTest::newRow("pace with an at beyond a day")
        << QStringList()
        << QByteArray("{\"op\":\"script\",\"strict\":true,\"pace\":true}\n"
                      "{\"op\":\"help\",\"at\":0}\n{\"op\":\"settle\",\"at\":9007199254740991}\n")
        << 1 << 3
        << R"(line 3 failed: field "at" must be at most 86400000 (milliseconds: 24 hours), got 9007199254740991)";
}

void TestConsole::strictScripts()
{
    QFETCH(QStringList, extra);
    QFETCH(QByteArray, script);
    QFETCH(int, exitCode);
    QFETCH(int, answers);
    QFETCH(QString, stderrText);
    ConsoleProcess c;
    QVERIFY(c.start(true, extra));
    // The script goes out in one piece, and standard input is closed by finish(). A strict console
    // may have ended on its own by then.
    c.process().write(script);
    QCOMPARE(c.finish(), exitCode);
    // Each answer is one line, so the line feeds count the answers. out() is complete only because
    // finish() came first.
    QCOMPARE(c.out().count('\n'), answers);
    if (!stderrText.isEmpty())
        QVERIFY2(c.err().contains(stderrText.toUtf8()), c.err().right(2000).constData());
}

void TestConsole::realWaitAndExpect()
{
    ConsoleProcess c;
    // With --auto the services react by themselves. The balanceChanged signal waited for below
    // comes without any event being injected.
    QVERIFY(c.start(false, {QStringLiteral("--auto")}));
    QVERIFY(isOk(c.send(op("start"))));
    // Non-draining, filtered call view.
    QJsonObject a = c.sendLine(R"({"op":"calls","service":"sound","fn":"app_sound_attach","keep":true})");
    QCOMPARE(fnNames(a), QStringList{QStringLiteral("app_sound_attach")});
    // An empty list names no function: nothing is answered or taken.
    QCOMPARE(fnNames(c.sendLine(R"({"op":"calls","service":"sound","fn":[]})")), QStringList());
    // Takes the registration out of the middle of the journal by its name. The unfiltered read
    // that follows still begins with app_sound_attach, which the first read only looked at.
    a = c.sendLine(R"({"op":"calls","service":"sound","fn":"app_sound_register_callback"})");
    QCOMPARE(fnNames(a), QStringList{QStringLiteral("app_sound_register_callback")});
    // value(0) gives an empty string for an empty list, so a journal without calls fails the
    // comparison instead of stopping the test with an assertion.
    QCOMPARE(fnNames(c.sendLine(R"({"op":"calls","service":"sound"})")).value(0),
             QStringLiteral("app_sound_attach"));
    QVERIFY(isOk(c.sendLine(R"({"op":"set","name":"iBalance","value":3})")));
    // Wrong on purpose: the plug-in called with [4,3]. The error shows the call found next to the
    // one expected.
    a = c.sendLine(
        R"({"op":"expect","service":"sound","calls":[{"fn":"app_sound_set_param_value","args":[4,4]}]})");
    QCOMPARE(errorOf(a), QStringLiteral("expect: sound call 0 is app_sound_set_param_value [4,3] where "
                                        "app_sound_set_param_value [4,4] was expected"));
    // Finds the same call the failed expectation looked at, so that one left it in the journal.
    // This wait takes it, and the wait with a timeout of 0 below finds no more.
    a = c.sendLine(
        R"({"op":"wait","service":"sound","call":"app_sound_set_param_value","args":[4,3],"timeout":60000})");
    QVERIFY(isOk(a));
    QVERIFY(isOk(c.sendLine(R"({"op":"wait","signal":"balanceChanged","timeout":60000})")));
    QVERIFY(isOk(c.sendLine(R"({"op":"expect","property":"iBalance","value":3})")));
    a = c.sendLine(R"({"op":"wait","service":"sound","call":"app_sound_set_param_value","timeout":0})");
    // Only the beginning is compared, because the text goes on with the calls that came instead.
    QVERIFY(errorOf(a).startsWith(
        QStringLiteral("wait: no call app_sound_set_param_value of the sound service within 0 ms")));
    // A stored value.
    QVERIFY(isOk(c.sendLine(R"({"op":"set","name":"iHourMode","value":0})")));
    QVERIFY(isOk(c.sendLine(
        R"({"op":"expect","file":"hmi_setting.conf","section":"setup","key":"m_hourMode","value":"0"})")));
    // The stored value is 0, so this one has to fail and show both texts in quotation marks.
    a = c.sendLine(
        R"({"op":"expect","file":"hmi_setting.conf","section":"setup","key":"m_hourMode","value":"1"})");
    QCOMPARE(errorOf(a), QStringLiteral("expect: hmi_setting.conf [setup] m_hourMode is \"0\", not \"1\""));
    QVERIFY(isOk(c.sendLine(
        R"({"op":"expect","file":"hmi_setting.conf","section":"setup","key":"noSuchKey","value":null})")));
    // A file that does not exist has an error of its own, so that it is not mistaken for a key
    // that is not in the file.
    a = c.sendLine(R"({"op":"expect","file":"nothing.conf","section":"setup","key":"k","value":"1"})");
    QCOMPARE(errorOf(a), QStringLiteral("expect: nothing.conf [setup] k: the file does not exist"));
    QCOMPARE(c.finish(), 0);
}

// Records and events by their names, end to end: the vehicle's dimming
// change and a line test request written as objects, read back in both
// forms from the journal.
void TestConsole::realNamedRecords()
{
    ConsoleProcess c;
    // Without --auto the services stay manual, so the only events are those injected here and the
    // journal holds no answers made by the simulation.
    QVERIFY(c.start(false));
    QVERIFY(isOk(c.send(op("start"))));
    QVERIFY(isOk(c.sendLine(
        R"({"op":"inject","service":"common","event":"dimming","args":[{"dimming_vehicle_ipc_darkoff":9,"dimming_vehicle_ipc_darkon":4,"dimmingVehicleDarkoffChange":1}]})")));
    // The value given as dimming_vehicle_ipc_darkoff reaches the property, which shows that the
    // name was placed at the right field of the record.
    QCOMPARE(c.sendLine(R"({"op":"get","name":"iBrightness"})").value(QStringLiteral("value")).toInt(), 9);
    QVERIFY(isOk(c.sendLine(R"({"op":"signals"})")));
    QVERIFY(isOk(c.sendLine(R"({"op":"calls","service":"common"})")));
    QVERIFY(isOk(c.sendLine(
        R"({"op":"inject","service":"common","event":"APP_COMM_EVT_LINE_DIAG","args":[1,{"src_chg_rst":{"source_id":243}}]})")));
    // The source_id of 243 in a request 1 arrives at the screens as event code 5.
    // realLineDiagRequests() sends the same request as the hex bytes f3000000.
    QVERIFY(isOk(c.sendLine(R"({"op":"expect","signals":[{"name":"lineDiagReqInfo","args":[5]}]})")));
    QVERIFY(isOk(c.sendLine(R"({"op":"call","name":"setLineDiagResult","args":[5,1]})")));
    const QJsonObject a = c.sendLine(R"({"op":"calls","service":"common","fn":"app_common_line_diag_func"})");
    const QJsonObject call = a.value(QStringLiteral("calls")).toArray().at(0).toObject();
    // The record as bytes: 243 is f3, written as f3000000 in little-endian order, then the result
    // 1 as 01000000, then 48 hex digits of zeros, 24 bytes. The whole record is 32 bytes long.
    QCOMPARE(call.value(QStringLiteral("args")).toArray().at(1).toString(),
             QStringLiteral("f300000001000000") + QString(48, QLatin1Char('0')));
    // "records" maps the index of an argument, as text, to its reading by names. Argument 1 is the
    // record, argument 0 the request number.
    const QJsonObject named =
        call.value(QStringLiteral("records")).toObject().value(QStringLiteral("1")).toObject();
    QCOMPARE(named.value(QStringLiteral("audio_sts_chg")).toObject(),
             (QJsonObject{{QStringLiteral("type"), 243}, {QStringLiteral("sts"), 1}}));
    // An answer by field names reaches the plug-in's query.
    QVERIFY(isOk(c.sendLine(
        R"({"op":"answer","service":"common","fn":"app_common_get_dimming_setting","value":{"dimmingVehicleDarkoff":7,"dimmingVehicleDarkon":3,"dayNightStatus":0}})")));
    // The failed injections name what was wrong with them: a field the record does not have, and
    // below it an event the service does not have.
    QJsonObject e = c.sendLine(R"({"op":"inject","service":"common","event":"dimming","args":[{"nope":1}]})");
    QVERIFY2(errorOf(e).contains(QStringLiteral("unknown field \"nope\"")), qPrintable(errorOf(e)));
    e = c.sendLine(R"({"op":"inject","service":"common","event":"dimmer","args":[]})");
    QVERIFY2(errorOf(e).contains(QStringLiteral("unknown event")), qPrintable(errorOf(e)));
    // The layout can be asked for by the name of the record. A changed size here means that hex
    // arguments written in scripts no longer fit.
    e = c.sendLine(R"({"op":"records","name":"app_comm_get_lock_info_t"})");
    QCOMPARE(
        e.value(QStringLiteral("records")).toArray().at(0).toObject().value(QStringLiteral("size")).toInt(),
        28);
    QCOMPARE(c.finish(), 0);
}

// A session recorded with --record replays green with --strict on a fresh
// configuration; with one answer changed the replay fails at the line that
// sees the difference. Keys never reach the file.
void TestConsole::realRecordAndReplay()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString record = dir.filePath(QStringLiteral("session.jsonl"));
    {
        ConsoleProcess c;
        QVERIFY(c.start(false, {QStringLiteral("--auto"), QStringLiteral("--record"), record}));
        // The answers are not checked, because one of these commands, the get of "nothing", has to
        // fail: the record must leave it out. The key passes through in several forms, as plain
        // text, as hex bytes and inside a record.
        for (const char* line : {
                 R"({"op":"start"})",
                 R"({"op":"signals"})",
                 R"({"op":"set","name":"iBalance","value":3})",
                 R"({"op":"wait","signal":"balanceChanged"})",
                 R"({"op":"answer","service":"sound","fn":"app_sound_get_balance","value":7})",
                 R"({"op":"get","name":"iBalance"})",
                 R"({"op":"vehicle","action":"dimming","args":[9,4,7,7,7,7]})",
                 R"({"op":"get","name":"iBrightness"})",
                 // Reads of every property ask the services from several threads.
                 R"({"op":"dump"})",
                 R"({"op":"set","name":"iHourMode","value":0})",
                 R"({"op":"snapshot"})",
                 R"({"op":"expect","property":"iHourMode","value":0})",
                 R"({"op":"vehicle","action":"netAccountPassword","args":["topsecret"]})",
                 // The line test's key request (request 10), as hex: reserved byte, key.
                 R"({"op":"inject","service":"common","event":6,"args":[10,"00746f70736563726574"]})",
                 R"({"op":"inject","service":"common","event":"APP_COMM_EVT_WIFI_NAME_PW",)"
                 R"("args":[{"wifi_name":"Home","wifi_pw":"topsecret"}]})",
                 R"({"op":"answer","service":"wifi","fn":"zel_net_ap_get_passwd","value":"topsecret"})",
                 R"({"op":"call","name":"reqConnWifi","args":["topsecret"]})",
                 R"({"op":"get","name":"nothing"})",
                 R"({"op":"calls","service":"sound"})",
             })
            c.sendLine(line);
        // The failed command does not change the exit code, as the session itself is not strict.
        QCOMPARE(c.finish(), 0);
    }
    QFile f(record);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray script = f.readAll();
    // The header makes the record strict by itself, and the service modes follow it. The replay
    // can therefore start without --strict and without --auto.
    QVERIFY(script.startsWith("{\"op\":\"script\",\"strict\":true}\n{\"op\":\"mode\""));
    // The key must be missing both as text and, below, as the hex of its bytes, since the line
    // test's request carried it in that form.
    QVERIFY(!script.contains(kSecret));
    QVERIFY(!script.contains("746f70736563726574")); // nor its bytes
    // The hex argument is written back by its names with the key masked. The record stays
    // readable, and the replay sends "***" in place of the key.
    QVERIFY(script.contains(R"("args":[10,{"psw_connect_wifi":{"wifi_psw":"***"}}])"));
    QVERIFY(script.contains(R"("args":[{"wifi_name":"Home","wifi_pw":"***"}])"));
    QVERIFY(script.contains(R"("fn":"zel_net_ap_get_passwd","service":"wifi","value":"***")"));
    QVERIFY(script.contains(R"({"op":"call","args":["***"],)"));
    QVERIFY(script.contains(R"({"op":"expect","at":)"));
    // Nobody wrote this expectation: the session only read iBrightness, and the recorder turned
    // the answer to the get into a check.
    QVERIFY(script.contains(R"("property":"iBrightness","value":9})"));
    // A set is followed by the call it caused, so the replay waits for the plug-in to reach the
    // service before it goes on.
    QVERIFY(script.contains(
        R"({"op":"wait","args":[4,3],"call":"app_sound_set_param_value","service":"sound"})"));
    // Also made by the recorder, from the set of iHourMode: the replay checks that the value was
    // stored and not just taken.
    QVERIFY(script.contains(
        R"({"op":"expect","file":"hmi_setting.conf","key":"m_hourMode","section":"setup","value":"0"})"));
    QVERIFY(script.contains(R"({"op":"dump","at":)"));
    QVERIFY(script.contains(R"({"op":"snapshot","at":)"));
    QVERIFY(!script.contains("nothing"));         // a failed operation is not written
    QVERIFY(!script.contains(R"("op":"calls")")); // nor reads of the views

    // Starts a fresh console with its own configuration directory, so nothing but the script can
    // carry the session over. Returns the exit code and hands out standard error for the line
    // number.
    auto replay = [](const QByteArray& text, QByteArray* err) {
        ConsoleProcess r;
        if (!r.start(false))
            return -1;
        r.process().write(text);
        const int code = r.finish();
        *err = r.err();
        return code;
    };
    QByteArray err;
    QCOMPARE(replay(script, &err), 0);
    // The sound service's balance answer changed: the read after it fails, at
    // its line (numbered from 1).
    QList<QByteArray> lines = script.split('\n');
    int answerLine = -1, readLine = -1;
    // Finds the answer to change and the read that depends on it. Searching for the text keeps the
    // test independent of how many lines the recorder writes around them.
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).startsWith("{\"op\":\"answer\"") && lines.at(i).contains("app_sound_get_balance"))
            answerLine = i;
        if (lines.at(i).contains(R"("property":"iBalance","value":7})"))
            readLine = i;
    }
    // The read must come after the answer, or changing the answer could not affect it.
    QVERIFY(answerLine >= 0 && readLine > answerLine);
    lines[answerLine].replace("\"value\":7", "\"value\":6");
    QCOMPARE(replay(lines.join('\n'), &err), 1);
    // The list counts from 0 and the console from 1. The set of iBalance and its checks earlier in
    // the script must still pass, so the first failure has to be at this very line.
    const QByteArray expected = "--strict: line " + QByteArray::number(readLine + 1) +
                                " failed: expect: property \"iBalance\" is 6, not 7";
    QVERIFY2(err.contains(expected), err.right(2000).constData());

    // An unwritable record file is refused before anything runs.
    ConsoleProcess bad;
    QVERIFY(
        bad.start(true, {QStringLiteral("--record"), dir.filePath(QStringLiteral("no/such/dir/x.jsonl"))}));
    // Exit code 2, as for a wrong command line: the file is opened before the first command is
    // read, so nothing of the session runs.
    QCOMPARE(bad.finish(), 2);
    QVERIFY(bad.err().contains("cannot write the record file"));
}

// A snapshot shows the stored values, the controller's, what waits in the
// views and the services' state; a saved car restored in a fresh console
// answers as the first one did. Keys stay out of both.
void TestConsole::realSnapshotSaveRestore()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString car = dir.filePath(QStringLiteral("car.json"));
    {
        ConsoleProcess c;
        QVERIFY(c.start(false));
        QVERIFY(isOk(c.sendLine(R"({"op":"start"})")));
        // A canned answer replaces what the service would say. It belongs to the car and not to
        // the plug-in, so the saved state has to bring it back.
        QVERIFY(
            isOk(c.sendLine(R"({"op":"answer","service":"sound","fn":"app_sound_get_balance","value":7})")));
        QVERIFY(isOk(c.sendLine(
            R"({"op":"answer","service":"wifi","fn":"zel_net_ap_get_passwd","value":"topsecret"})")));
        QVERIFY(isOk(c.sendLine(R"({"op":"vehicle","action":"dimming","args":[9,4,7,7,7,7]})")));
        QVERIFY(isOk(c.sendLine(R"({"op":"mode","service":"wifi","auto":true})")));
        QVERIFY(isOk(c.sendLine(R"({"op":"set","name":"iHourMode","value":0})")));
        const QJsonObject s = c.sendLine(R"({"op":"snapshot"})");
        QVERIFY(isOk(s));
        // The stored value is the text from the settings file, so it is compared with "0"; the
        // controller's value below is a JSON number.
        QCOMPARE(s.value(QStringLiteral("stored"))
                     .toObject()
                     .value(QStringLiteral("hmi_setting.conf"))
                     .toObject()
                     .value(QStringLiteral("setup"))
                     .toObject()
                     .value(QStringLiteral("m_hourMode")),
                 QJsonValue(QStringLiteral("0")));
        QCOMPARE(s.value(QStringLiteral("live")).toObject().value(QStringLiteral("iBrightness")),
                 QJsonValue(9));
        const QJsonObject services = s.value(QStringLiteral("services")).toObject();
        QCOMPARE(services.value(QStringLiteral("sound"))
                     .toObject()
                     .value(QStringLiteral("answers"))
                     .toObject()
                     .value(QStringLiteral("app_sound_get_balance")),
                 QJsonValue(7));
        // The snapshot shows that an answer is set for the password without giving its value.
        QCOMPARE(services.value(QStringLiteral("wifi"))
                     .toObject()
                     .value(QStringLiteral("answers"))
                     .toObject()
                     .value(QStringLiteral("zel_net_ap_get_passwd")),
                 QJsonValue(QStringLiteral("***")));
        QCOMPARE(services.value(QStringLiteral("wifi")).toObject().value(QStringLiteral("auto")),
                 QJsonValue(true));
        QCOMPARE(s.value(QStringLiteral("vehicle")).toObject().value(QStringLiteral("dimming")).toArray(),
                 (QJsonArray{9, 4, 7, 7, 7, 7}));
        // Shows only how many signals wait. Taking a snapshot does not take them.
        QVERIFY(s.value(QStringLiteral("views")).toObject().value(QStringLiteral("signals")).toInt() > 0);
        QVERIFY(isOk(c.send(op("save", {{QStringLiteral("file"), car}}))));
        QCOMPARE(c.finish(), 0);
        // After finish(), so the search covers the snapshot and every other answer.
        QVERIFY(!c.out().contains(kSecret));
    }
    QFile saved(car);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(!saved.readAll().contains(kSecret));

    // A second process with a new configuration directory: what it knows of the first car can come
    // only from the file.
    ConsoleProcess c;
    QVERIFY(c.start(false));
    // Started before the restore, so the restored values have to reach a controller that has
    // already read the defaults.
    QVERIFY(isOk(c.sendLine(R"({"op":"start"})")));
    QVERIFY(isOk(c.send(op("restore", {{QStringLiteral("file"), car}}))));
    QVERIFY(isOk(c.sendLine(R"({"op":"expect","property":"iBalance","value":7})")));
    QCOMPARE(c.sendLine(R"({"op":"vehicle","action":"getDimming"})").value(QStringLiteral("value")).toArray(),
             (QJsonArray{9, 4, 7, 7, 7, 7}));
    // The mode travels with the state. The console was started in manual mode, so true can only
    // have come from the file.
    QCOMPARE(c.sendLine(R"({"op":"registered","service":"wifi"})").value(QStringLiteral("auto")),
             QJsonValue(true));
    // Files that are not a saved state.
    QJsonObject e =
        c.send(op("restore", {{QStringLiteral("file"), dir.filePath(QStringLiteral("none.json"))}}));
    QVERIFY2(errorOf(e).startsWith(QStringLiteral("restore: cannot read")), qPrintable(errorOf(e)));
    QFile bad(dir.filePath(QStringLiteral("bad.json")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(R"({"services":{"radio":{}}})");
    // Closed before the console is asked to read it, as the content may still be in the buffer of
    // the file object.
    bad.close();
    e = c.send(op("restore", {{QStringLiteral("file"), bad.fileName()}}));
    QVERIFY2(errorOf(e).contains(QStringLiteral("unknown service \"radio\"")), qPrintable(errorOf(e)));
    e = c.send(op("save", {{QStringLiteral("file"), dir.filePath(QStringLiteral("no/dir/car.json"))}}));
    QVERIFY2(errorOf(e).startsWith(QStringLiteral("save: cannot write")), qPrintable(errorOf(e)));
    QCOMPARE(c.finish(), 0);
}

namespace {

// The first object of the list whose field `key` holds `name`; an empty object when there is none,
// which the tests use to say that an entry is not there.
QJsonObject named(const QJsonArray& list, const QString& key, const QString& name)
{
    for (const QJsonValue& v : list) {
        if (v.toObject().value(key).toString() == name)
            return v.toObject();
    }
    return QJsonObject();
}

// Braces at the call sites build the argument array, so vehicleOp("scanDelay", {50}) sends
// "args":[50].
QJsonObject vehicleOp(const char* action, const QJsonArray& args)
{
    return op("vehicle", {{QStringLiteral("action"), QLatin1String(action)}, {QStringLiteral("args"), args}});
}

} // namespace

// What the plug-in sent and still waits for is in the snapshot until the
// answer comes, and so is the timer that runs meanwhile. The services are in
// manual mode unless a row switches one on, so nothing answers by itself.
void TestConsole::realSnapshotPending_data()
{
    // Each row gives the commands that leave a request open, the names of the request and its
    // timer in the snapshot, and the commands that close it. An empty timer name means that the
    // request has no timer to check.
    QTest::addColumn<QList<QJsonObject>>("setup");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("timer");
    QTest::addColumn<int>("window"); // ms after which the plug-in gives up by itself, 0: never
    QTest::addColumn<QList<QJsonObject>>("answer");

    // A brightness of 5 is set and waits for the vehicle to report it; the dimming command in the
    // last column reports 5 in its first place. The plug-in stops waiting after 1000 ms, so the
    // test has to look before that.
    QTest::newRow("brightness: the vehicle's confirmation")
        << QList<QJsonObject>{op("set", {{QStringLiteral("name"), QStringLiteral("iBrightness")},
                                         {QStringLiteral("value"), 5}})}
        << "brightness"
        << "brightnessTimer" << 1000 << QList<QJsonObject>{vehicleOp("dimming", {5, 4, 7, 7, 7, 7})};
    // The event that closes this request carries a record given by field names. The request does
    // not run out by itself, hence the window of 0.
    QTest::newRow("navigation time")
        << QList<QJsonObject>{op("set", {{QStringLiteral("name"), QStringLiteral("iGpsCaliration")},
                                         {QStringLiteral("value"), 0}})}
        << "navigationTime" << QString() << 0
        << QList<QJsonObject>{
               op("inject", {{QStringLiteral("service"), QStringLiteral("common")},
                             {QStringLiteral("event"), 57},
                             {QStringLiteral("args"),
                              QJsonArray{QJsonObject{{QStringLiteral("time"), QStringLiteral("093000")},
                                                     {QStringLiteral("date"), QStringLiteral("241226")},
                                                     {QStringLiteral("status"), 0}}}}})};
    // A connection whose network name does not come: the name is polled on a
    // timer until the station goes away.
    QTest::newRow("connected network's name")
        << QList<QJsonObject>{op("mode", {{QStringLiteral("service"), QStringLiteral("wifi")},
                                          {QStringLiteral("auto"), true}}),
                              vehicleOp("addNetwork",
                                        {QStringLiteral("Mute"), QStringLiteral("aa:bb:cc:dd:ee:02"), 1, -30,
                                         QLatin1String(kSecret)}),
                              vehicleOp("statusNameDelay", {1000}),
                              callOp("setConnWifiInfo", {QStringLiteral("Mute"), QStringLiteral("1")}),
                              callOp("reqConnWifi", {QLatin1String(kSecret)}),
                              op("wait", {{QStringLiteral("signal"), QStringLiteral("getConnSSID")}})}
        << "connectedNetworkName"
        << "connSSIDTimer" << 0
        << QList<QJsonObject>{op("inject", {{QStringLiteral("service"), QStringLiteral("wifi")},
                                            {QStringLiteral("event"), QStringLiteral("state")},
                                            {QStringLiteral("args"), QJsonArray{11}}})};
}

void TestConsole::realSnapshotPending()
{
    QFETCH(QList<QJsonObject>, setup);
    QFETCH(QString, request);
    QFETCH(QString, timer);
    QFETCH(int, window);
    QFETCH(QList<QJsonObject>, answer);

    ConsoleProcess c;
    QVERIFY(c.start(false));
    QVERIFY(isOk(c.send(op("start"))));
    // The first snapshot must show no open request, so that one found later comes from the setup
    // commands.
    QJsonObject s = c.send(op("snapshot"));
    QVERIFY(isOk(s));
    QCOMPARE(s.value(QStringLiteral("pending")).toObject().value(QStringLiteral("requests")).toArray(),
             QJsonArray());
    // Started before the first command and therefore before the request is sent. The elapsed time
    // is never shorter than the request's age, so an answer within the window is not excused as
    // too late.
    QElapsedTimer sent;
    sent.start();
    for (const QJsonObject& line : setup)
        QVERIFY(isOk(c.send(line)));
    s = c.send(op("snapshot"));
    QVERIFY(isOk(s));
    QJsonObject pending = s.value(QStringLiteral("pending")).toObject();
    const QJsonObject r =
        named(pending.value(QStringLiteral("requests")).toArray(), QStringLiteral("request"), request);
    if (r.isEmpty() && window > 0 && sent.elapsed() >= window) {
        // The machine was too slow to look within the window: the plug-in
        // gave up waiting by itself, which is right too.
        QCOMPARE(c.finish(), 0);
        QSKIP("the window closed before the snapshot");
    }
    QVERIFY2(!r.isEmpty(), QJsonDocument(pending).toJson().constData());
    QVERIFY(!r.value(QStringLiteral("awaiting")).toString().isEmpty());
    const QJsonArray timers = pending.value(QStringLiteral("timers")).toArray();
    // Every timer of the plug-in is named and says what it is for.
    QCOMPARE(timers.size(), 5);
    for (const QJsonValue& t : timers) {
        QVERIFY(!t.toObject().value(QStringLiteral("name")).toString().isEmpty());
        QVERIFY(!t.toObject().value(QStringLiteral("purpose")).toString().isEmpty());
    }
    if (!timer.isEmpty()) {
        QCOMPARE(r.value(QStringLiteral("timer")).toString(), timer);
        const QJsonObject t = named(timers, QStringLiteral("name"), timer);
        QCOMPARE(t.value(QStringLiteral("active")), QJsonValue(true));
        // -1 stands for a missing value, which the range check then refuses: an active timer has
        // to say how much time is left.
        const int remaining = t.value(QStringLiteral("remaining")).toInt(-1);
        // A coarse timer may fire up to 5 % of its interval late.
        const int interval = t.value(QStringLiteral("interval")).toInt();
        // A tenth of the interval is allowed on top, more than the lateness of a coarse timer: for
        // 1000 ms the remaining time may be up to 1100.
        QVERIFY2(remaining >= 0 && remaining <= interval + interval / 10,
                 QJsonDocument(t).toJson().constData());
    }

    for (const QJsonObject& line : answer)
        QVERIFY(isOk(c.send(line)));
    s = c.send(op("snapshot"));
    pending = s.value(QStringLiteral("pending")).toObject();
    // Once the answer is in, the request has to be gone from the list, and not merely marked as
    // done.
    QVERIFY2(named(pending.value(QStringLiteral("requests")).toArray(), QStringLiteral("request"), request)
                 .isEmpty(),
             QJsonDocument(pending).toJson().constData());
    if (!timer.isEmpty()) {
        const QJsonObject t =
            named(pending.value(QStringLiteral("timers")).toArray(), QStringLiteral("name"), timer);
        QCOMPARE(t.value(QStringLiteral("active")), QJsonValue(false));
        // A stopped timer shows no remaining time, so the field itself tells a running timer from
        // one that is not.
        QVERIFY(!t.contains(QStringLiteral("remaining")));
    }
    QCOMPARE(c.finish(), 0);
    // One row connects to a network with the test's key, so both streams are searched once the
    // console has ended.
    QVERIFY(!c.out().contains(kSecret));
    QVERIFY(!c.err().contains(kSecret));
}

// A car saved with everything the services and the vehicle hold, then changed
// in every part, comes back the same from its file; no key is in the file or
// in anything the console wrote.
void TestConsole::realSnapshotRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString car = dir.filePath(QStringLiteral("car.json"));
    ConsoleProcess c;
    QVERIFY(c.start(false));
    // Stops at the first command that is refused. isOk() has printed that answer by then, which
    // tells which line of the long lists went wrong.
    auto sendAll = [&c](const QList<QJsonObject>& lines) {
        for (const QJsonObject& line : lines) {
            if (!isOk(c.send(line)))
                return false;
        }
        return true;
    };
    auto process = [](const char* name, int state) {
        return op("process",
                  {{QStringLiteral("name"), QLatin1String(name)}, {QStringLiteral("state"), state}});
    };
    auto setOp = [](const char* name, int value) {
        return op("set", {{QStringLiteral("name"), QLatin1String(name)}, {QStringLiteral("value"), value}});
    };
    // The services' and the vehicle's state, without the parts of a snapshot
    // that belong to the plug-in, and without the T-Box password (set or not:
    // a file never carries it).
    auto carOf = [](QJsonObject snapshot) {
        // QJsonObject is a value: each level read out is a copy, so the changed state has to be
        // put back into net, net into services, and services into the result.
        QJsonObject services = snapshot.value(QStringLiteral("services")).toObject();
        QJsonObject net = services.value(QStringLiteral("net")).toObject();
        QJsonObject netState = net.value(QStringLiteral("state")).toObject();
        netState.remove(QStringLiteral("accountPassword"));
        net.insert(QStringLiteral("state"), netState);
        services.insert(QStringLiteral("net"), net);
        // The stored settings, the live properties and the pending requests are left out. They
        // follow the plug-in, and a restore of the car does not set them back.
        return QJsonObject{
            {QStringLiteral("services"), services},
            {QStringLiteral("vehicle"), snapshot.value(QStringLiteral("vehicle"))},
            {QStringLiteral("pendingStarts"), snapshot.value(QStringLiteral("pendingStarts"))}};
    };

    QVERIFY(isOk(c.send(op("start"))));
    // Touches each service and the vehicle once, so that every part of the file has something to
    // carry. The settle lets the hotspot switch reach the service before a client is added to it.
    QVERIFY(sendAll({
        op("mode", {{QStringLiteral("service"), QStringLiteral("wifi")}, {QStringLiteral("auto"), true}}),
        op("answer", {{QStringLiteral("service"), QStringLiteral("sound")},
                      {QStringLiteral("fn"), QStringLiteral("app_sound_get_balance")},
                      {QStringLiteral("value"), 7}}),
        vehicleOp("dimming", {9, 4, 7, 7, 7, 7}),
        vehicleOp("positionLight", {1}),
        vehicleOp("remotePermission", {3, 1}),
        vehicleOp("netDataPlan", {12.5, 100}),
        vehicleOp("netEmergencyContact", {QStringLiteral("110")}),
        vehicleOp("netPasswordCheckCode", {1}),
        vehicleOp("netAccountPassword", {QLatin1String(kSecret)}),
        vehicleOp("addNetwork", {QStringLiteral("Home"), QStringLiteral("aa:bb:cc:dd:ee:ff"), 2, -40,
                                 QLatin1String(kSecret)}),
        vehicleOp("addNetwork",
                  {QStringLiteral("Cafe"), QStringLiteral("11:22:33:44:55:66"), 0, -70, QString()}),
        vehicleOp("scanDelay", {50}),
        vehicleOp("statusNameDelay", {2}),
        process("app-radio", 3),
        setOp("iWifiAPSwitchState", 0),
        op("settle"),
        vehicleOp("addClient", {QStringLiteral("02:00:00:00:00:01"), QStringLiteral("phone")}),
    }));
    // Taken before the save. It is both the record of what was set and the state the restored car
    // is compared with at the end.
    const QJsonObject first = c.send(op("snapshot"));
    QVERIFY(isOk(first));
    const QJsonObject wifi = first.value(QStringLiteral("services"))
                                 .toObject()
                                 .value(QStringLiteral("wifi"))
                                 .toObject()
                                 .value(QStringLiteral("state"))
                                 .toObject();
    QCOMPARE(wifi.value(QStringLiteral("apSwitch")), QJsonValue(0));
    QCOMPARE(wifi.value(QStringLiteral("clients")).toArray().size(), 1);
    // The snapshot shows that the network has a key but not which one. The file, checked at the
    // end, does not even have the field.
    QCOMPARE(named(wifi.value(QStringLiteral("networks")).toArray(), QStringLiteral("ssid"),
                   QStringLiteral("Home"))
                 .value(QStringLiteral("key")),
             QJsonValue(QStringLiteral("***")));
    QCOMPARE(first.value(QStringLiteral("services"))
                 .toObject()
                 .value(QStringLiteral("net"))
                 .toObject()
                 .value(QStringLiteral("state"))
                 .toObject()
                 .value(QStringLiteral("accountPassword")),
             QJsonValue(QStringLiteral("***")));
    // remotePermission {3, 1} sets entry 3 to 1, so the first argument is the index in this list,
    // counted from 0.
    QCOMPARE(first.value(QStringLiteral("vehicle"))
                 .toObject()
                 .value(QStringLiteral("remotePermissions"))
                 .toArray()
                 .at(3),
             QJsonValue(1));
    QVERIFY(isOk(c.send(op("save", {{QStringLiteral("file"), car}}))));

    // Moves everything away from the saved state, also by adding entries the file does not have:
    // permission 5 and the network "Other". A restore that only added or overwrote would leave
    // them behind.
    QVERIFY(sendAll({
        op("answer", {{QStringLiteral("service"), QStringLiteral("sound")},
                      {QStringLiteral("fn"), QStringLiteral("app_sound_get_balance")},
                      {QStringLiteral("value"), 2}}),
        vehicleOp("dimming", {3, 3, 3, 3, 3, 3}),
        vehicleOp("positionLight", {0}),
        vehicleOp("remotePermission", {3, 0}),
        vehicleOp("remotePermission", {5, 1}),
        vehicleOp("netDataPlan", {1, 2}),
        vehicleOp("netEmergencyContact", {QStringLiteral("999")}),
        vehicleOp("netPasswordCheckCode", {2}),
        vehicleOp("removeClient", {QStringLiteral("02:00:00:00:00:01")}),
        setOp("iWifiAPSwitchState", 1),
        op("settle"),
        vehicleOp("removeNetwork", {QStringLiteral("aa:bb:cc:dd:ee:ff")}),
        vehicleOp("addNetwork",
                  {QStringLiteral("Other"), QStringLiteral("aa:aa:aa:aa:aa:aa"), 0, -10, QString()}),
        vehicleOp("scanDelay", {300}),
        vehicleOp("statusNameDelay", {0}),
        process("app-radio", 0),
        op("mode", {{QStringLiteral("service"), QStringLiteral("wifi")}, {QStringLiteral("auto"), false}}),
    }));
    const QJsonObject changed = carOf(c.send(op("snapshot")));
    const QJsonObject expected = carOf(first);
    // Each part must differ from the saved one by now. Without this check, a part that the
    // commands above failed to change would pass the comparison after the restore without having
    // been restored.
    for (const QString& part : {QStringLiteral("sound"), QStringLiteral("common"), QStringLiteral("net"),
                                QStringLiteral("wifi"), QStringLiteral("process")}) {
        QVERIFY2(changed.value(QStringLiteral("services")).toObject().value(part) !=
                     expected.value(QStringLiteral("services")).toObject().value(part),
                 qPrintable(part));
    }
    QVERIFY(changed.value(QStringLiteral("vehicle")) != expected.value(QStringLiteral("vehicle")));

    // Empties the view, so that the signals read below are those the restore itself caused.
    QVERIFY(isOk(c.send(op("signals"))));
    QVERIFY(isOk(c.send(op("restore", {{QStringLiteral("file"), car}}))));
    const QJsonObject restored = c.send(op("snapshot"));
    // The whole car is compared at once, so extra entries count as a difference just like missing
    // ones.
    QCOMPARE(carOf(restored), expected);
    // The vehicle's changes came as the vehicle sends them, and the hotspot's
    // state as the network manager reports it.
    QStringList emitted;
    // A restore has to tell the plug-in about the change and not only alter the services' data,
    // otherwise the screens would keep the old brightness.
    for (const QJsonValue& v : c.send(op("signals")).value(QStringLiteral("signals")).toArray())
        emitted << v.toObject().value(QStringLiteral("name")).toString();
    QVERIFY2(emitted.contains(QStringLiteral("brightnessChanged")), qPrintable(emitted.join(' ')));
    QVERIFY(isOk(c.sendLine(R"({"op":"expect","property":"iBalance","value":7})")));
    QCOMPARE(c.send(op("get", {{QStringLiteral("name"), QStringLiteral("iWifiAPSwitchState")}}))
                 .value(QStringLiteral("value")),
             QJsonValue(0));
    // The T-Box password is not restored.
    QVERIFY(!restored.value(QStringLiteral("services"))
                 .toObject()
                 .value(QStringLiteral("net"))
                 .toObject()
                 .value(QStringLiteral("state"))
                 .toObject()
                 .contains(QStringLiteral("accountPassword")));

    // A saved state with a field of the wrong type names it.
    QFile bad(dir.filePath(QStringLiteral("bad.json")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(R"({"services":{"wifi":{"state":{"networks":[{"ssid":1,"bssid":"x"}]}}}})");
    bad.close();
    const QJsonObject e = c.send(op("restore", {{QStringLiteral("file"), bad.fileName()}}));
    QVERIFY2(errorOf(e).contains(QStringLiteral("\"ssid\" must be a string, got a number")),
             qPrintable(errorOf(e)));

    QCOMPARE(c.finish(), 0);
    QVERIFY(!c.out().contains(kSecret));
    QVERIFY(!c.err().contains(kSecret));
    QFile saved(car);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray file = saved.readAll();
    QVERIFY(!file.contains(kSecret));
    // Searched with its quotation marks, as a field name: the networks are in the file, their key
    // field is not, not even masked.
    QVERIFY(!file.contains("\"key\""));
    QVERIFY(!file.contains("accountPassword"));
    QVERIFY(!file.contains("apPasswd"));
}

// The record tables of docs/console.md are the console's own.
void TestConsole::docRecordTables()
{
    ConsoleProcess c;
    QVERIFY(c.start(true));
    const QJsonArray records = c.sendLine(R"({"op":"records"})").value(QStringLiteral("records")).toArray();
    // A lower bound, so that an empty or cut list does not let the loop below pass without
    // comparing anything.
    QVERIFY(records.size() >= 15);
    QFile doc(QStringLiteral(CONSOLE_DOC_PATH));
    QVERIFY(doc.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(doc.readAll());
    // Writes a field list as the document does: each name in backquotes followed by its type,
    // joined by a comma and a space.
    auto fields = [](const QJsonArray& list) {
        QStringList out;
        for (const QJsonValue& f : list)
            out << QStringLiteral("`%1` %2").arg(f.toObject().value(QStringLiteral("name")).toString(),
                                                 f.toObject().value(QStringLiteral("type")).toString());
        return out.join(QStringLiteral(", "));
    };
    for (const QJsonValue& v : records) {
        const QJsonObject r = v.toObject();
        QString row;
        // A record has either one field list or several readings of the same bytes. The readings
        // are written one after the other, each with its name in front and a semicolon between
        // them.
        if (r.contains(QStringLiteral("fields"))) {
            row = fields(r.value(QStringLiteral("fields")).toArray());
        } else {
            QStringList readings;
            for (const QJsonValue& variant : r.value(QStringLiteral("variants")).toArray())
                readings << QStringLiteral("`%1`: %2")
                                .arg(variant.toObject().value(QStringLiteral("name")).toString(),
                                     fields(variant.toObject().value(QStringLiteral("fields")).toArray()));
            row = readings.join(QStringLiteral("; "));
        }
        row = QStringLiteral("| `%1` | %2 | %3 |")
                  .arg(r.value(QStringLiteral("name")).toString())
                  .arg(r.value(QStringLiteral("size")).toInt())
                  .arg(row);
        // The line feed belongs to the comparison: the row has to end where the line in the
        // document ends. When a record changes, the text shown by the failure is the row to put
        // into the document.
        QVERIFY2(text.contains(row + QLatin1Char('\n')), qPrintable(row));
    }
    QCOMPARE(c.finish(), 0);
}

// Every ```jsonl block of docs/console.md runs with --strict (and the options
// after "jsonl" on its first line) against the real plug-in.
void TestConsole::docExamples_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("script");
    QFile doc(QStringLiteral(CONSOLE_DOC_PATH));
    QVERIFY(doc.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = doc.readAll().split('\n');
    int blocks = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).startsWith("```jsonl"))
            continue;
        // 8 is the length of the three backquotes and "jsonl"; what follows on the line are
        // options. An example opened with --auto after the word runs with that option, one with
        // nothing after it with none.
        const QStringList options =
            QString::fromUtf8(lines.at(i).mid(8)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QByteArray script;
        int j = i + 1;
        // Collects up to the closing fence, or to the end of the document if there is none.
        for (; j < lines.size() && !lines.at(j).startsWith("```"); ++j)
            script += lines.at(j) + '\n';
        // The row is named after the line in the document, counted from 1, so a failing example
        // can be found at once.
        QTest::newRow(qPrintable(QStringLiteral("line %1").arg(i + 1))) << options << script;
        ++blocks;
        // Goes on behind the closing fence, which would otherwise be looked at as a possible
        // opening.
        i = j;
    }
    // If the fences were written differently one day, no row would be made and nothing tested;
    // this makes it a failure instead.
    QVERIFY(blocks >= 3);
}

void TestConsole::docExamples()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, script);
    ConsoleProcess c;
    // Without the fake plug-in, so the examples show what a reader of the document gets.
    QVERIFY(c.start(false, QStringList{QStringLiteral("--strict")} + options));
    c.process().write(script);
    const int code = c.finish();
    QVERIFY2(code == 0, c.err().right(3000).constData());
    // Checked in addition to the exit code: no example may contain a refused command.
    QVERIFY(!c.out().contains("\"ok\":false"));
}

// ---- The stand-in plug-in --------------------------------------------------------

void TestConsole::startAndReady()
{
    ConsoleProcess c;
    QVERIFY(c.start(true));
    QJsonObject a = c.send(op("start"));
    QVERIFY(isOk(a));
    QCOMPARE(a.value(QStringLiteral("ready")).toArray(), (QJsonArray{QStringLiteral("data"), 1}));
    QCOMPARE(a.value(QStringLiteral("published")).toBool(), true);
    // A second start calls CreateAppControl again.
    a = c.send(op("start"));
    QVERIFY(isOk(a));
    QCOMPARE(a.value(QStringLiteral("ready")).toArray(), (QJsonArray{QStringLiteral("data"), 1}));
    // Counted per start, not over the life of the console: the second start again answers 1.
    QCOMPARE(a.value(QStringLiteral("readyCalls")).toInt(), 1);
    // Published under another name, the controller is found there.
    a = c.send(op("start", {{QStringLiteral("name"), QStringLiteral("other")}}));
    QVERIFY(isOk(a));
    // The same controller now also stands under the other name, and the console reads from where
    // it was published last.
    a = c.send(op("get", {{QStringLiteral("name"), QStringLiteral("iReadOnly")}}));
    QCOMPARE(a.value(QStringLiteral("value")).toInt(), 42);
    QVERIFY(isOk(c.send(op("destroy"))));
    // An id is echoed.
    a = c.send(op("help", {{QStringLiteral("id"), 17}}));
    QCOMPARE(a.value(QStringLiteral("id")).toInt(), 17);
    QCOMPARE(c.finish(), 0);
}

void TestConsole::propertiesAndCalls()
{
    ConsoleProcess c;
    QVERIFY(c.start(true));
    QVERIFY(isOk(c.send(op("start"))));
    // Gives an undefined value when the get is refused, which equals none of the expected ones.
    auto get = [&](const char* name) {
        return c.send(op("get", {{QStringLiteral("name"), QLatin1String(name)}}))
            .value(QStringLiteral("value"));
    };
    auto set = [&](const char* name, const QJsonValue& v) {
        return isOk(
            c.send(op("set", {{QStringLiteral("name"), QLatin1String(name)}, {QStringLiteral("value"), v}})));
    };
    QCOMPARE(get("iValue"), QJsonValue(1));
    // The lowest int. It has to pass, while 2147483648 below is one above the highest int and must
    // be refused. Both are written as doubles, which hold them exactly.
    QVERIFY(set("iValue", -2147483648.0));
    QCOMPARE(get("iValue"), QJsonValue(-2147483648.0));
    QVERIFY(set("bFlag", true));
    QCOMPARE(get("bFlag"), QJsonValue(true));
    QVERIFY(set("dRatio", 0.25));
    QCOMPARE(get("dRatio"), QJsonValue(0.25));
    // A letter outside ASCII and quotation marks have to survive the JSON escaping and the UTF-8
    // encoding in both directions.
    QVERIFY(set("sName", QStringLiteral("Zoë \"x\"")));
    QCOMPARE(get("sName"), QJsonValue(QStringLiteral("Zoë \"x\"")));
    QVERIFY(set("iValue", 2147483648.0) == false);

    // Gives the error text in place of the value when the call is refused, so that a failed
    // comparison shows the reason.
    auto call = [&](const char* name, QJsonArray args) {
        const QJsonObject a = c.send(callOp(name, args));
        return a.value(QStringLiteral("ok")).toBool() ? a.value(QStringLiteral("value"))
                                                      : QJsonValue(errorOf(a));
    };
    QCOMPARE(call("add", {2, 3}), QJsonValue(5));
    QCOMPARE(call("half", {3}), QJsonValue(1.5));
    QCOMPARE(call("echo", {QStringLiteral("hi")}), QJsonValue(QStringLiteral("hi")));
    // Overloads: the parameter count decides, then the types.
    QCOMPARE(call("over", {4}), QJsonValue(4));
    QCOMPARE(call("over", {4, 5}), QJsonValue(20));
    QCOMPARE(call("over", {QStringLiteral("s"), true}), QJsonValue(QStringLiteral("s")));
    const QJsonObject nested{{QStringLiteral("a"), QJsonArray{1, QStringLiteral("x"), QJsonValue()}}};
    // An array, a text and a null inside an object go through QVariant and back unchanged.
    QCOMPARE(call("roundTrip", {nested}), QJsonValue(nested));
    // self() returns a pointer to an object, for which JSON has no form. It is answered as null,
    // the same as the void method in the next line.
    QCOMPARE(call("self", {}), QJsonValue(QJsonValue::Null));
    QCOMPARE(call("resetValue", {}), QJsonValue(QJsonValue::Null));
    QCOMPARE(get("iValue"), QJsonValue(0));
    QCOMPARE(c.finish(), 0);
}

void TestConsole::hostMethods()
{
    ConsoleProcess c;
    QVERIFY(c.start(true));
    QVERIFY(isOk(c.send(op("start"))));
    // The method is not in the controller's meta-object. The console finds it as the exported
    // function with the prefix settingCtrl_host_, and true arrives there as the int 1.
    QVERIFY(isOk(c.send(callOp("setBTSwitchStatus", {true}))));
    QJsonObject a = c.send(op("get", {{QStringLiteral("name"), QStringLiteral("iBTSwitch")}}));
    QCOMPARE(a.value(QStringLiteral("value")).toInt(), 1);
    QVERIFY(isOk(c.send(callOp("ign_pSleepOut"))));
    a = c.send(op("get", {{QStringLiteral("name"), QStringLiteral("iHostCalls")}}));
    // One call from the switch and one from ign_pSleepOut. The refused calls below would raise the
    // number if they got through, but their answers are what is checked.
    QCOMPARE(a.value(QStringLiteral("value")).toInt(), 2);
    // Not exported by this plug-in, and not in its meta-object.
    a = c.send(callOp("setBTAutoSwitchState", {true}));
    QCOMPARE(a.value(QStringLiteral("ok")).toBool(true), false);
    // The error names the export that was looked for, prefix included, since that is the name
    // missing in the plug-in.
    QVERIFY2(errorOf(a).contains(QStringLiteral("settingCtrl_host_setBTAutoSwitchState")),
             qPrintable(errorOf(a)));
    // Host functions are checked for type and number of arguments as the controller's methods are:
    // a text is no switch state, and leaving the argument out is no false.
    a = c.send(callOp("setBTSwitchStatus", {QStringLiteral("yes")}));
    QCOMPARE(a.value(QStringLiteral("ok")).toBool(true), false);
    a = c.send(callOp("setBTSwitchStatus", {}));
    QCOMPARE(a.value(QStringLiteral("ok")).toBool(true), false);
    QCOMPARE(c.finish(), 0);
}

void TestConsole::signalsRecorded()
{
    ConsoleProcess c;
    QVERIFY(c.start(true));
    QVERIFY(isOk(c.send(op("start"))));
    QVERIFY(isOk(c.send(op("signals")))); // whatever the start emitted
    // Emits valueChanged [3], the first entry expected, so signals caused by a set and by a call
    // end up in one list.
    QVERIFY(isOk(c.send(
        op("set", {{QStringLiteral("name"), QStringLiteral("iValue")}, {QStringLiteral("value"), 3}}))));
    QVERIFY(isOk(c.send(callOp("emitAll"))));
    // emitFromThread() joins its thread before it returns, so this signal is certain to be
    // recorded after those of emitAll().
    QVERIFY(isOk(c.send(callOp("emitFromThread"))));
    QJsonObject a = c.send(op("signals"));
    QVERIFY(isOk(a));
    auto sig = [](const char* name, QJsonArray args) {
        return QJsonObject{{QStringLiteral("name"), QLatin1String(name)}, {QStringLiteral("args"), args}};
    };
    // Records are shown as the hex of their bytes: 0x01020304 lies in memory as 04 03 02 01. A
    // record given by pointer is read through it, and a null pointer becomes JSON null. Which
    // arguments are masked depends on the names of the parameters: the network name and the "2"
    // stay readable next to the hidden password.
    const QJsonArray expected{
        sig("valueChanged", {3}),
        sig("valueChanged", {7}),
        sig("textSignal", {QStringLiteral("hello")}),
        sig("recordSignal", {QStringLiteral("0100000004030201")}),
        sig("recordPointerSignal", {QStringLiteral("0500000006000000")}),
        sig("recordPointerSignal", {QJsonValue()}),
        sig("aPPasswordChanged", {QStringLiteral("***")}),
        sig("requestHandSetSingal", {QStringLiteral("ssid"), QStringLiteral("***"), QStringLiteral("2")}),
        sig("otherKey", {QStringLiteral("***")}),
        sig("textSignal", {QStringLiteral("from thread")}),
    };
    QCOMPARE(a.value(QStringLiteral("signals")).toArray(), expected);
    // The read above took the signals, so a second one finds none.
    a = c.send(op("signals"));
    QCOMPARE(a.value(QStringLiteral("signals")).toArray(), QJsonArray());
    // A stored key reads masked.
    QVERIFY(isOk(c.send(op("set", {{QStringLiteral("name"), QStringLiteral("handSetPasswd")},
                                   {QStringLiteral("value"), QLatin1String(kSecret)}}))));
    a = c.send(op("get", {{QStringLiteral("name"), QStringLiteral("handSetPasswd")}}));
    QCOMPARE(a.value(QStringLiteral("value")).toString(), QStringLiteral("***"));
    QVERIFY(isOk(c.send(op("dump"))));
    QCOMPARE(c.finish(), 0);
    // Nine places could have shown the key by now, among them the signals, the set, the get and
    // the dump. The streams are searched as a whole instead of answer by answer.
    QVERIFY(!c.out().contains(kSecret));
    QVERIFY(!c.err().contains(kSecret));
}

void TestConsole::dumpAndModel()
{
    ConsoleProcess c;
    QVERIFY(c.start(true));
    QVERIFY(isOk(c.send(op("start"))));
    QJsonObject a = c.send(op("dump"));
    QVERIFY(isOk(a));
    const QJsonObject props = a.value(QStringLiteral("properties")).toObject();
    QCOMPARE(props.value(QStringLiteral("iValue")), QJsonValue(1));
    QCOMPARE(props.value(QStringLiteral("iReadOnly")), QJsonValue(42));
    QCOMPARE(props.value(QStringLiteral("sName")), QJsonValue(QStringLiteral("fake")));
    // A property holding a list model is shown by its number of rows; the contents come from the
    // model op.
    QCOMPARE(props.value(QStringLiteral("listModel")), QJsonValue(QJsonObject{{QStringLiteral("rows"), 2}}));
    QCOMPARE(props.value(QStringLiteral("handSetPasswd")), QJsonValue(QStringLiteral("***")));
    QVERIFY(!props.contains(QStringLiteral("sTboxSMSPasswd"))); // write-only
    // objectName comes from QObject and is in every meta-object. The dump leaves it out, as it
    // says nothing about the controller.
    QVERIFY(!props.contains(QStringLiteral("objectName")));
    a = c.send(op("model", {{QStringLiteral("name"), QStringLiteral("listModel")}}));
    QVERIFY(isOk(a));
    // One array for each row, with the texts FakeCtrl's constructor put in: r1c0 is row 1, column
    // 0.
    const QJsonArray rows{QJsonArray{QStringLiteral("r0c0"), QStringLiteral("r0c1")},
                          QJsonArray{QStringLiteral("r1c0"), QStringLiteral("r1c1")}};
    QCOMPARE(a.value(QStringLiteral("rows")).toArray(), rows);
    a = c.send(op("describe"));
    QVERIFY(isOk(a));
    QCOMPARE(a.value(QStringLiteral("className")).toString(), QStringLiteral("FakeCtrl"));
    QCOMPARE(c.finish(), 0);
}

void TestConsole::settleWaitsForWorker()
{
    ConsoleProcess c;
    QVERIFY(c.start(true));
    QVERIFY(isOk(c.send(op("start"))));
    // The work hops 200 times through the worker thread's queue, then comes
    // back queued to the GUI thread.
    QVERIFY(isOk(c.send(callOp("startWork", {200}))));
    // Must not answer while a hop is still queued. A settle that looked at each thread only once
    // would return in the middle of the chain.
    QVERIFY(isOk(c.send(op("settle"))));
    QJsonObject a = c.send(op("get", {{QStringLiteral("name"), QStringLiteral("iWorkResult")}}));
    // 200 is reached only if every hop and the way back to the controller are done; a settle
    // ending too early would leave 0.
    QCOMPARE(a.value(QStringLiteral("value")).toInt(), 200);
    // With "ms" the settle also goes on for a given time, which tests with timers in the plug-in
    // use.
    QVERIFY(isOk(c.send(op("settle", {{QStringLiteral("ms"), 20}}))));
    QCOMPARE(c.finish(), 0);
}

void TestConsole::logCaptured()
{
    ConsoleProcess c;
    QVERIFY(c.start(true));
    QVERIFY(isOk(c.send(op("start"))));
    QVERIFY(isOk(c.send(callOp("logSomething"))));
    QJsonObject a = c.send(op("log"));
    QVERIFY(isOk(a));
    bool traced = false;
    for (const QJsonValue& v : a.value(QStringLiteral("lines")).toArray()) {
        const QJsonObject l = v.toObject();
        // Level 2 is below the output threshold and still captured.
        if (l.value(QStringLiteral("kind")) == QStringLiteral("debug") &&
            l.value(QStringLiteral("text")) == QStringLiteral("logSomething()")) {
            // The module number and level are those FakeCtrl passes to zel_debug_log(). Its format
            // ends with a line feed, which is not part of the text captured.
            QCOMPARE(l.value(QStringLiteral("module")).toInt(), 2011);
            QCOMPARE(l.value(QStringLiteral("level")).toInt(), 2);
            traced = true;
        }
    }
    QVERIFY(traced);
    // The log reaches back to before the controller existed: the trace comes from CreateAppControl
    // itself.
    QVERIFY(logTexts(a, QStringLiteral("debug")).contains(QStringLiteral("CreateAppControl")));
    QCOMPARE(logTexts(a, QStringLiteral("error")), QStringList{QStringLiteral("logSomething, m_fake = 0")});
    a = c.send(op("log"));
    QCOMPARE(a.value(QStringLiteral("lines")).toArray(), QJsonArray());
    QCOMPARE(c.finish(), 0);
    // Logs go to standard error; standard output holds the answers only.
    QVERIFY(c.err().contains("logSomething, m_fake = 0"));
    const QList<QByteArray> lines = c.out().split('\n');
    // The answers to start, call and the two log commands. A trace that went to standard output
    // would make more lines or break one of them.
    QCOMPARE(lines.size(), 5); // four answers and the empty rest after the last line feed
    for (int i = 0; i < 4; ++i)
        QVERIFY2(QJsonDocument::fromJson(lines.at(i)).isObject(), lines.at(i).constData());
}

void TestConsole::fileOp()
{
    ConsoleProcess c;
    // The directory exists before the console starts, which has to accept it and leave the files
    // in it alone.
    QVERIFY(QDir().mkpath(c.confDir()));
    {
        QFile f(QDir(c.confDir()).filePath(QStringLiteral("mine.conf")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[a]\nkey=välue\n");
    }
    QVERIFY(c.start(true));
    QJsonObject a = c.send(op("file", {{QStringLiteral("name"), QStringLiteral("mine.conf")}}));
    QVERIFY(isOk(a));
    QCOMPARE(a.value(QStringLiteral("text")).toString(), QStringLiteral("[a]\nkey=välue\n"));
    // A file that is not there is answered ok with a null text, so a script can tell it from an
    // empty file and from one that is refused.
    a = c.send(op("file", {{QStringLiteral("name"), QStringLiteral("missing.conf")}}));
    QVERIFY(isOk(a));
    QVERIFY(a.value(QStringLiteral("text")).isNull());
    // Links are not followed, out of the directory or within it; a directory
    // or a FIFO is not read either.
    const QDir dir(c.confDir());
    // One link leads out of the directory and the other stays within it. Both are refused, since
    // the check is for a regular file and not for where the link ends.
    QVERIFY(QFile::link(QFINDTESTDATA("tst_console.cpp"), dir.filePath(QStringLiteral("outside.conf"))));
    QVERIFY(QFile::link(QStringLiteral("mine.conf"), dir.filePath(QStringLiteral("inside.conf"))));
    QVERIFY(dir.mkdir(QStringLiteral("sub.conf")));
    // Reading a pipe would block the console for good; it has to be refused by its kind before it
    // is opened.
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.conf"))).constData(), 0600), 0);
    for (const char* name : {"outside.conf", "inside.conf", "sub.conf", "pipe.conf"}) {
        a = c.send(op("file", {{QStringLiteral("name"), QString::fromLatin1(name)}}));
        QVERIFY2(!isOk(a), name);
        QVERIFY2(a.value(QStringLiteral("error")).toString().contains(QStringLiteral("not a regular file")),
                 name);
    }
    QCOMPARE(c.finish(), 0);
}

void TestConsole::quitAndEndOfInput()
{
    {
        ConsoleProcess c;
        QVERIFY(c.start(true));
        QVERIFY(isOk(c.send(op("start"))));
        // Lines after quit are not answered.
        c.process().write("{\"op\":\"quit\"}\n{\"op\":\"help\"}\n");
        QVERIFY(isOk(c.readAnswer()));
        QVERIFY(c.waitFinished());
        QCOMPARE(c.exitCode(), 0);
        // "ops" would be in the answer to help. The output is read directly from the process here,
        // because readAnswer() took only the answer to quit.
        QVERIFY(!c.process().readAllStandardOutput().contains("ops"));
    }
    {
        ConsoleProcess c;
        QVERIFY(c.start(true));
        QVERIFY(isOk(c.send(op("start"))));
        // A last command without a line feed still runs, then end of input ends it.
        c.process().write("\n\r\n{\"op\":\"get\",\"name\":\"iReadOnly\"}");
        // The command above has no line feed, so the console knows that it is complete only by the
        // end of input. The empty lines in front of it are passed over without an answer.
        c.process().closeWriteChannel();
        const QJsonObject a = c.readAnswer();
        QCOMPARE(a.value(QStringLiteral("value")).toInt(), 42);
        QCOMPARE(c.finish(), 0);
    }
    {
        ConsoleProcess c; // end of input before anything was started
        QVERIFY(c.start(true));
        QCOMPARE(c.finish(), 0);
        // No command, no output: the console writes no greeting or prompt that a script would have
        // to skip.
        QVERIFY(c.out().isEmpty());
    }
}

void TestConsole::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("stderrPart"); // empty: nothing on standard error is checked
    QTest::addColumn<QString>("stdoutPart");

    const QString usage = QStringLiteral("usage: settings-sim");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << QString() << usage;
    QTest::newRow("help short, console")
        << QStringList{QStringLiteral("--headless"), QStringLiteral("-h")} << 0 << QString() << usage;
    // Help wins over everything else on the line: no connection to the path is tried, which would
    // fail.
    QTest::newRow("help with attach")
        << QStringList{QStringLiteral("--attach=/nowhere"), QStringLiteral("--help")} << 0 << QString()
        << usage;
    QTest::newRow("unknown, console") << QStringList{QStringLiteral("--headless"), QStringLiteral("--bogus")}
                                      << 2 << QStringLiteral("Unknown option 'bogus'") << QString();
    // The window variant refuses a wrong option too, with the same code and text, before it opens
    // anything.
    QTest::newRow("unknown, window") << QStringList{QStringLiteral("--bogus")} << 2
                                     << QStringLiteral("Unknown option 'bogus'") << QString();
    QTest::newRow("missing value") << QStringList{QStringLiteral("--headless"), QStringLiteral("--conf-dir")}
                                   << 2 << QStringLiteral("--conf-dir") << QString();
    // An empty value after the equals sign counts as missing, so it is not taken for a plug-in
    // with an empty path.
    QTest::newRow("empty value") << QStringList{QStringLiteral("--headless"), QStringLiteral("--plugin=")}
                                 << 2 << QStringLiteral("--plugin needs a value") << QString();
    // Options of the other mode are refused and not ignored, in both directions, so that a script
    // does not rely on something without effect.
    QTest::newRow("window option in the console")
        << QStringList{QStringLiteral("--headless"), QStringLiteral("--page"), QStringLiteral("sound")} << 2
        << QStringLiteral("--page does not apply to --headless") << QString();
    QTest::newRow("console option in the window")
        << QStringList{QStringLiteral("--auto")} << 2 << QStringLiteral("--auto does not apply") << QString();
    QTest::newRow("our page with their screens")
        << QStringList{QStringLiteral("--screens=x.qml"), QStringLiteral("--page=sound")} << 2
        << QStringLiteral("--page") << QString();
    // The controller runs in the other process, which has its own configuration directory, so
    // naming one here makes no sense. The text says which combination was meant.
    QTest::newRow("local option when attached")
        << QStringList{QStringLiteral("--attach"), QStringLiteral("/nowhere"), QStringLiteral("--headless"),
                       QStringLiteral("--conf-dir"), QStringLiteral("/tmp")}
        << 2 << QStringLiteral("--conf-dir does not apply to --attach with --headless") << QString();
    // An attached window records nothing: the controller runs in the other process.
    QTest::newRow("record when attached")
        << QStringList{QStringLiteral("--attach=/nowhere"), QStringLiteral("--record=x.jsonl")} << 2
        << QStringLiteral("--record does not apply to --attach") << QString();
    QTest::newRow("stray argument") << QStringList{QStringLiteral("--headless"), QStringLiteral("extra")} << 2
                                    << QStringLiteral("unexpected argument 'extra'") << QString();
}

void TestConsole::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, stderrPart);
    QFETCH(QString, stdoutPart);
    QProcess p;
    // No input is given; all these command lines have to end without reading any. A window that
    // did open would run into the 30 seconds and give -1.
    QCOMPARE(testhost::runChild(p, QStringLiteral(SETTINGS_SIM_PATH), args, QByteArray(), 30000), code);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    if (code == 0) {
        // Help is the result asked for and goes to standard output; a usage shown because of an
        // error goes to standard error and leaves standard output empty.
        QVERIFY2(out.contains(stdoutPart), qPrintable(out));
        // Every option the parser knows is in the text.
        for (const char* option : {"--headless", "--conf-dir", "--plugin", "--auto", "--manual", "--late",
                                   "--page", "--screens", "--screenshot", "--attach", "--record"})
            QVERIFY2(out.contains(QLatin1String(option)), option);
        QVERIFY(err.isEmpty());
    } else {
        QVERIFY2(err.contains(stderrPart), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("usage: settings-sim")), qPrintable(err));
        QVERIFY(out.isEmpty());
    }
}

// Values given as --opt=value reach the console as --opt value does.
void TestConsole::commandLineValueForms()
{
    // Both forms have to lead to the same run. The directory given must come into being, which
    // shows that the value arrived and not only that the option was accepted.
    for (bool joined : {false, true}) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString conf = dir.filePath(QStringLiteral("conf"));
        QStringList args{QStringLiteral("--headless")};
        if (joined)
            args << QStringLiteral("--conf-dir=") + conf
                 << QStringLiteral("--plugin=") + QStringLiteral(FAKE_PLUGIN_PATH);
        else
            args << QStringLiteral("--conf-dir") << conf << QStringLiteral("--plugin")
                 << QStringLiteral(FAKE_PLUGIN_PATH);
        QProcess p;
        QCOMPARE(testhost::runChild(p, QStringLiteral(SETTINGS_SIM_PATH), args,
                                    "{\"op\":\"start\"}\n{\"op\":\"quit\"}\n", 60000),
                 0);
        const QByteArray out = p.readAllStandardOutput();
        // QJsonObject writes its keys in alphabetical order, so the answer can be compared by its
        // beginning.
        QVERIFY2(out.startsWith("{\"ok\":true,\"published\":true"), out.constData());
        QVERIFY2(QFileInfo(conf).isDir(), qPrintable(conf));
    }
}

// ---- The real plug-in -------------------------------------------------------------

void TestConsole::realBothServicesUp()
{
    ConsoleProcess c;
    QVERIFY(c.start(false));
    QJsonObject a = c.send(op("start"));
    QVERIFY(isOk(a));
    QCOMPARE(a.value(QStringLiteral("ready")).toArray(), (QJsonArray{QStringLiteral("data"), 1}));
    QCOMPARE(a.value(QStringLiteral("published")).toBool(), true);
    const QStringList sound =
        fnNames(c.send(op("calls", {{QStringLiteral("service"), QStringLiteral("sound")}})));
    QVERIFY2(sound.contains(QStringLiteral("app_sound_register_callback")), qPrintable(sound.join(',')));
    const QStringList common =
        fnNames(c.send(op("calls", {{QStringLiteral("service"), QStringLiteral("common")}})));
    // The attach has to be the very first call, as the plug-in needs the handle for everything it
    // asks of the service afterwards.
    QVERIFY2(common.value(0) == QStringLiteral("app_common_attach"), qPrintable(common.join(',')));
    const QStringList process =
        fnNames(c.send(op("calls", {{QStringLiteral("service"), QStringLiteral("process")}})));
    // The plug-in asks for process states twice before anything else; only these first two calls
    // are compared, whatever may follow.
    QVERIFY2(process.mid(0, 2) == (QStringList{QStringLiteral("zel_cas_get_proc_state"),
                                               QStringLiteral("zel_cas_get_proc_state")}),
             qPrintable(process.join(',')));
    // Sound registration comes before the common one.
    const QStringList traces = logTexts(c.send(op("log")), QStringLiteral("debug"));
    // indexOf() gives -1 for a trace that is missing. The check for soundAt and the comparison
    // together make sure that both are there.
    const int soundAt = traces.indexOf(QStringLiteral("registerSoundCallBack()"));
    const int commonAt = traces.indexOf(QStringLiteral("registerCommonCallBack()"));
    QVERIFY2(soundAt >= 0 && commonAt > soundAt, qPrintable(traces.join('|')));
    a = c.send(op("registered", {{QStringLiteral("service"), QStringLiteral("sound")}}));
    // The list names the events with a callback. The injection below would be refused without it.
    QCOMPARE(a.value(QStringLiteral("registered")).toArray(), QJsonArray{QStringLiteral("sound")});
    // The sound callback is there to be called.
    QVERIFY(isOk(c.send(op("inject", {{QStringLiteral("service"), QStringLiteral("sound")},
                                      {QStringLiteral("event"), QStringLiteral("sound")},
                                      {QStringLiteral("args"), QJsonArray{5, 0}}}))));
    QCOMPARE(c.finish(), 0);
}

void TestConsole::realSoundDownThenStarted()
{
    ConsoleProcess c;
    QVERIFY(c.start(false));
    // Set before the start, because the plug-in looks at the process state while it starts.
    QVERIFY(isOk(c.send(op(
        "process", {{QStringLiteral("name"), QStringLiteral("app-sound")}, {QStringLiteral("state"), 1}}))));
    QVERIFY(isOk(c.send(op("start"))));
    QJsonObject a = c.send(op("calls", {{QStringLiteral("service"), QStringLiteral("sound")}}));
    // With the process not up, the plug-in must not touch the sound service at all, not even to
    // attach.
    QCOMPARE(a.value(QStringLiteral("calls")).toArray(), QJsonArray());
    a = c.send(op("calls", {{QStringLiteral("service"), QStringLiteral("process")}}));
    const QJsonArray calls = a.value(QStringLiteral("calls")).toArray();
    const QJsonObject startCall{{QStringLiteral("fn"), QStringLiteral("zel_cas_start_proc_async")},
                                {QStringLiteral("args"), QJsonArray{QStringLiteral("app-sound")}}};
    // Instead it asks for the process to be started. The simulator notes the request and does
    // nothing until the script completes it.
    QVERIFY(calls.contains(startCall));
    a = c.send(op("registered", {{QStringLiteral("service"), QStringLiteral("process")}}));
    QCOMPARE(a.value(QStringLiteral("pending")).toArray(), QJsonArray{QStringLiteral("app-sound")});

    // Completes the start the plug-in asked for: the request is no longer pending, the state
    // becomes 0, and the plug-in is told.
    a = c.send(op("process",
                  {{QStringLiteral("name"), QStringLiteral("app-sound")}, {QStringLiteral("start"), true}}));
    QVERIFY(isOk(a));
    QCOMPARE(a.value(QStringLiteral("pending")).toBool(true), false);
    QCOMPARE(a.value(QStringLiteral("state")).toInt(-1), 0);
    const QStringList sound =
        fnNames(c.send(op("calls", {{QStringLiteral("service"), QStringLiteral("sound")}})));
    // The registration that was put off at the start is made up for now.
    QVERIFY2(sound.contains(QStringLiteral("app_sound_register_callback")), qPrintable(sound.join(',')));
    const QStringList traces = logTexts(c.send(op("log")), QStringLiteral("debug"));
    QVERIFY(traces.contains(QStringLiteral("setting_sound_app_start()")));
    QCOMPARE(c.finish(), 0);
}

void TestConsole::realCommonAttachNull()
{
    ConsoleProcess c;
    QVERIFY(c.start(false));
    // The JSON null makes the attach return a null handle. It has to be set before the start, as
    // the plug-in attaches while starting.
    QVERIFY(isOk(c.send(op("answer", {{QStringLiteral("service"), QStringLiteral("common")},
                                      {QStringLiteral("fn"), QStringLiteral("app_common_attach")},
                                      {QStringLiteral("value"), QJsonValue()}}))));
    QVERIFY(isOk(c.send(op("start"))));
    const QStringList common =
        fnNames(c.send(op("calls", {{QStringLiteral("service"), QStringLiteral("common")}})));
    QVERIFY(common.contains(QStringLiteral("app_common_attach")));
    // Without a handle there is nothing to register with, so the plug-in has to stop after the
    // attach and report an error in its log.
    QVERIFY(!common.contains(QStringLiteral("app_common_register_callback")));
    QJsonObject a = c.send(op("registered", {{QStringLiteral("service"), QStringLiteral("common")}}));
    QCOMPARE(a.value(QStringLiteral("registered")).toArray(), QJsonArray());
    QVERIFY(!logTexts(c.send(op("log")), QStringLiteral("error")).isEmpty());
    // Clearing the answer restores the handle for the next attach.
    QVERIFY(isOk(c.send(op("answer", {{QStringLiteral("service"), QStringLiteral("common")},
                                      {QStringLiteral("fn"), QStringLiteral("app_common_attach")},
                                      {QStringLiteral("clear"), true}}))));
    QCOMPARE(c.finish(), 0);
}

void TestConsole::realInjectWithoutCallback()
{
    ConsoleProcess c;
    QVERIFY(c.start(false));
    QVERIFY(isOk(c.send(op("start"))));
    // An event of the common service the plug-in has no callback for.
    QJsonObject a = c.send(op("registered", {{QStringLiteral("service"), QStringLiteral("common")}}));
    QString event;
    const QJsonArray registered = a.value(QStringLiteral("registered")).toArray();
    // Looked up at run time instead of written down, so the test still holds when the plug-in gets
    // a callback for another event.
    for (const QJsonValue& e : a.value(QStringLiteral("events")).toArray()) {
        if (!registered.contains(e)) {
            event = e.toString();
            break;
        }
    }
    // With a callback for every event there is nothing left to refuse, so the test is skipped
    // rather than failed.
    if (event.isEmpty())
        QSKIP("every common event has a callback");
    a = c.send(op("inject", {{QStringLiteral("service"), QStringLiteral("common")},
                             {QStringLiteral("event"), event},
                             {QStringLiteral("args"), QJsonArray{}}}));
    QCOMPARE(a.value(QStringLiteral("ok")).toBool(true), false);
    QVERIFY2(errorOf(a).contains(QStringLiteral("no callback registered")), qPrintable(errorOf(a)));
    QCOMPARE(c.finish(), 0);
}

void TestConsole::realSecondStart()
{
    ConsoleProcess c;
    QVERIFY(c.start(false));
    QVERIFY(isOk(c.send(op("start"))));
    // Takes the calls of the first start, so the registration found below was made by the second
    // one.
    QVERIFY(isOk(c.send(op("calls", {{QStringLiteral("service"), QStringLiteral("sound")}}))));
    QJsonObject a = c.send(op("start"));
    QVERIFY(isOk(a));
    QCOMPARE(a.value(QStringLiteral("ready")).toArray(), (QJsonArray{QStringLiteral("data"), 1}));
    const QStringList sound =
        fnNames(c.send(op("calls", {{QStringLiteral("service"), QStringLiteral("sound")}})));
    QVERIFY2(sound.contains(QStringLiteral("app_sound_register_callback")), qPrintable(sound.join(',')));
    QVERIFY(isOk(c.send(op("destroy"))));
    // The log also shows that the op reached the plug-in and was not just answered by the console.
    QVERIFY(
        logTexts(c.send(op("log")), QStringLiteral("debug")).contains(QStringLiteral("DestroyAppControl()")));
    QCOMPARE(c.finish(), 0);
}

void TestConsole::realControllerAccess()
{
    ConsoleProcess c;
    QVERIFY(c.start(false));
    QVERIFY(isOk(c.send(op("start"))));
    QJsonObject a = c.send(op("dump"));
    QVERIFY(isOk(a));
    QVERIFY(a.value(QStringLiteral("properties")).toObject().contains(QStringLiteral("iHourMode")));
    a = c.send(op("get", {{QStringLiteral("name"), QStringLiteral("iHourMode")}}));
    QVERIFY(isOk(a));
    QVERIFY(a.value(QStringLiteral("value")).isDouble());
    a = c.send(callOp("startSettingApp"));
    QVERIFY(isOk(a));
    // A void method answers null.
    QVERIFY(a.value(QStringLiteral("value")).isNull());
    QVERIFY(isOk(c.send(op("signals"))));
    // The settings store wrote its files into the configuration directory.
    a = c.send(op("file", {{QStringLiteral("name"), QStringLiteral("hmi_setting.conf")}}));
    QVERIFY(isOk(a));
    // The op is compared with the file as it lies on disk. If the plug-in has not written it, the
    // text has to be null.
    QFile f(QDir(c.confDir()).filePath(QStringLiteral("hmi_setting.conf")));
    if (f.open(QIODevice::ReadOnly))
        QCOMPARE(a.value(QStringLiteral("text")).toString(), QString::fromUtf8(f.readAll()));
    else
        QVERIFY(a.value(QStringLiteral("text")).isNull());
    QCOMPARE(c.finish(), 0);
}

// The vehicle's own state: the position light switched through the console
// reaches the controller as the dimming notification of the real service.
void TestConsole::realVehicleState()
{
    ConsoleProcess c;
    QVERIFY(c.start(false));
    QVERIFY(isOk(c.send(op("start"))));
    // In automatic mode the common service behaves like the vehicle's: it passes changes of its
    // state on to the plug-in.
    QVERIFY(isOk(c.send(op(
        "mode", {{QStringLiteral("service"), QStringLiteral("common")}, {QStringLiteral("auto"), true}}))));
    QVERIFY(isOk(c.send(op("signals"))));
    const QJsonObject on{{QStringLiteral("op"), QStringLiteral("vehicle")},
                         {QStringLiteral("action"), QStringLiteral("positionLight")},
                         {QStringLiteral("args"), QJsonArray{1}}};
    QVERIFY(isOk(c.send(on)));
    QJsonObject a = c.send(QJsonObject{{QStringLiteral("op"), QStringLiteral("vehicle")},
                                       {QStringLiteral("action"), QStringLiteral("getPositionLight")}});
    QCOMPARE(a.value(QStringLiteral("value")).toInt(), 1);
    a = c.send(op("signals"));
    QStringList names;
    for (const QJsonValue& v : a.value(QStringLiteral("signals")).toArray())
        names << v.toObject().value(QStringLiteral("name")).toString();
    // Looks only for the one signal that matters, as the dimming notification may cause others as
    // well.
    QVERIFY2(names.contains(QStringLiteral("dayNightStatusChanged")), qPrintable(names.join(' ')));

    // A night level changed on the vehicle side reaches the screens and is
    // written back once; the service holds it already and says no more.
    QVERIFY(isOk(c.send(op("calls", {{QStringLiteral("service"), QStringLiteral("common")}}))));
    QVERIFY(isOk(c.send(QJsonObject{{QStringLiteral("op"), QStringLiteral("vehicle")},
                                    {QStringLiteral("action"), QStringLiteral("dimming")},
                                    {QStringLiteral("args"), QJsonArray{7, 11, 7, 7, 7, 7}}})));
    // The write back to the service is made by way of other threads, so it has to be finished
    // before the journal is read.
    QVERIFY(isOk(c.send(op("settle"))));
    a = c.send(QJsonObject{{QStringLiteral("op"), QStringLiteral("vehicle")},
                           {QStringLiteral("action"), QStringLiteral("getDimming")}});
    // Only the second place was changed to 11, and it stays so after the plug-in has written back:
    // the service did not take over the 15 and 16 of that call as levels.
    QCOMPARE(a.value(QStringLiteral("value")).toArray(), (QJsonArray{7, 11, 7, 7, 7, 7}));
    names.clear();
    for (const QJsonValue& v : c.send(op("signals")).value(QStringLiteral("signals")).toArray())
        names << v.toObject().value(QStringLiteral("name")).toString();
    QVERIFY2(names.contains(QStringLiteral("brightnessChanged")), qPrintable(names.join(' ')));
    // Collects every call that sets the dimming. Comparing the whole list also shows that there
    // was only one: an echo between plug-in and service would add more.
    QJsonArray sets;
    for (const QJsonValue& v : c.send(op("calls", {{QStringLiteral("service"), QStringLiteral("common")}}))
                                   .value(QStringLiteral("calls"))
                                   .toArray()) {
        if (v.toObject().value(QStringLiteral("fn")).toString() ==
            QLatin1String("app_common_set_dimming_setting"))
            sets.append(v.toObject().value(QStringLiteral("args")));
    }
    QCOMPARE(sets, (QJsonArray{QJsonArray{16, 11, 15, 15, 15, 15}}));
    a = c.send(op("get", {{QStringLiteral("name"), QStringLiteral("iBrightness")}}));
    // The position light is on, so the brightness follows the second value, the night level. With
    // the light off, realNamedRecords() finds the first one there.
    QCOMPARE(a.value(QStringLiteral("value")).toInt(), 11);

    // Bad actions and arguments are answered, never fatal.
    a = c.send(QJsonObject{{QStringLiteral("op"), QStringLiteral("vehicle")},
                           {QStringLiteral("action"), QStringLiteral("noSuchAction")}});
    QVERIFY(!isOk(a));
    a = c.send(QJsonObject{{QStringLiteral("op"), QStringLiteral("vehicle")},
                           {QStringLiteral("action"), QStringLiteral("positionLight")},
                           {QStringLiteral("args"), QJsonArray{QStringLiteral("on")}}});
    QVERIFY(!isOk(a));
    // The error speaks of the kind expected, and the console goes on: finish() still gives 0.
    QVERIFY(a.value(QStringLiteral("error")).toString().contains(QStringLiteral("integer")));
    QCOMPARE(c.finish(), 0);
}

// ---- Factory line diagnosis through the console ---------------------------------

namespace {

// Event 6 of the common service by its number, with the request number and the payload as hex.
// Request 1 with "f3000000" is the source change the screens get as code 5.
QJsonObject injectLineDiag(int request, const QString& hexPayload)
{
    return op("inject", {{QStringLiteral("service"), QStringLiteral("common")},
                         {QStringLiteral("event"), 6},
                         {QStringLiteral("args"), QJsonArray{request, hexPayload}}});
}

// The recorded signals of one `signals` answer as "name args" lines.
QStringList signalLines(const QJsonObject& answer)
{
    // Turns each signal into one line, for example "lineDiagReqInfo [5]", so that whole sequences
    // can be compared and read easily in a failure.
    QStringList out;
    for (const QJsonValue& v : answer.value(QStringLiteral("signals")).toArray()) {
        const QJsonObject s = v.toObject();
        out << s.value(QStringLiteral("name")).toString() + QLatin1Char(' ') +
                   QString::fromUtf8(QJsonDocument(s.value(QStringLiteral("args")).toArray())
                                         .toJson(QJsonDocument::Compact));
    }
    return out;
}

} // namespace

// Requests of event 6 reach the screens as their event codes; a result goes
// back to the service with its request id and payload.
void TestConsole::realLineDiagRequests()
{
    ConsoleProcess c;
    QVERIFY(c.start(false));
    QVERIFY(isOk(c.send(op("start"))));
    QVERIFY(isOk(c.send(op("signals"))));
    // Empties the log too, so the error looked for further down cannot come from the start.
    QVERIFY(isOk(c.send(op("log"))));

    QVERIFY(isOk(c.send(injectLineDiag(1, QStringLiteral("f3000000")))));
    QJsonObject a = c.send(op("signals"));
    QCOMPARE(signalLines(a), QStringList{QStringLiteral("lineDiagReqInfo [5]")});

    // The display check with status 0: the screens first, then the MCU check.
    QVERIFY(isOk(c.send(injectLineDiag(49, QStringLiteral("00")))));
    a = c.send(op("signals"));
    // The payload sent is the single byte 00, and the signal carries 64 hex digits, 32 bytes: what
    // was not given is filled with zeros.
    const QString zeros(64, QLatin1Char('0'));
    QCOMPARE(signalLines(a), QStringList({QStringLiteral("lineDiagReqDisplayInfo [34,\"%1\"]").arg(zeros),
                                          QStringLiteral("mcuHighTmpChange [0]"),
                                          QStringLiteral("iMcuHighTmpStatusChanged []")}));
    a = c.send(op("file", {{QStringLiteral("name"), QStringLiteral("hmi_setting.conf")}}));
    // The stored line has spaces around the equals sign, and the text is compared as it stands in
    // the file.
    QVERIFY(a.value(QStringLiteral("text")).toString().contains(QStringLiteral("m_mcuHighTmpStatus = 0")));

    // An unknown request is logged and emits nothing.
    QVERIFY(isOk(c.send(injectLineDiag(2, QString()))));
    QCOMPARE(signalLines(c.send(op("signals"))), QStringList());
    QVERIFY(logTexts(c.send(op("log")), QStringLiteral("error"))
                .contains(QStringLiteral("notifyAppCommonLineDiagCallBack(), id = 2")));

    // Takes the calls made up to here, so that the result sent next is the only one in the
    // journal.
    QVERIFY(isOk(c.send(op("calls", {{QStringLiteral("service"), QStringLiteral("common")}}))));
    QVERIFY(isOk(c.send(callOp("setLineDiagResult", {5, 1}))));
    a = c.send(op("calls", {{QStringLiteral("service"), QStringLiteral("common")}}));
    const QJsonArray calls = a.value(QStringLiteral("calls")).toArray();
    QCOMPARE(calls.size(), 1);
    const QJsonObject call = calls.at(0).toObject();
    QCOMPARE(call.value(QStringLiteral("fn")).toString(), QStringLiteral("app_common_line_diag_func"));
    const QJsonArray args = call.value(QStringLiteral("args")).toArray();
    // Event code 5 is turned back into request 1, the reverse of the way the request took to the
    // screens.
    QCOMPARE(args.at(0).toInt(), 1);
    // The source 243 of the request comes back in front of the result 1: the plug-in remembers it
    // from the request, as the call gives only the code and the result.
    QCOMPARE(args.at(1).toString().toLower(),
             QStringLiteral("f300000001000000") + QString(48, QLatin1Char('0')));
    QCOMPARE(c.finish(), 0);
}

// The line test's Wi-Fi key (request 10) reaches the screens, but neither the
// console's answers nor its traces show it.
void TestConsole::realLineDiagWifiKeyHidden()
{
    // A key of its own instead of the common one, so that it cannot be mistaken for a trace of
    // another test.
    const QByteArray key = "console-line-key";
    ConsoleProcess c;
    QVERIFY(c.start(false));
    QVERIFY(isOk(c.send(op("start"))));
    QVERIFY(isOk(c.send(op("signals"))));
    QVERIFY(isOk(c.send(injectLineDiag(10, QStringLiteral("00") + QString::fromLatin1(key.toHex())))));
    QJsonObject a = c.send(op("signals"));
    // The screens get the key in the signal, but the console masks the argument when it records
    // it. The code 41 stays readable.
    QCOMPARE(signalLines(a), QStringList{QStringLiteral("lineDiagPSWConectWifiInfo [41,\"***\"]")});
    QVERIFY(isOk(c.send(op("log"))));
    QVERIFY(isOk(c.send(op("dump"))));
    QCOMPARE(c.finish(), 0);
    for (const QByteArray& text : {c.out(), c.err()}) {
        QVERIFY(!text.contains(key));
        // The payload was sent as hex, so a trace of the raw request would show the key in that
        // form. Lower case is forced, as a trace may use either.
        QVERIFY(!text.toLower().contains(key.toHex()));
    }
}

// The vehicle-network time sets the clock and its format; after a
// pseudo-sleep exit the format waits for the 2500 ms timer.
void TestConsole::realLineDiagClockFormat()
{
    ConsoleProcess c;
    QVERIFY(c.start(false));
    QVERIFY(isOk(c.send(op("start"))));
    QVERIFY(isOk(c.send(op("signals"))));
    QVERIFY(isOk(c.send(op("calls", {{QStringLiteral("service"), QStringLiteral("common")}}))));

    // 2024-02-29 12:00:00, format 1.
    QVERIFY(isOk(c.send(injectLineDiag(34, QStringLiteral("e807021d0c000001")))));
    // The payload sent above reads e8 07 as 0x07e8 = 2024, then 02, 1d = 29, 0c = 12, 00, 00 and
    // the format 01.
    QStringList lines = signalLines(c.send(op("signals")));
    QVERIFY2(lines.contains(QStringLiteral("formchanged [1]")), qPrintable(lines.join('\n')));
    QVERIFY(lines.contains(QStringLiteral("diagIpcTimeChanged [2024,2,29,12,0,0]")));
    QJsonObject a = c.send(op("get", {{QStringLiteral("name"), QStringLiteral("iYear")}}));
    QCOMPARE(a.value(QStringLiteral("value")).toInt(), 2024);
    a = c.send(op("calls", {{QStringLiteral("service"), QStringLiteral("common")}}));
    // Setting the clock is the only call to the service; the format is announced by a signal
    // alone.
    QCOMPARE(fnNames(a), QStringList{QStringLiteral("app_common_set_time")});

    // 2023-02-29 does not exist: nothing happens.
    QVERIFY(isOk(c.send(injectLineDiag(34, QStringLiteral("e707021d0c000000")))));
    // e7 07 is 2023, which has no 29 February. An invalid date must change neither the clock nor
    // the format, so no signal at all may come.
    QCOMPARE(signalLines(c.send(op("signals"))), QStringList());

    QVERIFY(isOk(c.send(callOp("ign_pSleepOut"))));
    QVERIFY(isOk(c.send(injectLineDiag(34, QStringLiteral("e807021d0c010000")))));
    lines = signalLines(c.send(op("signals")));
    // This payload has the format 0, a change from the 1 set before. Its signal is due, but it
    // must not come yet.
    QVERIFY2(!lines.join('\n').contains(QStringLiteral("formchanged")), qPrintable(lines.join('\n')));
    // Longer than the 2500 ms timer by a second, which leaves room for a slow machine.
    QVERIFY(isOk(c.send(op("settle", {{QStringLiteral("ms"), 3500}}))));
    lines = signalLines(c.send(op("signals")));
    // Exactly one signal in all that time: the format that had been waiting.
    QCOMPARE(lines, QStringList{QStringLiteral("formchanged [0]")});
    QCOMPARE(c.finish(), 0);
}

// Networks made visible through the console show in the controller's list
// after a scan; their keys never appear in an answer.
void TestConsole::realWifiNetworks()
{
    ConsoleProcess c;
    QVERIFY(c.start(false));
    QVERIFY(isOk(c.send(op("start"))));
    QVERIFY(isOk(c.send(
        op("mode", {{QStringLiteral("service"), QStringLiteral("all")}, {QStringLiteral("auto"), true}}))));
    auto vehicle = [](const char* action, const QJsonArray& args) {
        return QJsonObject{{QStringLiteral("op"), QStringLiteral("vehicle")},
                           {QStringLiteral("action"), QLatin1String(action)},
                           {QStringLiteral("args"), args}};
    };
    // The arguments are the name, the address, two numbers and the key. The key is searched for at
    // the end in everything the console wrote.
    QVERIFY(isOk(c.send(vehicle("addNetwork", {QStringLiteral("Home"), QStringLiteral("aa:bb:cc:dd:ee:ff"), 2,
                                               -40, QStringLiteral("k3y-of-home")}))));
    QVERIFY(isOk(c.send(vehicle(
        "addNetwork", {QStringLiteral("Cafe"), QStringLiteral("11:22:33:44:55:66"), 0, -70, QString()}))));
    // A network without a name is refused, so the list below still has two entries.
    QVERIFY(!isOk(c.send(vehicle("addNetwork", {QString(), QStringLiteral("x"), 0, 0, QString()}))));
    QVERIFY(isOk(c.send(callOp("getWifiList"))));
    // The scan takes its time in the simulated service, so the settle has to go on for a while and
    // not end at the first quiet moment.
    QVERIFY(isOk(c.send(op("settle", {{QStringLiteral("ms"), 600}}))));
    const QJsonObject model =
        c.send(op("model", {{QStringLiteral("name"), QStringLiteral("wifiListModel")}}));
    QVERIFY(isOk(model));
    // The name is the first column of a row. The order counts in the comparison: the network with
    // -40 stands before the one with -70.
    QStringList ssids;
    for (const QJsonValue& row : model.value(QStringLiteral("rows")).toArray())
        ssids << row.toArray().at(0).toString();
    QCOMPARE(ssids, QStringList({QStringLiteral("Home"), QStringLiteral("Cafe")}));
    // Asks for state, journal and log only so that they are in the output searched below.
    QVERIFY(isOk(c.send(vehicle("wifiState", {}))));
    QVERIFY(isOk(c.send(op("calls", {{QStringLiteral("service"), QStringLiteral("wifi")}}))));
    QVERIFY(isOk(c.send(op("log"))));
    QCOMPARE(c.finish(), 0);
    QVERIFY(!c.out().contains("k3y-of-home"));
    QVERIFY(!c.err().contains("k3y-of-home"));
}

// A property holding a secret answers "***", and its getter still runs: the
// hotspot password's getter asks the worker, whose answer is recorded masked.
void TestConsole::realSecretGetCallsGetter()
{
    // Contains no part of the other tests' keys, so a find can be traced to this property.
    const QLatin1String secret("H0tspot-Secret9");
    ConsoleProcess c;
    QVERIFY(c.start(false));
    QVERIFY(isOk(c.send(op("start"))));
    QVERIFY(isOk(c.send(
        op("mode", {{QStringLiteral("service"), QStringLiteral("all")}, {QStringLiteral("auto"), true}}))));
    QVERIFY(isOk(c.send(op("set", {{QStringLiteral("name"), QStringLiteral("sWifiAPPasswd")},
                                   {QStringLiteral("value"), secret}}))));
    QVERIFY(isOk(c.send(op("settle"))));
    // The set and its follow-ups have emitted signals of their own. They are taken here, so the
    // two expected below come from the get alone.
    QVERIFY(isOk(c.send(op("signals"))));
    const QJsonObject a = c.send(op("get", {{QStringLiteral("name"), QStringLiteral("sWifiAPPasswd")}}));
    // The mask is what a reader gets; the signals that follow are the only proof that the getter
    // really ran.
    QCOMPARE(a.value(QStringLiteral("value")).toString(), QStringLiteral("***"));
    QVERIFY(isOk(c.send(op("settle"))));
    const QStringList emitted = signalLines(c.send(op("signals")));
    // The getter emits its request to the worker, and the worker's answer comes as the second
    // signal, recorded with the password masked.
    QCOMPARE(emitted, (QStringList{QStringLiteral("getWifiAPPasswdSingal []"),
                                   QStringLiteral("aPPasswordChanged [\"***\"]")}));
    const QJsonObject d = c.send(op("dump"));
    QCOMPARE(d.value(QStringLiteral("properties")).toObject().value(QStringLiteral("sWifiAPPasswd")),
             QJsonValue(QStringLiteral("***")));
    QCOMPARE(c.finish(), 0);
    QVERIFY(!c.out().contains(secret.data()));
    QVERIFY(!c.err().contains(secret.data()));
}

void TestConsole::cleanupTestCase()
{
    if (m_errorConsole) {
        // The console has answered every refused command of three tables by now, and it still has
        // to end in the regular way.
        QCOMPARE(m_errorConsole->finish(), 0);
        m_errorConsole.reset();
    }
}

// ---- Resources ------------------------------------------------------------------------

// Where the answers and the files would go is checked before anything starts.
void TestConsole::startRefused_data()
{
    QTest::addColumn<QString>("program");  // console, describe, attach, window or host
    QTest::addColumn<QString>("redirect"); // shell redirections of the console
    QTest::addColumn<bool>("confIsFile");
    QTest::addColumn<QString>("error");
    // 2 for a start that is refused, 1 for one that failed while writing its result.
    QTest::addColumn<int>("exitCode");
    QTest::newRow("standard output closed") << "console"
                                            << ">&-" << false << "standard output is closed" << 2;
    // The first part opens standard output for writing, the second opens the same descriptor again
    // for reading only. It is open, then, yet nothing can be written to it.
    QTest::newRow("standard output read-only") << "console"
                                               << ">/dev/null 1</dev/null" << false << "reading only" << 2;
    // Where a directory is wanted lies a file. It must be neither replaced nor removed, which
    // startRefused() checks at the end.
    QTest::newRow("conf-dir is a file") << "console"
                                        << "" << true << "is not a directory" << 2;
    QTest::newRow("describe: standard output closed") << "describe"
                                                      << ">&-" << false << "standard output is closed" << 2;
    // The description written only in part is no success.
    QTest::newRow("describe: standard output full")
        << "describe"
        << ">/dev/full" << false << "--describe: cannot write to standard output" << 1;
    QTest::newRow("attached: standard output closed") << "attach"
                                                      << ">&-" << false << "standard output is closed" << 2;
    QTest::newRow("window: conf-dir is a file") << "window"
                                                << "" << true << "is not a directory" << 2;
#ifdef SETTINGS_HOST_PATH
    // Only built where the host program is, and startRefused() has a matching block for it.
    QTest::newRow("host: conf-dir is a file") << "host"
                                              << "" << true << "is not a directory" << 2;
#endif
}

void TestConsole::startRefused()
{
    QFETCH(QString, program);
    QFETCH(QString, redirect);
    QFETCH(bool, confIsFile);
    QFETCH(QString, error);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString conf = dir.filePath(QStringLiteral("conf"));
    if (confIsFile) {
        QFile f(conf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a directory\n");
    }
    QString binary = QStringLiteral(SETTINGS_SIM_PATH);
    // The options that select the mode end in a space, as they are put in front of the others. The
    // window has none.
    QString mode = QStringLiteral("--headless ");
    if (program == QLatin1String("window")) {
        mode.clear();
    }
    if (program == QLatin1String("describe"))
        mode = QStringLiteral("--describe ");
#ifdef SETTINGS_HOST_PATH
    if (program == QLatin1String("host")) {
        binary = QStringLiteral(SETTINGS_HOST_PATH);
        mode.clear();
    }
#endif
    QProcess p;
    // The attached console takes neither --conf-dir nor --plugin: its socket
    // is the configuration directory's path (nothing is there to connect to).
    const QString options = program == QLatin1String("attach")
                                ? QStringLiteral("--attach \"$1\" --headless ")
                                : QStringLiteral("%1--conf-dir \"$1\" --plugin \"$2\" ").arg(mode);
    // A shell is needed to close or redirect the descriptors. The program and the paths are passed
    // as $0, $1 and $2 and not written into the command, so they need no quoting. exec puts the
    // program in the place of the shell, so the exit code is its own.
    p.start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("exec %1\"$0\" %2%3").arg(testhost::shellLauncher(), options, redirect), binary,
             conf, QStringLiteral(FAKE_PLUGIN_PATH)});
    QVERIFY(p.waitForStarted(30000));
    // A valid command is waiting on standard input and must not be answered: the refusal comes
    // before anything is read.
    p.write("{\"op\":\"help\"}\n");
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitCode);
    const QByteArray err = p.readAllStandardError();
    QVERIFY2(err.contains(error.toUtf8()), err.constData());
    QVERIFY(p.readAllStandardOutput().isEmpty());
    if (confIsFile) {
        QVERIFY(QFileInfo(conf).isFile()); // left as it was
    }
}

// A standard input or standard error that is closed takes no descriptor
// the console opens later: no input is read from it, and no trace reaches
// the answers.
void TestConsole::standardStreams_data()
{
    // ">&-" and the like are shell notation. The child gets its descriptors in this state right
    // from the start, which QProcess alone cannot arrange.
    QTest::addColumn<QString>("redirect"); // shell redirections of the console
    QTest::addColumn<int>("answers");      // the lines sent are answered (else none is read)

    QTest::newRow("standard input closed") << "<&-" << 0;
    // Standard input becomes a copy of standard output, which is a pipe open for writing only. It
    // is there, but reading from it fails.
    QTest::newRow("standard input write-only") << "0>&1" << 0;
    // The commands are answered as usual; only the traces have nowhere to go.
    QTest::newRow("standard error closed") << "2>&-" << 3;
}

void TestConsole::standardStreams()
{
    QFETCH(QString, redirect);
    QFETCH(int, answers);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess p;
    p.start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("exec %1\"$0\" --headless --conf-dir \"$1\" --plugin \"$2\" %2")
                 .arg(testhost::shellLauncher(), redirect),
             QStringLiteral(SETTINGS_SIM_PATH), dir.filePath(QStringLiteral("conf")),
             QStringLiteral(FAKE_PLUGIN_PATH)});
    QVERIFY(p.waitForStarted(30000));
    // logSomething writes traces. If some file or socket opened later had been given the free
    // number of standard error, they would end up there.
    p.write("{\"op\":\"start\"}\n{\"op\":\"call\",\"name\":\"logSomething\"}\n{\"op\":\"help\"}\n");
    p.closeWriteChannel();
    // A console that waits for input on a wrong descriptor would not end. It is stopped here, so
    // that the test fails with a clear message and leaves no process behind.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        QFAIL("the console did not end");
    }
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
    // The output ends with a line feed, so splitting gives one empty piece more than there are
    // answers. With no answers the one empty piece is all there is.
    QCOMPARE(lines.size(), answers + 1);
    for (int i = 0; i < answers; ++i)
        QVERIFY2(lines.at(i).startsWith("{\"ok\":true"), lines.at(i).constData());
    QVERIFY(lines.constLast().isEmpty());
}

// Lines close to the length bound, sent faster than they are handled: the
// console stops reading while its queue is full, and every line is answered,
// in order.
void TestConsole::longLinesWaitTheirTurn()
{
    ConsoleProcess c;
    QVERIFY(c.start(true));
    constexpr int kLines = 40;
    // 1048512 bytes of padding. The command around it adds up to 36 more, which makes 1048548 and
    // stays below 1 MiB, 1048576.
    const QByteArray pad((1 << 20) - 64, 'x');
    // About 40 MiB are handed over before the first answer is read. The part the pipe does not
    // take stays in the buffer of QProcess and is sent while the answers are awaited.
    for (int i = 0; i < kLines; ++i) {
        // The length is in the id (any value), as fields an op does not take are errors.
        c.process().write("{\"op\":\"help\",\"id\":{\"n\":" + QByteArray::number(i) + ",\"pad\":\"" + pad +
                          "\"}}\n");
    }
    for (int i = 0; i < kLines; ++i) {
        const QJsonObject a = c.readAnswer();
        QVERIFY(isOk(a));
        // The number in the id is echoed and ties each answer to its command. A lost, doubled or
        // swapped line would show here.
        QCOMPARE(a.value(QStringLiteral("id")).toObject().value(QStringLiteral("n")).toInt(), i);
    }
    QCOMPARE(c.finish(), 0);
}

// A property whose file cannot be written takes the value, and the answer
// says that it was not stored.
void TestConsole::realSetNotStored()
{
    ConsoleProcess c;
    // A directory where the file would be: it can be neither read nor replaced.
    QVERIFY(QDir().mkpath(QDir(c.confDir()).filePath(QStringLiteral("hmi_setting.conf"))));
    // The real plug-in is started only after the directory is in place, so it meets the obstacle
    // from its first read on.
    QVERIFY(c.start(false));
    QVERIFY(isOk(c.send(op("start"))));
    QJsonObject a = c.send(
        op("set", {{QStringLiteral("name"), QStringLiteral("iTransfer")}, {QStringLiteral("value"), 0}}));
    // Read directly and not through isOk(), since this answer is ok and carries an error text at
    // the same time.
    QVERIFY(a.value(QStringLiteral("ok")).toBool());
    // "ok" says that the controller took the value, "stored" that the file did not. A script that
    // checks only "ok" goes on.
    QCOMPARE(a.value(QStringLiteral("stored")), QJsonValue(false));
    QVERIFY2(a.value(QStringLiteral("error")).toString().contains(QStringLiteral("hmi_setting.conf")),
             qPrintable(a.value(QStringLiteral("error")).toString()));
    a = c.send(op("get", {{QStringLiteral("name"), QStringLiteral("iTransfer")}}));
    // The value holds in memory for this run, even though it was not written.
    QCOMPARE(a.value(QStringLiteral("value")).toInt(), 0);
    // A property kept in a file that can be written: a plain answer.
    a = c.send(op("set", {{QStringLiteral("name"), QStringLiteral("disConnUsageSwitch")},
                          {QStringLiteral("value"), 0}}));
    // "stored" and "error" come only with a failure. This property is kept in another file, which
    // can be written, so its answer stays plain.
    QVERIFY(isOk(a));
    QVERIFY(!a.contains(QStringLiteral("stored")));
    QVERIFY(!a.contains(QStringLiteral("error")));
    QCOMPARE(c.finish(), 0);
}

// Without a GUI application: the tests themselves need no display, only child processes and files.
QTEST_GUILESS_MAIN(TestConsole)
#include "tst_console.moc"
