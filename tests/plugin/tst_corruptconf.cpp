// Damaged and hostile configuration files at start-up. Every row writes one
// file into an empty configuration directory and starts the real plug-in in a
// child process of this test binary (one controller per process), which
// reports every property the controller publishes, makes one write that
// persists to the damaged file, and reports the properties again.
//
// Checked per row: the plug-in starts; every property reads its default (the
// value of a start without files) or the value the row names as the file's
// valid value; after the write every file parses without damaged lines, holds
// no line ends other than LF, no duplicate keys and no over-long lines; the
// written key reads the new value and every other key reads as before.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "ChildProcess.h"
#include "PluginHost.h"
#include "SettingStore.h"
#include "hmi/HostLog.h"

namespace {

// Goes in front of the JSON on stdout, so runChild can find the result even when other output
// comes before it.
const char kResultMarker[] = "CORRUPTCONF-RESULT ";
// runRow checks all three after each row, so a write that disturbs a file it was not aimed at is
// noticed too.
const char* const kFiles[] = {"hmi_setting.conf", "hmi_mini_get_data.conf", "carlink.cfg"};

// The write each file's rows make: through the controller's property when it
// is writable, otherwise through the plug-in's settings store with the keys
// the property's setter writes.
struct WriteCase
{
    // Also the child's last command-line argument, so parent and child look up the same entry
    // through writeCase.
    const char* mode;
    const char* property;
    int value;
    int alternative; // written when the controller already shows `value`
    // Runs parallel to sectionKeys: entry i here names the file, entry i there the section and
    // key. The loops take their bound from this vector and index both, so the two must have the
    // same length.
    std::vector<std::pair<const char*, const char*>> keys; // file, section/key pairs below
    std::vector<std::pair<const char*, const char*>> sectionKeys;
};

// The hour mode is stored in two files, so its rows demand the new value in both of them
// afterwards.
const WriteCase kWrites[] = {
    {"background", "iBackground", 2, 3, {{"hmi_setting.conf", nullptr}}, {{"setup", "m_background"}}},
    {"hourMode",
     "iHourMode",
     0,
     1,
     {{"hmi_setting.conf", nullptr}, {"hmi_mini_get_data.conf", nullptr}},
     {{"setup", "m_hourMode"}, {"hmi_mini_get_data.conf", "m_hourMode"}}},
    {"disconnSwitch", "disConnUsageSwitch", 0, 1, {{"carlink.cfg", nullptr}}, {{"AutoDisconnect", "status"}}},
};

// Returns a pointer into the static table, or null for an unknown mode, which the child turns into
// exit code 3 and runRow into a failed check.
const WriteCase* writeCase(const QString& mode)
{
    for (const WriteCase& w : kWrites) {
        if (mode == QLatin1String(w.mode)) {
            return &w;
        }
    }
    return nullptr;
}

// Values QML can show directly; list models and other objects are left out.
bool isPlainValue(const QVariant& v)
{
    // What passes here must survive the trip through JSON, because the parent compares the values
    // only after the child has printed them.
    switch (v.userType()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QStringList:
        return true;
    default:
        return false;
    }
}

// Starts at propertyOffset, so properties inherited from base classes, such as objectName, stay
// out of the comparison.
QJsonObject properties(QObject* ctrl)
{
    QJsonObject out;
    const QMetaObject* meta = ctrl->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        const QVariant v = p.read(ctrl);
        if (isPlainValue(v)) {
            out.insert(QString::fromLatin1(p.name()), QJsonValue::fromVariant(v));
        }
    }
    return out;
}

// ---- Child: start the plug-in on the prepared directory ----------------------

int childMain(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[2]);
    const WriteCase* write = writeCase(QString::fromLatin1(argv[3]));
    // Each early return has its own exit code (3, 4 or 5), which runChild prints, so a failed
    // start can be told from a wrong argument.
    if (!write) {
        return 3;
    }
    hmilog::setDefaultThreshold(1000); // errors only
    // Has to come before the plug-in is loaded and created, so that start-up reads the prepared
    // directory.
    CHmiBackUp::setConfigDirectory(dir);
    simsvc::reset();

    // Stage names go to stderr because stdout carries the result. When the child hangs or fails,
    // the parent prints the end of stderr and the last stage shows how far it came.
    const auto stage = [](const char* what) { std::fprintf(stderr, "child stage: %s\n", what); };
    testhost::Plugin plugin;
    if (!plugin.load()) {
        return 4;
    }
    stage("create");
    QObject* ctrl = plugin.create();
    if (!ctrl) {
        return 5;
    }
    stage("wait for the Wi-Fi registration");
    // The Wi-Fi registration runs on a thread of the plug-in.
    for (int i = 0; i < 1000 && !simsvc::registered(simsvc::Service::Wifi).contains(QStringLiteral("state"));
         ++i) {
        // At most 1000 passes with a 5 ms sleep each, so at least five seconds before giving up.
        // Running out is not reported as an error; the child goes on to read the properties.
        testhost::settle(1);
        QThread::msleep(5);
    }
    testhost::settle();

    stage("read");
    QJsonObject result;
    // Taken before the write, so it shows only what start-up made of the files. In the first run
    // of the test this part becomes the table of defaults.
    result.insert(QStringLiteral("before"), properties(ctrl));
    stage("write");

    // A write of the value already stored changes nothing and is not
    // written: the value always differs from what the controller shows.
    const int index = ctrl->metaObject()->indexOfProperty(write->property);
    // The index is -1 when the controller has no such property, so that case and a read-only
    // property both go through the settings store.
    const bool viaProperty = index >= 0 && ctrl->metaObject()->property(index).isWritable();
    _io_conf_inst_t* store = nullptr;
    const int current = index >= 0
                            ? ctrl->property(write->property).toInt()
                            : settingstore::readInt(store, write->keys[0].first, write->sectionKeys[0].first,
                                                    write->sectionKeys[0].second, write->value);
    // Example: in the mini file's "valid values" row the controller already shows hour mode 0, so
    // 1 is written. With the default of 1 showing, 0 is written.
    const int value = write->value != current ? write->value : write->alternative;
    if (viaProperty) {
        ctrl->setProperty(write->property, value);
    } else {
        _io_conf_inst_t* handle = nullptr;
        // Writes every file and key pair of the entry, since no property setter runs on this path
        // to do it.
        for (size_t i = 0; i < write->keys.size(); ++i) {
            settingstore::writeInt(handle, write->keys[i].first, write->sectionKeys[i].first,
                                   write->sectionKeys[i].second, value);
        }
    }
    testhost::settle();
    stage("read again");
    // Tells the parent whether the second report can be held to the new value; after a write
    // through the store only the files are checked for it.
    result.insert(QStringLiteral("viaProperty"), viaProperty);
    result.insert(QStringLiteral("written"), value);
    result.insert(QStringLiteral("after"), properties(ctrl));

    // Compact JSON contains no raw line breaks, so the newline added here is the first one after
    // the marker and ends the result for the parent.
    const QByteArray line = kResultMarker + QJsonDocument(result).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    // std::_Exit does not flush stdio buffers, and stdout into a pipe is normally buffered, so
    // without this the result line could be lost.
    std::fflush(stdout);
    std::fflush(stderr);
    // Every file was written and released above. The plug-in's worker and the
    // services' threads live until the process ends; tearing them down
    // checks nothing this test is about, so the child ends here.
    std::_Exit(0);
}

// ---- Parent helpers ------------------------------------------------------------

QByteArray garbage(int size, quint32 seed, bool withLineEnds)
{
    // A fixed seed gives the same bytes on every run, so a failing garbage row can be repeated.
    QRandomGenerator gen(seed);
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i) {
        char c = char(gen.bounded(256));
        // Replaced rather than skipped, which keeps the requested size. Without line ends the
        // block stays on one line and cannot break up the valid lines placed next to it.
        if (!withLineEnds && (c == '\n' || c == '\r')) {
            c = '\x01';
        }
        out[i] = c;
    }
    return out;
}

using Name = std::pair<QByteArray, QByteArray>;

// Section/key pairs of a default content.
std::vector<Name> defaultNames(const char* content)
{
    std::vector<Name> out;
    QByteArray section;
    for (QByteArray line : QByteArray(content).split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            // For "[setup]" the bracket is found at 6, so five characters from position 1 give
            // "setup". Keys that come before any header get an empty section name.
            section = line.mid(1, line.indexOf(']') - 1);
        } else if (line.contains('=')) {
            out.push_back({section, line.left(line.indexOf('=')).trimmed()});
        }
    }
    return out;
}

// The accessor's return code together with the text it delivered. Both take part in the
// comparison, so a key whose text stays the same but whose return code changes counts as changed.
struct KeyValue
{
    int rc = -1;
    QByteArray text;
    bool operator==(const KeyValue& o) const { return rc == o.rc && text == o.text; }
};

// Every key of the file's default content (plus the ones written), read
// through the host's accessor.
std::map<Name, KeyValue> readAll(const char* file, const std::vector<Name>& extra)
{
    std::map<Name, KeyValue> out;
    std::vector<Name> names = defaultNames(settingstore::defaultContent(file));
    // The written keys need not occur in the default content, so they are added here. A name
    // listed twice does no harm, because the map keeps one entry per name.
    names.insert(names.end(), extra.begin(), extra.end());
    _io_conf_inst_t* inst = nullptr;
    CHmiBackUp::openConfigFile(&inst, file, settingstore::defaultContent(file));
    // 131072 bytes, twice the longest line wellFormedProblem accepts, so a value from such a line
    // fits whole.
    std::vector<char> buffer(1 << 17);
    for (const Name& n : names) {
        KeyValue kv;
        // Clears the previous key's text, so a read that fails without touching the buffer yields
        // an empty text and not the value of the key before it.
        buffer[0] = 0;
        kv.rc = CHmiBackUp::getStringValue(inst, n.first.constData(), n.second.constData(), buffer.data(),
                                           buffer.size());
        kv.text = QByteArray(buffer.data());
        out[n] = kv;
    }
    CHmiBackUp::ConfigFileRelease(inst);
    return out;
}

// What a file must look like after a write: LF line ends only, clean UTF-8
// without control bytes, blank lines, comments, section headers and
// "key = value" entries, no line longer than the reader accepts and no key
// twice in a section. Returns the first problem, or an empty text.
QString wellFormedProblem(const QByteArray& content)
{
    if (content.contains('\r') || content.contains('\0')) {
        return QStringLiteral("CR or NUL bytes");
    }
    // Decoding replaces invalid sequences with U+FFFD, which encodes to other bytes, so the round
    // trip gives back the same content only if it was valid.
    if (QString::fromUtf8(content).toUtf8() != content) {
        return QStringLiteral("not UTF-8");
    }
    QByteArray section;
    QSet<QByteArray> seen;
    int number = 0;
    for (const QByteArray& raw : content.split('\n')) {
        ++number;
        // Measured on the untrimmed line, so padding counts towards the limit as well.
        if (raw.size() > 65536) {
            return QStringLiteral("line %1 too long").arg(number);
        }
        for (const char c : raw) {
            // The cast matters where char is signed: bytes from 0x80 up would be negative and
            // every non-ASCII character would be taken for a control byte. Tab is the one control
            // character let through.
            if ((uchar(c) < 0x20 && c != '\t') || c == 0x7F) {
                return QStringLiteral("line %1 has control bytes").arg(number);
            }
        }
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';')) {
            continue;
        }
        if (line.startsWith('[')) {
            if (!line.contains(']')) {
                return QStringLiteral("line %1: broken header").arg(number);
            }
            section = line.mid(1, line.indexOf(']') - 1).trimmed();
            continue;
        }
        const int eq = line.indexOf('=');
        // Covers both a line without an equals sign (-1) and one that starts with it (0), which
        // has no key.
        if (eq <= 0 || line.left(eq).trimmed().isEmpty()) {
            return QStringLiteral("line %1: neither header nor entry").arg(number);
        }
        // The NUL keeps section and key apart, so "ab" with "c" differs from "a" with "bc"; it
        // cannot occur in the content, which was checked above. A key repeated under a second
        // header of the same section also counts as a duplicate.
        const QByteArray id = section + '\0' + line.left(eq).trimmed();
        if (seen.contains(id)) {
            return QStringLiteral("line %1: duplicate key").arg(number);
        }
        seen.insert(id);
    }
    return QString();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened looks like an empty one here; the comparison of the written
    // keys in runRow does not depend on this function.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs initTestCase first and then each slot once per row of its _data partner. The three
// file slots differ only in their rows, the damaged file and the write they ask for; runRow does
// the checking against the defaults gathered at the start.
class CorruptConfTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        hmilog::setStderrEnabled(false);
        // Collects the errors logged in this process, where readAll parses the files again after
        // the child's write. The lock allows for lines logged from other threads.
        hmilog::setCaptureHook([this](const hmilog::Line& line) {
            if (line.kind == hmilog::Line::Error) {
                QMutexLocker lock(&m_mutex);
                m_errors << line.text;
            }
        });
        // A start without files gives every property its default.
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        QJsonObject result;
        // The mode hardly matters here: the write it causes comes after the "before" report, the
        // only part kept.
        QVERIFY(runChild(empty.path(), "background", &result));
        m_defaults = result.value(QStringLiteral("before")).toObject();
        // runRow loops over the defaults, so an empty table would let every row pass without
        // checking a property.
        QVERIFY(m_defaults.contains(QStringLiteral("iBackground")));
        // The mini file rows rely on this: an hour mode of 0 can only be seen as read from the
        // file if the default is something else.
        QCOMPARE(m_defaults.value(QStringLiteral("iHourMode")).toInt(), 1);
    }

    // The hook captures this object, which is a local of main, so it has to be gone before the
    // object is.
    void cleanupTestCase() { hmilog::setCaptureHook({}); }

    // Properties a row does not name must read their defaults, so an empty map means the file's
    // content must have no visible effect.
    void settingFile_data()
    {
        addColumns();
        const QByteArray mb10(10 * 1024 * 1024, 'x');
        row("valid values", "[setup]\nm_background = 3\n", {{"iBackground", 3}});
        row("empty file", "", {});
        // The last line has no equals sign and is no entry; the complete line before it must still
        // count.
        row("truncated in a key", "[setup]\nm_background = 3\nm_backgro", {{"iBackground", 3}});
        // The complete m_hourMode line is not expected to show either: iHourMode keeps its default
        // of 1 here, and it is the mini file's rows that change it.
        row("truncated in a value", "[setup]\nm_hourMode = 0\nm_background = ", {});
        row("truncated in a header", "[set", {});
        // 0xC3 opens a two-byte character that the line end cuts off. The damage must stay within
        // that line, so the next entry is still read.
        row("truncated in a character", "[setup]\nm_naviPOI1 = Caf\xc3\nm_background = 1\n",
            {{"iBackground", 1}});
        row("binary garbage", garbage(64 * 1024, 11, true), {});
        row("garbage around valid lines",
            garbage(4096, 12, false) + "\n[setup]\nm_background = 4\n" + garbage(4096, 13, false),
            {{"iBackground", 4}});
        // The length is given because a QByteArray made from the bare literal would stop at the
        // NUL: 8 bytes for the header line, 16 for the entry up to the 5, then the NUL and the
        // line end make 26.
        row("NUL in an entry", QByteArray("[setup]\nm_background = 5\0\n", 26), {});
        // The over-long line must be passed over as a whole and must not claim the key, so the
        // later 6 is read although the first of two valid duplicates wins below.
        row("10 MB line", "[setup]\nm_background = " + mb10 + "\nm_background = 6\n", {{"iBackground", 6}});
        row("10 MB number", "[setup]\nm_background = " + QByteArray(10 * 1024 * 1024, '7') + "\n", {});
        row("10 MB without line end", "[setup]\nm_background = 7\n" + mb10, {{"iBackground", 7}});
        row("duplicate keys", "[setup]\nm_background = 3\nm_background = 5\n", {{"iBackground", 3}});
        // Both [setup] parts count as one section, while the 9 under [other] must not leak into
        // it, so the result is 4.
        row("duplicate sections",
            "[setup]\nm_hourMode = 0\n[other]\nm_background = 9\n[setup]\nm_background = 4\n",
            {{"iBackground", 4}});
        row("invalid UTF-8 key", "[setup]\nm_back\xffground = 3\nm_background = 8\n", {{"iBackground", 8}});
        row("invalid UTF-8 section", "[set\xc3up]\nm_background = 3\n", {});
        row("invalid UTF-8 value", "[setup]\nm_background = 3\xff\nm_naviPOI1 = \xc3\x28\n", {});
        // The three bytes of the mark stand directly before the bracket and must not hide the
        // section header.
        row("byte order mark", "\xef\xbb\xbf[setup]\nm_background = 3\n", {{"iBackground", 3}});
        row("missing section", "m_background = 3\n", {});
        row("section of another file", "[hmi_mini_get_data.conf]\nm_background = 3\n", {});
        row("CRLF", "[setup]\r\nm_background = 3\r\n", {{"iBackground", 3}});
        row("CR only", "[setup]\rm_background = 3\r", {{"iBackground", 3}});
        // Numbers beyond 2147483647 must give the default, neither clamped to the limit nor
        // wrapped to some other int.
        row("above the int range", "[setup]\nm_background = 99999999999\nm_hourMode = 99999999999\n", {});
        row("below the int range", "[setup]\nm_background = -99999999999\n", {});
        row("negative background", "[setup]\nm_background = -5\n", {{"iBackground", -5}});
        // Written as a subtraction because 2147483648 does not fit an int, so the negated literal
        // would have a wider type.
        row("int limits", "[setup]\nm_background = -2147483648\n", {{"iBackground", -2147483647 - 1}});
        row("text for a number", "[setup]\nm_background = dark\n", {});
        // A number has to be plain decimal to its end: this is not read as 3, the hexadecimal row
        // not as 16 or 0, and the exponent row not as 1000 or 1.
        row("number with a unit", "[setup]\nm_background = 3px\n", {});
        row("hexadecimal", "[setup]\nm_background = 0x10\n", {});
        row("exponent", "[setup]\nm_background = 1e3\n", {});
        row("spaces and tabs", "[setup]\n\t m_background \t=\t 12 \t\n", {{"iBackground", 12}});
        // The Wi-Fi switch flag is on only for 1; any other number reads as off.
        row("switch flag 2", "[setup]\nm_wifiswitchflag = 2\n", {{"iwifiswitchflag", false}});
        row("switch flag 0", "[setup]\nm_wifiswitchflag = 0\n", {{"iwifiswitchflag", false}});
    }
    void settingFile() { runRow("hmi_setting.conf", "background"); }

    void miniFile_data()
    {
        addColumns();
        const QByteArray mb10(10 * 1024 * 1024, 'y');
        row("valid values", "[hmi_mini_get_data.conf]\nm_hourMode = 0\nm_ampm = 1\n",
            {{"iHourMode", 0}, {"iAM_PM", 1}});
        // A bad value costs only its own key: the hour mode falls back to its default while m_ampm
        // is still taken from the file.
        row("hour mode above the int range",
            "[hmi_mini_get_data.conf]\nm_hourMode = 99999999999\nm_ampm = 1\n", {{"iAM_PM", 1}});
        row("below the int range and text",
            "[hmi_mini_get_data.conf]\nm_hourMode = -99999999999\nm_ampm = yes\n", {});
        row("duplicate keys", "[hmi_mini_get_data.conf]\nm_hourMode = 0\nm_hourMode = 1\n",
            {{"iHourMode", 0}});
        // Each property has its key in a different part of the split section, so both read
        // correctly only if the parts are joined across [diag].
        row("duplicate sections",
            "[hmi_mini_get_data.conf]\nm_ampm = 1\n[diag]\nm_mduUpdateFlag = 1\n[hmi_mini_get_data.conf]\n"
            "m_hourMode = 0\n",
            {{"iHourMode", 0}, {"iAM_PM", 1}});
        row("missing section", "[diag]\nm_hourMode = 0\nm_ampm = 1\n", {});
        row("truncated", "[hmi_mini_get_data.conf]\nm_ampm = 1\nm_hourMo", {{"iAM_PM", 1}});
        row("CRLF", "[diag]\r\nm_mduUpdateFlag = 0\r\n[hmi_mini_get_data.conf]\r\nm_hourMode = 0\r\n \r\n",
            {{"iHourMode", 0}});
        row("binary garbage", garbage(64 * 1024, 21, true), {});
        row("10 MB line", "[hmi_mini_get_data.conf]\nm_ampm = " + mb10 + "\nm_hourMode = 0\n",
            {{"iHourMode", 0}});
        row("invalid UTF-8 section", "[hmi_mini_get_data.conf\xff]\nm_hourMode = 0\n", {});
        // 0xC0 0xAF is an overlong form of the slash, which UTF-8 forbids even though the bit
        // pattern looks like a two-byte character.
        row("invalid UTF-8 value", "[hmi_mini_get_data.conf]\nm_hourMode = \xc0\xaf\n", {});
    }
    void miniFile() { runRow("hmi_mini_get_data.conf", "hourMode"); }

    void netFile_data()
    {
        addColumns();
        // Texts expected when no usage entry can be used. They differ from the zeros further down,
        // which stand for an entry that is there but holds no number.
        const QVariantMap none{
            {"currUsage", "--"}, {"totalUsage", "--"}, {"warningUsage", "--"}, {"disConnUsage", "--"}};
        const QByteArray mb10(10 * 1024 * 1024, 'z');
        // 512 MB / 1024 gives 0.5GB. The total of 2 GB is 2048 MB, which is the disconnect text,
        // and the warning text is 80 percent of it: 2048 * 0.8 = 1638.4.
        const QVariantMap usage{{"currUsage", "0.5GB"},
                                {"totalUsage", "2.0GB"},
                                {"warningUsage", "1638.4"},
                                {"disConnUsage", "2048.0"}};
        row("valid values", "[InternetUsage]\ncurrentflow=512MB\ntotalflow=2GB\n", usage);
        row("truncated", "[InternetUsage]\ncurrentflow=512MB\ntotalfl", {{"currUsage", "0.5GB"}});
        row("binary garbage", garbage(64 * 1024, 31, true), none);
        row("duplicate keys", "[InternetUsage]\ncurrentflow=512MB\ntotalflow=2GB\ntotalflow=4GB\n", usage);
        row("duplicate sections",
            "[InternetUsage]\ncurrentflow=512MB\n[MobileData]\n[InternetUsage]\ntotalflow=2GB\n", usage);
        row("missing sections", "currentflow=512MB\ntotalflow=2GB\n", none);
        row("CRLF", "[InternetUsage]\r\ncurrentflow=512MB\r\ntotalflow=2GB\r\n", usage);
        row("10 MB line", "[InternetUsage]\ncurrentflow=" + mb10 + "\ncurrentflow=512MB\ntotalflow=2GB\n",
            usage);
        row("invalid UTF-8 section", "[Internet\xffUsage]\ncurrentflow=512MB\ntotalflow=2GB\n", none);
        // The 5 before the invalid bytes must not be used on its own; the whole number counts as
        // 0.
        row("invalid UTF-8 number", "[InternetUsage]\ncurrentflow=5\xff\xfeMB\n", {{"currUsage", "0.0GB"}});
        // Not finite numbers count as no number (0), like any other text
        // that is not one.
        const QVariantMap zero{{"currUsage", "0.0GB"},
                               {"totalUsage", "0.0GB"},
                               {"warningUsage", "0.0"},
                               {"disConnUsage", "0.0"}};
        row("not a number", "[InternetUsage]\ncurrentflow=nanMB\ntotalflow=nanGB\n", zero);
        // 1e400 is beyond the largest double, about 1.8e308, so it becomes infinite on conversion
        // although the text itself looks like a number.
        row("infinite", "[InternetUsage]\ncurrentflow=-infMB\ntotalflow=1e400GB\n", zero);
        row("status out of range",
            "[AutoDisconnect]\nstatus=99999999999\n[MobileData]\nmobileDatastatus=on\n", {});
    }
    void netFile() { runRow("carlink.cfg", "disconnSwitch"); }

private:
    // Has to run before the first row of each _data slot. The column names and types must match
    // the QFETCH lines in runRow, and their order the values streamed in row().
    void addColumns()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QVariantMap>("expected");
        QTest::addColumn<QStringList>("knownIssues");
    }

    // `knownIssues`: properties that do not yet read what `expected` says.
    void row(const char* name, const QByteArray& content, const QVariantMap& expected,
             const QStringList& knownIssues = {})
    {
        QTest::newRow(name) << content << expected << knownIssues;
    }

    // Runs this binary again as the child and fills the result from its marker line. Returns false
    // on a timeout, a crash, a non-zero exit code, a missing marker or JSON that gives an empty
    // object.
    bool runChild(const QString& dir, const char* mode, QJsonObject* result)
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        testhost::startChild(child, QCoreApplication::applicationFilePath(),
                             {QStringLiteral("--child"), dir, QString::fromLatin1(mode)});
        // Two minutes, as some rows make the child read 10 MB files.
        if (!child.waitForFinished(120000)) {
            child.kill();
            // Waits for the killed process to end, so that its remaining output can be read and
            // the QProcess is not destroyed while it still runs.
            child.waitForFinished();
            qWarning("child did not finish; its last stage and output:\n%s\n%s",
                     child.readAllStandardError().right(8000).constData(),
                     child.readAllStandardOutput().right(2000).constData());
            return false;
        }
        const QByteArray out = child.readAllStandardOutput();
        // The exit code means something only after a normal exit, so a crash is tested for
        // separately.
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            qWarning("child failed (exit %d):\n%s", child.exitCode(),
                     child.readAllStandardError().right(8000).constData());
            return false;
        }
        const int at = out.indexOf(kResultMarker);
        if (at < 0) {
            qWarning("child gave no result");
            return false;
        }
        // Takes the text from behind the marker up to the next line end, so output that follows
        // the result does not reach the JSON parser.
        const QByteArray json = out.mid(at + int(std::strlen(kResultMarker))).split('\n').value(0);
        *result = QJsonDocument::fromJson(json).object();
        return !result->isEmpty();
    }

    // The order matters: write the damaged file, note what the accessor reads from it, let the
    // child start and write, compare its first report, and only then read the files again and
    // compare them with the notes.
    void runRow(const char* file, const char* mode)
    {
        QFETCH(QByteArray, content);
        QFETCH(QVariantMap, expected);
        QFETCH(QStringList, knownIssues);
        const WriteCase* write = writeCase(QString::fromLatin1(mode));
        QVERIFY(write);

        // A fresh directory for each row, so no row sees files an earlier one left behind.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        {
            // The enclosing block closes the file and so flushes it before the accessor and the
            // child open it.
            QFile f(dir.filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(content), qint64(content.size()));
        }

        // What the accessor reads from the damaged file, before the plug-in runs.
        CHmiBackUp::setConfigDirectory(dir.path());
        std::map<QString, std::map<Name, KeyValue>> before;
        for (const char* f : kFiles) {
            before[QString::fromLatin1(f)] = readAll(f, writtenNames(*write, f));
        }

        QJsonObject result;
        QVERIFY2(runChild(dir.path(), mode, &result), "the plug-in did not start and report");

        // Every property: the row's valid file value, otherwise the default.
        const QJsonObject values = result.value(QStringLiteral("before")).toObject();
        // Walks the defaults and not the report, so a property missing from the child's report
        // fails as well.
        for (auto it = m_defaults.constBegin(); it != m_defaults.constEnd(); ++it) {
            const QJsonValue want =
                expected.contains(it.key()) ? QJsonValue::fromVariant(expected.value(it.key())) : it.value();
            if (knownIssues.contains(it.key())) {
                // Applies to the very next check only, so it has to stand directly before it;
                // Continue lets the remaining properties be checked too.
                QEXPECT_FAIL("", "usage texts that are not finite numbers are shown as they compute",
                             Continue);
            }
            QVERIFY2(values.value(it.key()) == want,
                     qPrintable(QStringLiteral("%1 = %2, expected %3")
                                    .arg(it.key(), values.value(it.key()).toVariant().toString(),
                                         want.toVariant().toString())));
        }
        // The value the child really wrote, which may be the alternative, so it is taken from the
        // report and not from the table.
        const int newValue = result.value(QStringLiteral("written")).toInt();
        if (result.value(QStringLiteral("viaProperty")).toBool()) {
            QCOMPARE(result.value(QStringLiteral("after")).toObject().value(write->property).toInt(),
                     newValue);
        }

        // After the write: the written files well formed and parsed without
        // damage, the written keys new; in every file every other key as before.
        for (const char* f : kFiles) {
            const std::vector<Name> written = writtenNames(*write, f);
            // Reading the damaged file earlier may have logged errors; dropping them leaves only
            // those of the read that follows.
            clearErrors();
            const std::map<Name, KeyValue> now = readAll(f, written);
            // Only files the write touched must be clean now. For the others it is enough that
            // their keys read as before.
            if (!written.empty()) {
                QVERIFY2(errors().isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(f, errors().join(' '))));
                const QString problem = wellFormedProblem(readFile(dir.filePath(f)));
                QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(f, problem)));
            }
            for (const auto& kv : before[QString::fromLatin1(f)]) {
                // Both reads ask for the same names, the file's defaults plus its written keys, so
                // at() finds every key and does not throw.
                const KeyValue& after = now.at(kv.first);
                if (std::find(written.begin(), written.end(), kv.first) != written.end()) {
                    // The value must be read successfully and be stored as plain decimal text,
                    // with nothing left of the damaged entry.
                    QCOMPARE(after.rc, 0);
                    QCOMPARE(after.text, QByteArray::number(newValue));
                } else {
                    QVERIFY2(after == kv.second, qPrintable(QStringLiteral("%1: [%2] %3 changed")
                                                                .arg(f, QString::fromUtf8(kv.first.first),
                                                                     QString::fromUtf8(kv.first.second))));
                }
            }
        }
    }

    // The keys one write changes in one file. For the hour mode and hmi_setting.conf this is
    // m_hourMode in "setup"; for carlink.cfg it is empty, which tells runRow that the file must be
    // unchanged.
    static std::vector<Name> writtenNames(const WriteCase& write, const char* file)
    {
        std::vector<Name> out;
        for (size_t i = 0; i < write.keys.size(); ++i) {
            if (std::strcmp(write.keys[i].first, file) == 0) {
                out.push_back({write.sectionKeys[i].first, write.sectionKeys[i].second});
            }
        }
        return out;
    }

    // Returns a copy made under the lock, so the caller can use it while the hook goes on adding
    // lines.
    QStringList errors() const
    {
        QMutexLocker lock(&m_mutex);
        return m_errors;
    }
    void clearErrors()
    {
        QMutexLocker lock(&m_mutex);
        m_errors.clear();
    }

    // Filled once by initTestCase and only read afterwards; every row is measured against it.
    QJsonObject m_defaults;
    // Guards m_errors; mutable so that the const errors() can lock it.
    mutable QMutex m_mutex;
    QStringList m_errors;
};

int main(int argc, char** argv)
{
    // Decided before any application object exists, because childMain creates its own and a
    // process may have only one. The count ensures that the directory and the mode are there.
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
        return childMain(argc, argv);
    }
    // Needed before the tests run: runChild asks the application for its own path to start the
    // child.
    QCoreApplication app(argc, argv);
    CorruptConfTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_corruptconf.moc"
