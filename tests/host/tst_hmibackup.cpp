// Configuration accessor: real files in a temporary directory.
#include "hmi/HmiBackUp.h"
#include "hmi/HostLog.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ChildProcess.h"

namespace {

// Resolved by the accessor inside the directory given to setConfigDirectory. The companion names
// the tests look for derive from it: the lock .test.conf.lock and temporary files starting with
// .test.conf.part-.
const char kFile[] = "test.conf";

// Spacing on purpose: " = " in [setup] (one empty value), none in [net], a
// blank line and a line holding one space at the end.
const char kDefault[] = "[setup]\n"
                        "m_background = 0\n"
                        "m_hourMode = 1\n"
                        "m_naviPOI1 = \n"
                        "m_pSleepFlag = 0\n"
                        "m_aboxWifiName=\n"
                        "[net]\n"
                        "name0=\n"
                        "status=1\n"
                        "\n"
                        " \n";

// Tells whether a file was touched between two moments. A replacement by rename shows as a new
// inode and a write in place as a new modification time, so the two are compared together.
struct FileId
{
    ino_t inode = 0;
    qint64 mtimeNs = 0;
    bool exists = false;
};

FileId fileId(const QString& path)
{
    struct stat st
    {
    };
    FileId id;
    // stat follows symbolic links, so the result describes the target. On failure the fields keep
    // their zeros and exists stays false.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        id.exists = true;
        id.inode = st.st_ino;
        // The cast comes before the multiplication, so the product is 64 bits wide even where
        // time_t is 32. For example 2 s and 5 ns give 2000000005.
        id.mtimeNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return id;
}

// Decoding replaces malformed bytes with U+FFFD, which encodes back as three other bytes. A lone
// 0xff therefore comes back as ef bf bd and the comparison fails, while valid text survives the
// round trip.
bool isUtf8(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// Every line is blank, a comment, a section header or "key = value" with a
// clean key; no NUL, no CR, valid UTF-8, nothing over-long.
QString wellFormedError(const QByteArray& content)
{
    if (content.contains('\0')) {
        return "NUL byte";
    }
    if (content.contains('\r')) {
        return "CR byte";
    }
    if (!isUtf8(content)) {
        return "invalid UTF-8";
    }
    // An empty file passes, but a non-empty one has to end its last line. The loop below relies on
    // this when it leaves out the last piece of the split.
    if (!content.isEmpty() && !content.endsWith('\n')) {
        return "no final line feed";
    }
    const QList<QByteArray> lines = content.split('\n');
    // Splitting "a\n" gives "a" and an empty piece after the line feed. Stopping one short skips
    // that piece, which is not a line of the file.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray line = lines.at(i);
        const QByteArray t = line.trimmed();
        if (line.size() > 64 * 1024) {
            return QString("line %1 too long").arg(i);
        }
        for (const char c : line) {
            // Without the cast, a platform with signed char would see UTF-8 bytes from 0x80 up as
            // negative and report them as control bytes. Tab is let through because it may be part
            // of an entry's spacing; 0x7f is not counted as a control byte here.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                return QString("control byte in line %1").arg(i);
            }
        }
        if (t.isEmpty() || t.startsWith('#') || t.startsWith(';')) {
            continue;
        }
        // Tested before the search for '=', so a header such as [a=b] is not taken for an entry.
        if (t.startsWith('[')) {
            if (!t.contains(']')) {
                return QString("broken header in line %1").arg(i);
            }
            continue;
        }
        const int eq = t.indexOf('=');
        // indexOf gives -1 when there is no '=' and 0 when the key in front of it is empty, so one
        // comparison rejects both "just text" and "=5".
        if (eq <= 0 || t.left(eq).trimmed().isEmpty()) {
            return QString("line %1 is no entry: %2").arg(i).arg(QString::fromUtf8(line));
        }
    }
    // The null string means no error. Tests compare the result with QString(), so a failure prints
    // the reason instead of a bare false.
    return QString();
}

} // namespace

// Qt Test calls init and cleanup around each test function and each of its data rows, so every
// case starts with an empty directory. The accessor's directory is static state, which is why init
// sets it anew each time. The read and write helpers each run a full cycle from open to release,
// so a value they return has gone through a fresh handle.
class TestHmiBackUp : public QObject
{
    Q_OBJECT

private:
    QString path() const { return m_dir->path() + "/" + kFile; }

    // A missing file and an empty one both give an empty array; tests that depend on the
    // difference check for existence separately.
    QByteArray readFile() const
    {
        QFile f(path());
        if (!f.open(QIODevice::ReadOnly)) {
            return QByteArray();
        }
        return f.readAll();
    }

    // Puts raw bytes in place without the accessor, keeping the inode of an existing file. A
    // failed check in here returns from this helper, not from the test that called it.
    void writeFile(const QByteArray& content) const
    {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(content), qint64(content.size()));
    }

    // One open, read, release; `found` tells whether the key answered.
    static QByteArray readString(const char* section, const char* key, bool* found = nullptr,
                                 const char* def = kDefault)
    {
        _io_conf_inst_t* inst = nullptr;
        CHmiBackUp::openConfigFile(&inst, kFile, def);
        // Zero-filled, so a failed read comes back as an empty array. The result is built from a C
        // string and ends at the first NUL, so stored values are compared up to that point.
        std::vector<char> buffer(128 * 1024, 0);
        const int rc = CHmiBackUp::getStringValue(inst, section, key, buffer.data(), buffer.size());
        CHmiBackUp::ConfigFileRelease(inst);
        // An empty value that exists and a key that does not exist both return empty bytes; the
        // return code is what separates them.
        if (found) {
            *found = rc == 0;
        }
        return QByteArray(buffer.data());
    }

    // Return codes are ignored on purpose of the fallback: when the read fails, value keeps it.
    // Callers pass a number that the file and the default do not hold, usually -1, so a missing
    // answer is recognisable.
    static int readInt(const char* section, const char* key, int fallback, const char* def = kDefault)
    {
        _io_conf_inst_t* inst = nullptr;
        CHmiBackUp::openConfigFile(&inst, kFile, def);
        int value = fallback;
        CHmiBackUp::getIntegerValue(inst, section, key, &value);
        CHmiBackUp::ConfigFileRelease(inst);
        return value;
    }

    // The file changes at the release, not at the set, so all three steps are needed before
    // another handle or readFile can see the value. The value travels as a C string and cannot
    // contain a NUL.
    static void writeString(const char* section, const char* key, const QByteArray& value)
    {
        _io_conf_inst_t* inst = nullptr;
        QCOMPARE(CHmiBackUp::openConfigFile(&inst, kFile, kDefault), 0);
        QCOMPARE(CHmiBackUp::setStringValue(inst, section, key, value.constData()), 0);
        QCOMPARE(CHmiBackUp::ConfigFileRelease(inst), 0);
    }

    int errorCount() const
    {
        QMutexLocker lock(&m_logMutex);
        return m_errors;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    // Guards m_errors, because one test drives the accessor from several threads. It is mutable so
    // that the const errorCount can lock it.
    mutable QMutex m_logMutex;
    int m_errors = 0;

private slots:
    void initTestCase()
    {
        hmilog::setStderrEnabled(false);
        // The hook captures this object, so cleanupTestCase has to clear it before main destroys
        // the test object. Error lines are only counted, and tests compare the count before and
        // after a call, since earlier cases have already raised it.
        hmilog::setCaptureHook([this](const hmilog::Line& line) {
            if (line.kind == hmilog::Line::Error) {
                QMutexLocker lock(&m_logMutex);
                ++m_errors;
            }
        });
    }

    void cleanupTestCase() { hmilog::setCaptureHook({}); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Must follow the creation of the new directory: the accessor keeps the path until the
        // next call, and the previous case's directory was deleted by cleanup.
        CHmiBackUp::setConfigDirectory(m_dir->path());
    }

    // Destroying the QTemporaryDir deletes the directory with its contents, including locks and
    // leftovers a case placed there.
    void cleanup() { m_dir.reset(); }

    void directoryIsCreatedWhenMissing()
    {
        const QString nested = m_dir->path() + "/a/b/settings";
        CHmiBackUp::setConfigDirectory(nested);
        // The missing parents a and b must exist as soon as the setter returns, before a file is
        // opened.
        QVERIFY(QDir(nested).exists());
        QCOMPARE(CHmiBackUp::configDirectory(), nested);

        // The default lives under the user's configuration home.
        const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
        // Set before the empty path is passed, because the default directory is worked out from
        // this variable.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->path() + "/xdg"));
        CHmiBackUp::setConfigDirectory(QString());
        QCOMPARE(CHmiBackUp::configDirectory(), m_dir->path() + "/xdg/settingCtrl");
        _io_conf_inst_t* inst = nullptr;
        QCOMPARE(CHmiBackUp::openConfigFile(&inst, kFile, kDefault), 0);
        QVERIFY(QDir(m_dir->path() + "/xdg/settingCtrl").exists());
        // The default holds 0, so 3 is a real change; without one, the release would write no file
        // and the existence check below would fail.
        QCOMPARE(CHmiBackUp::setIntegerValue(inst, "setup", "m_background", 3), 0);
        QCOMPARE(CHmiBackUp::ConfigFileRelease(inst), 0);
        QVERIFY(QFile::exists(m_dir->path() + "/xdg/settingCtrl/" + kFile));
        // qgetenv gives a null array for an unset variable and a merely empty one for a variable
        // set to nothing. Testing isNull restores either state exactly.
        if (oldXdg.isNull()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", oldXdg);
        }
        CHmiBackUp::setConfigDirectory(m_dir->path());
    }

    // Each row is a value that a line-based format could misread if it were stored as it stands:
    // line breaks, structural characters at the start, outer spaces that trimming would eat, text
    // that looks like an escape, and bytes that are no UTF-8.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("plain") << QByteArray("Beijing Station");
        QTest::newRow("line feed") << QByteArray("first\nsecond");
        QTest::newRow("injected key") << QByteArray("x\nm_pSleepFlag = 1");
        QTest::newRow("injected section") << QByteArray("x\n[net]\nstatus=0");
        QTest::newRow("cr lf") << QByteArray("a\r\nb\r");
        QTest::newRow("equals") << QByteArray("a=b = c");
        QTest::newRow("brackets") << QByteArray("[setup]");
        QTest::newRow("closing bracket") << QByteArray("]x[");
        QTest::newRow("hash") << QByteArray("#not a comment");
        QTest::newRow("semicolon") << QByteArray(";not a comment");
        QTest::newRow("backslash") << QByteArray("C:\\path\\");
        QTest::newRow("escape lookalikes") << QByteArray("\\n \\s \\x41 \\\\");
        QTest::newRow("leading spaces") << QByteArray("   lead");
        QTest::newRow("trailing spaces") << QByteArray("trail   ");
        QTest::newRow("only spaces") << QByteArray("   ");
        QTest::newRow("tabs") << QByteArray("\tin\tside\t");
        QTest::newRow("empty") << QByteArray("");
        // The literal is split because a hex escape takes as many hex digits as follow; written
        // together, \x7fb would be read as one number instead of 0x7f and the letter b.
        QTest::newRow("control bytes") << QByteArray("a\x01\x1f\x7f"
                                                     "b");
        QTest::newRow("invalid utf-8") << QByteArray("bad\xff\xfe\xc3");
        QTest::newRow("utf-8 multi-byte")
            << QByteArray("Caf\xc3\xa9 \xe5\x8c\x97\xe4\xba\xac \xf0\x9f\x98\x80");
        // 20000 letters plus one three-byte character make 20003 bytes, long but still short
        // enough for a line to be accepted.
        QTest::newRow("long") << QByteArray(20000, 'L') + QByteArray("\xe5\x8c\x97");
    }

    void roundTrip()
    {
        QFETCH(QByteArray, value);
        // The default for m_naviPOI1 is empty, so setting the empty value alone would be no change
        // and create no file. The seed gives the structure checks below a file to look at.
        writeString("setup", "m_naviPOI1", "seed"); // the file exists, also for the empty value
        writeString("setup", "m_naviPOI1", value);
        bool found = false;
        QCOMPARE(readString("setup", "m_naviPOI1", &found), value);
        QVERIFY(found);

        // The structure is untouched: same lines as the default, the other
        // keys keep their values, no key was created.
        const QByteArray content = readFile();
        QCOMPARE(wellFormedError(content), QString());
        // The first write starts from the default's text, so the number of line feeds has to match
        // it. A value stored with a raw line feed would add one.
        QCOMPARE(content.count('\n'), QByteArray(kDefault).count('\n'));
        // The injected rows would show here. m_naviPOI1 stands before m_pSleepFlag, and the first
        // of two equal keys counts, so a raw "m_pSleepFlag = 1" would turn this answer into 1. In
        // the same way an injected [net] with status=0 would come ahead of the real one and change
        // the next answer.
        QCOMPARE(readInt("setup", "m_pSleepFlag", -1), 0);
        QCOMPARE(readInt("net", "status", -1), 1);
    }

    void plainValuesAreWrittenUnescaped()
    {
        writeString("setup", "m_naviPOI1", "a=b [c] #d ;e \xe5\x8c\x97");
        // The characters = [ # ; have a meaning at the start of a line or before the first '=', so
        // inside a value they stay readable, as does valid UTF-8. The leading line feed in the
        // pattern pins the key to the start of its line.
        QVERIFY(readFile().contains("\nm_naviPOI1 = a=b [c] #d ;e \xe5\x8c\x97\n"));
    }

    void valueTooLongForALineIsRefused()
    {
        writeString("setup", "m_naviPOI1", "kept");
        _io_conf_inst_t* inst = nullptr;
        QCOMPARE(CHmiBackUp::openConfigFile(&inst, kFile, kDefault), 0);
        const int before = errorCount();
        // The set itself refuses the 70000 bytes and logs an error. The handle stays usable with
        // nothing pending, so the release below still succeeds and the earlier value remains.
        QCOMPARE(CHmiBackUp::setStringValue(inst, "setup", "m_naviPOI1", QByteArray(70000, 'x').constData()),
                 -1);
        QVERIFY(errorCount() > before);
        QCOMPARE(CHmiBackUp::ConfigFileRelease(inst), 0);
        QCOMPARE(readString("setup", "m_naviPOI1"), QByteArray("kept"));
    }

    void missingKeysAnswerFromDefault()
    {
        // The file holds a single key, so the fallback has to work key by key: m_background comes
        // from the file as 5, while m_hourMode and the whole [net] section come from the default.
        writeFile("[setup]\nm_background = 5\n");
        QCOMPARE(readInt("setup", "m_background", -1), 5);
        QCOMPARE(readInt("setup", "m_hourMode", -1), 1);
        QCOMPARE(readInt("net", "status", -1), 1);
        bool found = false;
        QCOMPARE(readString("setup", "m_naviPOI1", &found), QByteArray());
        // The default has this key with an empty value, which counts as an answer.
        QVERIFY(found);

        // Neither in the file nor in the default: the outputs stay untouched.
        _io_conf_inst_t* inst = nullptr;
        QCOMPARE(CHmiBackUp::openConfigFile(&inst, kFile, kDefault), 0);
        // A marker held by neither source. It shows that a failed read leaves the caller's
        // variable alone, so callers can preset their own fallback.
        int value = -77;
        QCOMPARE(CHmiBackUp::getIntegerValue(inst, "setup", "m_BTAutoSwitchState", &value), -1);
        QCOMPARE(value, -77);
        char buffer[8] = "sentin";
        QCOMPARE(CHmiBackUp::getStringValue(inst, "setup", "m_aPSsid", buffer, sizeof buffer), -1);
        QCOMPARE(QByteArray(buffer), QByteArray("sentin"));
        // m_background exists in [setup], but a lookup does not cross sections.
        QCOMPARE(CHmiBackUp::getIntegerValue(inst, "nosuch", "m_background", &value), -1);
        QCOMPARE(value, -77);
        QCOMPARE(CHmiBackUp::ConfigFileRelease(inst), 0);

        // No file at all: the default answers every key.
        QFile::remove(path());
        QCOMPARE(readInt("setup", "m_hourMode", -1), 1);
        QCOMPARE(readInt("net", "status", -1), 1);
        QVERIFY(!QFile::exists(path())); // reading never creates the file
    }

    void integerParsing_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Both the file and the default have m_background here. Expecting 1234 and not the
        // default's 0 fixes the rule that a file value which is no integer fails the read and does
        // not fall through to the default.
        QTest::addColumn<int>("expected"); // 1234 = left unchanged
        QTest::newRow("positive") << QByteArray("42") << 42;
        QTest::newRow("negative") << QByteArray("-3") << -3;
        QTest::newRow("plus sign") << QByteArray("+4") << 4;
        QTest::newRow("int max") << QByteArray("2147483647") << 2147483647;
        // Written as a subtraction because 2147483648 does not fit an int, and the minus sign
        // would be applied to it afterwards.
        QTest::newRow("int min") << QByteArray("-2147483648") << int(-2147483647 - 1);
        QTest::newRow("above int") << QByteArray("2147483648") << 1234;
        QTest::newRow("below int") << QByteArray("-2147483649") << 1234;
        QTest::newRow("huge") << QByteArray("99999999999999999999999") << 1234;
        QTest::newRow("letters") << QByteArray("abc") << 1234;
        QTest::newRow("trailing junk") << QByteArray("12abc") << 1234;
        QTest::newRow("fraction") << QByteArray("1.5") << 1234;
        QTest::newRow("empty") << QByteArray("") << 1234;
        QTest::newRow("hex") << QByteArray("0x10") << 1234;
    }

    void integerParsing()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, expected);
        // Written directly, so the text reaches the parser exactly as given and no setter has
        // formatted it.
        writeFile("[setup]\nm_background = " + text + "\n");
        QCOMPARE(readInt("setup", "m_background", 1234), expected);
    }

    void integerWriteAndOverflowRoundTrip()
    {
        // The first value equals the default, so that round creates no file and the final read is
        // answered by the default content. The later ones go through the file, including both ends
        // of the int range.
        for (const int v : {0, -1, 7, 2147483647, int(-2147483647 - 1)}) {
            _io_conf_inst_t* inst = nullptr;
            QCOMPARE(CHmiBackUp::openConfigFile(&inst, kFile, kDefault), 0);
            QCOMPARE(CHmiBackUp::setIntegerValue(inst, "setup", "m_background", v), 0);
            int inHandle = 1234;
            QCOMPARE(CHmiBackUp::getIntegerValue(inst, "setup", "m_background", &inHandle), 0);
            QCOMPARE(inHandle, v); // a set is visible before the release
            QCOMPARE(CHmiBackUp::ConfigFileRelease(inst), 0);
            QCOMPARE(readInt("setup", "m_background", 1234), v);
        }
    }

    void unknownContentIsKeptByAWrite()
    {
        // Mixes comments, a blank line, an unknown key, an unknown section and uneven spacing. The
        // comparisons below cover the whole file byte by byte, so a change anywhere outside the
        // edited value fails.
        const QByteArray original = "# written by hand\n"
                                    "[setup]\n"
                                    "  m_hourMode\t=  0  \n"
                                    "m_background = 2\n"
                                    "m_futureKey = keep me\n"
                                    "; trailing comment\n"
                                    "\n"
                                    "[custom]\n"
                                    "alpha=1\n"
                                    "beta = two words\n";
        writeFile(original);
        writeString("setup", "m_background", "3");
        QByteArray expected = original;
        expected.replace("m_background = 2", "m_background = 3");
        QCOMPARE(readFile(), expected);

        // A changed value with odd spacing keeps the spacing around it.
        writeString("setup", "m_hourMode", "1");
        // Just the digit is replaced: the two leading spaces, the tab before '=' and the two
        // spaces after the value stay.
        expected.replace("  m_hourMode\t=  0  \n", "  m_hourMode\t=  1  \n");
        QCOMPARE(readFile(), expected);

        // A key that neither holds goes after the section's last entry with
        // the default content's spacing for that section; a new section goes
        // to the end; a section the default lacks copies the file's spacing.
        writeString("setup", "m_aPSsid", "hotspot");
        writeString("brandnew", "k", "v");
        writeString("custom", "gamma", "3");
        // The section has both alpha=1 and beta = two words. The new line takes the tight spacing
        // of alpha, its first entry.
        expected.replace("beta = two words\n", "beta = two words\ngamma=3\n");
        // The new key goes behind m_futureKey, the last entry, and so ahead of the trailing
        // comment and the blank line that close the section.
        expected.replace("m_futureKey = keep me\n", "m_futureKey = keep me\nm_aPSsid = hotspot\n");
        expected.append("[brandnew]\nk=v\n");
        QCOMPARE(readFile(), expected);
        QCOMPARE(readString("custom", "beta"), QByteArray("two words"));
    }

    void keyMissingFromFileTakesDefaultLayout()
    {
        writeFile("[setup]\nm_hourMode = 0\n[net]\nstatus=0\n");
        writeString("setup", "m_aboxWifiName", "abox");
        writeString("net", "name0", "n");
        // Here the default has a line for each new key, and that line's own layout is used:
        // m_aboxWifiName= has no spaces there although its neighbours do. The position comes from
        // the file instead, so name0 lands after status even though the default lists it first.
        QCOMPARE(readFile(),
                 QByteArray("[setup]\nm_hourMode = 0\nm_aboxWifiName=abox\n[net]\nstatus=0\nname0=n\n"));
    }

    void noWriteWhenNothingChanged()
    {
        writeString("setup", "m_background", "4");
        const FileId before = fileId(path());
        QVERIFY(before.exists);
        const QByteArray content = readFile();

        _io_conf_inst_t* inst = nullptr;
        QCOMPARE(CHmiBackUp::openConfigFile(&inst, kFile, kDefault), 0);
        QCOMPARE(CHmiBackUp::setIntegerValue(inst, "setup", "m_background", 4), 0); // same value
        // The file holds 1 for m_hourMode, copied from the default by the first write. What counts
        // at the release is the final value against the file, not whether a set was called in
        // between.
        QCOMPARE(CHmiBackUp::setIntegerValue(inst, "setup", "m_hourMode", 0), 0);   // changed ...
        QCOMPARE(CHmiBackUp::setIntegerValue(inst, "setup", "m_hourMode", 1), 0);   // ... and back
        QCOMPARE(CHmiBackUp::setStringValue(inst, "net", "name0", ""), 0);          // default value
        QCOMPARE(CHmiBackUp::ConfigFileRelease(inst), 0);

        const FileId after = fileId(path());
        // Equal content alone would not prove this, because a rewrite with the same bytes also
        // looks the same. A replaced file would have another inode, and one written in place
        // another modification time.
        QCOMPARE(after.inode, before.inode);
        QCOMPARE(after.mtimeNs, before.mtimeNs);
        QCOMPARE(readFile(), content);

        // Without a file, setting the default value creates nothing.
        QFile::remove(path());
        QCOMPARE(CHmiBackUp::openConfigFile(&inst, kFile, kDefault), 0);
        // With no file, the comparison is against the default, where m_hourMode is already 1.
        QCOMPARE(CHmiBackUp::setIntegerValue(inst, "setup", "m_hourMode", 1), 0);
        QCOMPARE(CHmiBackUp::ConfigFileRelease(inst), 0);
        QVERIFY(!QFile::exists(path()));
    }

    // Parses are kept by content: a file edited in place (same size, same
    // second) and each of two default contents still answer what they hold.
    void editsBehindTheAccessorAreSeen()
    {
        writeString("setup", "m_background", "4");
        QCOMPARE(readInt("setup", "m_background", -1), 4);
        QByteArray content = readFile();
        const int at = content.indexOf("m_background = 4");
        QVERIFY(at >= 0);
        // "m_background" is 12 characters and " = " another 3, so offset 15 from the start of the
        // key is the digit. Swapping one digit keeps the file's size, and writeFile keeps its
        // inode.
        content[at + 15] = '5';
        writeFile(content);
        QCOMPARE(readInt("setup", "m_background", -1), 5);
        // Going back to 4 returns to content that was parsed before, which must again be matched
        // by its bytes and not by being the latest.
        content[at + 15] = '4';
        writeFile(content);
        QCOMPARE(readInt("setup", "m_background", -1), 4);

        const char otherDefault[] = "[setup]\nm_extra = 7\n";
        // The file lacks m_extra, so the answer depends on the default alone: 7 with the other
        // default, none with kDefault. A parse reused for the wrong default would show in one of
        // the two lines.
        QCOMPARE(readInt("setup", "m_extra", -1, otherDefault), 7);
        QCOMPARE(readInt("setup", "m_extra", -1), -1);
    }

    void firstWriteIsDefaultContentWithChanges()
    {
        _io_conf_inst_t* inst = nullptr;
        QCOMPARE(CHmiBackUp::openConfigFile(&inst, kFile, kDefault), 0);
        QCOMPARE(CHmiBackUp::setIntegerValue(inst, "setup", "m_background", 3), 0);
        QCOMPARE(CHmiBackUp::setStringValue(inst, "setup", "m_aboxWifiName", "abox"), 0);
        QCOMPARE(CHmiBackUp::setStringValue(inst, "setup", "m_naviPOI1", "Home"), 0);
        QCOMPARE(CHmiBackUp::setStringValue(inst, "net", "name0", "n0"), 0);
        QCOMPARE(CHmiBackUp::ConfigFileRelease(inst), 0);

        // The result has to be the default's exact bytes with four values filled in, including the
        // blank line and the line with one space at the end. Entries written with and without
        // spaces around '=' each keep their form.
        QByteArray expected = kDefault;
        expected.replace("m_background = 0\n", "m_background = 3\n");
        expected.replace("m_aboxWifiName=\n", "m_aboxWifiName=abox\n");
        expected.replace("m_naviPOI1 = \n", "m_naviPOI1 = Home\n");
        expected.replace("name0=\n", "name0=n0\n");
        QCOMPARE(readFile(), expected);
    }

    void writeReplacesTheFileByRename()
    {
        writeString("setup", "m_background", "1");
        const QByteArray oldContent = readFile();
        const FileId before = fileId(path());

        // The open handle also keeps the old inode in use, so the file system cannot give its
        // number to the new file and the inode comparison below is meaningful.
        QFile reader(path()); // holds the old inode open
        QVERIFY(reader.open(QIODevice::ReadOnly));
        writeString("setup", "m_background", "2");

        const FileId after = fileId(path());
        QVERIFY(after.inode != before.inode);
        // Reading starts after the second write. A write in place would have changed or cut what
        // this handle sees.
        QCOMPARE(reader.readAll(), oldContent); // the old file, whole
        QVERIFY(readFile().contains("m_background = 2\n"));

        // Nothing but the file is left in the directory.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{kFile});
    }

    void leftoverTempFileDoesNotBreakTheNextOpen()
    {
        writeString("setup", "m_background", "5");
        // What a crashed write may leave behind next to the file.
        for (const char* name : {"test.conf.AbC123", "test.conf.tmp"}) {
            // These two names resemble the configuration file but lack the accessor's own
            // .test.conf.part- prefix, so they may belong to someone else and have to stay.
            QFile junk(m_dir->path() + "/" + name);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write("[setup]\nm_backgr");
        }
        QFile ours(m_dir->path() + "/.test.conf.part-Xy12Z9");
        QVERIFY(ours.open(QIODevice::WriteOnly));
        ours.write("[setup]\nm_backgr");
        // Closed without a lock on it, which is the state a writer that died leaves behind.
        ours.close();
        // One whose writer is still at work (it holds the file's lock).
        const QByteArray busy = QFile::encodeName(m_dir->path() + "/.test.conf.part-Busy00");
        const int busyFd = ::open(busy.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        QVERIFY(busyFd >= 0);
        // flock belongs to the open file description, so the accessor's own attempt to lock this
        // file conflicts even though it runs in the same process. That lets the test play the
        // second writer without starting one.
        QCOMPARE(::flock(busyFd, LOCK_EX), 0);
        // The half-written leftovers play no part in reading, which opens the file by its own
        // name.
        QCOMPARE(readInt("setup", "m_background", -1), 5);
        writeString("setup", "m_background", "6");
        QCOMPARE(readInt("setup", "m_background", -1), 6);
        QCOMPARE(wellFormedError(readFile()), QString());
        // The next write removed the accessor's own leftover whose writer is
        // gone, and nothing else.
        QVERIFY(!QFile::exists(ours.fileName()));
        QVERIFY(QFile::exists(QFile::decodeName(busy)));
        QVERIFY(QFile::exists(m_dir->path() + "/test.conf.AbC123"));
        QVERIFY(QFile::exists(m_dir->path() + "/test.conf.tmp"));
        // Once its writer is gone, it goes too.
        ::close(busyFd);
        // Closing the descriptor released the lock, so the cleanup that comes with this write can
        // now claim the file and remove it.
        writeString("setup", "m_background", "7");
        QVERIFY(!QFile::exists(QFile::decodeName(busy)));
    }

    // Two processes writing the same file, each its own keys, as fast as they
    // can: every last value of both is in the file, every release succeeded,
    // and nothing but the file and its lock is left.
    void twoProcessesLoseNoUpdate()
    {
        constexpr int kRounds = 150;
        std::vector<std::unique_ptr<QProcess>> writers;
        for (const char* name : {"a", "b"}) {
            auto writer = std::make_unique<QProcess>();
            writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // The child is this same executable; main sees --writer and calls runWriter instead of
            // the tests. The names a and b become key prefixes, so the two processes write
            // separate keys into one file.
            testhost::startChild(*writer, QCoreApplication::applicationFilePath(),
                                 {"--writer", m_dir->path(), name, QString::number(kRounds)});
            writers.push_back(std::move(writer));
        }
        // Waiting starts after both children were launched. Waiting inside the first loop would
        // run them one after the other and there would be no contention.
        for (auto& writer : writers) {
            QVERIFY(writer->waitForFinished(120000));
            QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
            QCOMPARE(writer->exitCode(), 0);
            // The exit code is 0 even if updates were lost, so the count printed by the child is
            // what decides.
            QCOMPARE(writer->readAllStandardOutput().trimmed(), QByteArray("failures 0"));
        }
        for (const char* name : {"a", "b"}) {
            for (int k = 0; k < 3; ++k) {
                const QByteArray key = QByteArray(name) + "_" + QByteArray::number(k);
                // Rounds count from 0, so the last value of each of the six keys is 149.
                QCOMPARE(readInt("setup", key.constData(), -1), kRounds - 1);
            }
        }
        QCOMPARE(wellFormedError(readFile()), QString());
        // Hidden entries are included here, so a temporary file left behind by either process
        // would make the list longer.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({".test.conf.lock", kFile}));
    }

    // A rewrite keeps the file's mode and owner; a new file gets the mode the
    // umask leaves.
    void modeAndOwner_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("mode");  // of the file that stands, or the umask
        QTest::addColumn<int>("owner"); // -1: this process's
        QTest::addColumn<int>("expected");
        QTest::newRow("0644 file") << true << 0644 << -1 << 0644;
        QTest::newRow("0600 file") << true << 0600 << -1 << 0600;
        QTest::newRow("0664 file") << true << 0664 << -1 << 0664;
        // A rename needs write permission on the directory and not on the file it replaces, so a
        // read-only file can be updated and still ends up as 0444.
        QTest::newRow("0444 file") << true << 0444 << -1 << 0444;
        QTest::newRow("0644 file of another user") << true << 0644 << 4321 << 0644;
        // A new file starts from 0666 with the umask's bits removed: 022 leaves 0644, 077 leaves
        // 0600 and 002 leaves 0664.
        QTest::newRow("new, umask 022") << false << 022 << -1 << 0644;
        QTest::newRow("new, umask 077") << false << 077 << -1 << 0600;
        QTest::newRow("new, umask 002") << false << 002 << -1 << 0664;
    }

    void modeAndOwner()
    {
        QFETCH(bool, exists);
        QFETCH(int, mode);
        QFETCH(int, owner);
        QFETCH(int, expected);
        const QByteArray native = QFile::encodeName(path());
        // The umask belongs to the whole process, so the old one is kept and put back. For rows
        // with an existing file it is a fixed 022, which would turn 0664 into 0644 if the rewrite
        // merely created a file and did not carry the mode over.
        const mode_t oldMask = ::umask(exists ? 022 : mode_t(mode));
        if (exists) {
            writeFile("[setup]\nm_background = 1\n");
            QCOMPARE(::chmod(native.constData(), mode_t(mode)), 0);
            if (owner >= 0) {
                if (::geteuid() != 0) {
                    ::umask(oldMask);
                    QSKIP("giving a file to another user needs root");
                }
                // The same number serves as user and group, so the checks at the end can use owner
                // for both.
                QCOMPARE(::chown(native.constData(), uid_t(owner), gid_t(owner)), 0);
            }
        }
        _io_conf_inst_t* inst = nullptr;
        CHmiBackUp::openConfigFile(&inst, kFile, kDefault);
        CHmiBackUp::setIntegerValue(inst, "setup", "m_background", 2);
        // The result is stored and compared after the umask is back, because a failing QCOMPARE
        // returns from the function at once.
        const int rc = CHmiBackUp::ConfigFileRelease(inst);
        ::umask(oldMask);
        QCOMPARE(rc, 0);
        QCOMPARE(readInt("setup", "m_background", -1), 2);
        struct stat st;
        QCOMPARE(::stat(native.constData(), &st), 0);
        // The mask drops the file type bits that st_mode also carries and keeps the permission,
        // set-id and sticky bits.
        QCOMPARE(int(st.st_mode & 07777), expected);
        QCOMPARE(int(st.st_uid), owner >= 0 ? owner : int(::geteuid()));
        QCOMPARE(int(st.st_gid), owner >= 0 ? owner : int(::getegid()));
    }

    // A file that is not read whole answers the defaults, says why and is
    // never written over; one just under the limit reads and writes whole.
    void fileOverTheReadLimit_data()
    {
        QTest::addColumn<int>("comments"); // 1000-byte comment lines before the entry
        QTest::addColumn<bool>("readWhole");
        // With 1000 bytes a line, the rows come to about 3.8, 4.4 and 16 million bytes and so lie
        // on both sides of the accessor's limit.
        QTest::newRow("3.8 MB") << 3800 << true;
        QTest::newRow("4.4 MB") << 4400 << false;
        QTest::newRow("16 MB") << 16000 << false;
    }

    void fileOverTheReadLimit()
    {
        QFETCH(int, comments);
        QFETCH(bool, readWhole);
        // One entry stands before the bulk and one after it, and both differ from the default's 1
        // and 0. If a file cut off at the limit were used as far as it went, m_hourMode would
        // answer 0; the expected 1 shows that the partial content is dropped as a whole.
        QByteArray content = "[setup]\nm_hourMode = 0\n";
        // One '#', 998 letters and a line feed make 1000 bytes.
        const QByteArray comment = "#" + QByteArray(998, 'c') + "\n";
        content.reserve(content.size() + comments * comment.size() + 64);
        for (int i = 0; i < comments; ++i) {
            content += comment;
        }
        content += "m_background = 5\n";
        writeFile(content);
        const int errorsBefore = errorCount();

        QCOMPARE(readInt("setup", "m_hourMode", -1), readWhole ? 0 : 1);
        QCOMPARE(readInt("setup", "m_background", -1), readWhole ? 5 : 0);
        QCOMPARE(errorCount() > errorsBefore, !readWhole);
        _io_conf_inst_t* inst = nullptr;
        CHmiBackUp::openConfigFile(&inst, kFile, kDefault);
        // A change from the default's 0 is needed to make the release try a write. For a file that
        // was not read whole it must fail, since writing would discard the part that was not read.
        CHmiBackUp::setIntegerValue(inst, "setup", "m_pSleepFlag", 1);
        QCOMPARE(CHmiBackUp::ConfigFileRelease(inst), readWhole ? 0 : -1);
        if (readWhole) {
            QCOMPARE(readInt("setup", "m_background", -1), 5);
            QCOMPARE(readInt("setup", "m_pSleepFlag", -1), 1);
        } else {
            QVERIFY(readFile() == content);
        }
    }

    // A symbolic link in the file's place: reads and writes reach the same
    // file, the link's target, which is replaced beside itself and keeps its
    // mode; a link that leads nowhere is neither read nor written through.
    void symlinkedFile_data()
    {
        QTest::addColumn<bool>("relative");
        QTest::addColumn<bool>("dangling");
        QTest::newRow("absolute link") << false << false;
        QTest::newRow("relative link") << true << false;
        QTest::newRow("dangling link") << false << true;
    }

    void symlinkedFile()
    {
        QFETCH(bool, relative);
        QFETCH(bool, dangling);
        // A second directory, so the listings at the end can tell whether the temporary file and
        // the lock were placed beside the target or beside the link.
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString target = elsewhere.path() + "/real.conf";
        if (!dangling) {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[setup]\nm_background = 4\n");
            f.close();
            // These flags add up to 0644, the mode checked after the rewrite.
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        // A relative link is resolved from the directory that holds it, so the path is computed
        // from there and not from the working directory.
        const QString linkText = relative ? QDir(m_dir->path()).relativeFilePath(target) : target;
        QCOMPARE(::symlink(QFile::encodeName(linkText).constData(), QFile::encodeName(path()).constData()),
                 0);

        QCOMPARE(readInt("setup", "m_background", -1), dangling ? 0 : 4);
        _io_conf_inst_t* inst = nullptr;
        CHmiBackUp::openConfigFile(&inst, kFile, kDefault);
        CHmiBackUp::setIntegerValue(inst, "setup", "m_background", 6);
        // The dangling row has a pending change too, but a file must not be created at the far end
        // of the link, so the release reports failure.
        QCOMPARE(CHmiBackUp::ConfigFileRelease(inst), dangling ? -1 : 0);

        // The link itself has to survive. A rename onto the link's own path would replace it with
        // a regular file, and this would be empty. symLinkTarget gives an absolute path, so the
        // relative row compares equally.
        QCOMPARE(QFileInfo(path()).symLinkTarget(), QFileInfo(target).absoluteFilePath());
        if (dangling) {
            QVERIFY(!QFile::exists(target));
        } else {
            QCOMPARE(readInt("setup", "m_background", -1), 6);
            QFile f(target);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.readAll().contains("m_background = 6\n"));
            struct stat st;
            QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
            QCOMPARE(int(st.st_mode & 07777), 0644);
            // The temporary file was beside the target and is gone.
            QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden),
                     QStringList({".real.conf.lock", "real.conf"}));
        }
        // The System filter is needed for the dangling row, because Qt lists a broken link under
        // it. No lock appears beside the link in any row.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{kFile});
    }

    // A leftover larger than a 32-bit file offset can describe: a 32-bit
    // build without large-file support cannot stat it (EOVERFLOW) and so
    // would leave it for good. Sparse, so it takes no space.
    void hugeLeftoverIsRemovedToo_data()
    {
        QTest::addColumn<qint64>("size");
        // 2147483649 is just above the largest signed 32-bit value, and 4294967297 in the next row
        // would shrink to 1 if cut to 32 bits. The conversion to qint64 comes before the shift,
        // which would overflow an int.
        QTest::newRow("past 2 GiB") << (qint64(1) << 31) + 1;
        QTest::newRow("past 4 GiB") << (qint64(1) << 32) + 1;
    }

    void hugeLeftoverIsRemovedToo()
    {
        QFETCH(qint64, size);
        writeString("setup", "m_background", "5");
        QFile ours(m_dir->path() + "/.test.conf.part-Lf5Gb0");
        QVERIFY(ours.open(QIODevice::WriteOnly));
        if (!ours.resize(size)) {
            QSKIP("the file system here takes no file that large");
        }
        ours.close();
        // Confirms that the large size really took effect; otherwise the case would pass with an
        // ordinary leftover.
        QCOMPARE(QFileInfo(ours.fileName()).size(), size);
        // Cleanup happens as part of a write, so a changed value is needed to trigger it.
        writeString("setup", "m_background", "6");
        QCOMPARE(readInt("setup", "m_background", -1), 6);
        QVERIFY(!QFile::exists(ours.fileName()));
    }
    void corruptFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("background"); // expected m_background
        QTest::addColumn<int>("hourMode");   // expected m_hourMode

        QByteArray garbage(8192, Qt::Uninitialized);
        // The fixed seed gives the same bytes in each run, so a failure can be repeated.
        QRandomGenerator rng(20261222);
        for (char& c : garbage) {
            c = static_cast<char>(rng.bounded(256));
        }
        const QByteArray longLine(10 * 1024 * 1024, 'x');

        QTest::newRow("empty file") << QByteArray() << 0 << 1;
        // The cut-off "m_hourMo" has no '=' and is ignored, while the complete line before it
        // still counts.
        QTest::newRow("truncated") << QByteArray("[setup]\nm_background = 4\nm_hourMo") << 4 << 1;
        QTest::newRow("truncated header") << QByteArray("[setup]\nm_hourMode = 0\n[se") << 0 << 0;
        QTest::newRow("binary garbage") << garbage << 0 << 1;
        QTest::newRow("garbage after entries")
            << QByteArray("[setup]\nm_background = 4\n") + garbage << 4 << 1;
        // The explicit length of 42 keeps the bytes behind the NULs, where a plain C string would
        // end. The expected 0 is the default: a line with NUL bytes is dropped entirely. Had it
        // been kept as a value that is no number, the read would fail and leave -1.
        QTest::newRow("NUL bytes") << QByteArray("[setup]\nm_background = 4\0\0\nm_hourMode = 0\n", 42) << 0
                                   << 0;
        QTest::newRow("only NUL") << QByteArray(4096, '\0') << 0 << 1;
        // An over-long line is skipped and reading goes on behind it, so the 6 is still found
        // although the file is larger than those refused in fileOverTheReadLimit, where many
        // ordinary lines add up.
        QTest::newRow("10 MB line") << QByteArray("[setup]\n") + longLine + "\nm_background = 6\n" << 6 << 1;
        QTest::newRow("10 MB last line") << QByteArray("[setup]\nm_hourMode = 0\n") + longLine << 0 << 0;
        QTest::newRow("10 MB value") << QByteArray("[setup]\nm_background = ") + longLine +
                                            "\nm_hourMode = 0\n"
                                     << 0 << 0;
        QTest::newRow("duplicate keys")
            << QByteArray("[setup]\nm_background = 2\nm_background = 3\n") << 2 << 1;
        // Two sections of the same name act as one, in file order: m_hourMode is taken from the
        // second, but for m_background the 2 comes before the 9.
        QTest::newRow("duplicate sections")
            << QByteArray(
                   "[setup]\nm_background = 2\n[net]\nstatus=0\n[setup]\nm_hourMode = 0\nm_background = 9\n")
            << 2 << 0;
        // Entries ahead of the first header belong to no section, so the defaults answer.
        QTest::newRow("missing section") << QByteArray("m_background = 9\nm_hourMode = 0\n") << 0 << 1;
        QTest::newRow("entries of other section") << QByteArray("[net]\nm_background = 9\n") << 0 << 1;
        QTest::newRow("invalid utf-8 value")
            << QByteArray("[setup]\nm_background = 4\nm_naviPOI1 = \xff\xfe\xc3\n") << 4 << 1;
        QTest::newRow("invalid utf-8 key")
            << QByteArray("[setup]\nm_back\xffground = 4\nm_hourMode = 0\n") << 0 << 0;
        // The damaged name is not repaired to "setup". Its entry stays outside that section, and
        // the intact [setup] after it is read as usual.
        QTest::newRow("invalid utf-8 header")
            << QByteArray("[set\xffup]\nm_background = 4\n[setup]\nm_hourMode = 0\n") << 0 << 0;
        // The broken header does not open [setup], so the 4 below it is not counted until a proper
        // header follows.
        QTest::newRow("unclosed header")
            << QByteArray("[setup\nm_background = 4\n[setup]\nm_hourMode = 0\n") << 0 << 0;
        QTest::newRow("lines without equals")
            << QByteArray("[setup]\njust text\nm_background = 8\n=5\n") << 8 << 1;
        QTest::newRow("crlf") << QByteArray("[setup]\r\nm_background = 5\r\nm_hourMode = 0\r\n") << 5 << 0;
        QTest::newRow("no final line feed") << QByteArray("[setup]\nm_background = 5") << 5 << 1;
        // A carriage return alone ends a line too. Otherwise this would be a single line beginning
        // with a header, and none of its entries would be found.
        QTest::newRow("lone cr") << QByteArray("[setup]\rm_background = 5\rm_hourMode = 0\r[net]\rstatus=0\r")
                                 << 5 << 0;
        QTest::newRow("lone cr, no final line end")
            << QByteArray("[setup]\rm_hourMode = 0\rm_background = 5") << 5 << 0;
        // Here "\n\r" is a line feed ending the header, followed by an empty line ended by the
        // carriage return.
        QTest::newRow("mixed line ends")
            << QByteArray("[setup]\r\nm_background = 5\rm_hourMode = 0\n[net]\n\rstatus=0") << 5 << 0;
        // If the mark were kept, the first line would not begin with '[' and both entries would
        // lack their section, giving 0 and 1 instead.
        QTest::newRow("byte order mark")
            << QByteArray("\xef\xbb\xbf[setup]\nm_background = 5\nm_hourMode = 0\n[net]\nstatus=0\n") << 5
            << 0;
        QTest::newRow("byte order mark, crlf")
            << QByteArray("\xef\xbb\xbf[setup]\r\nm_background = 5\r\n") << 5 << 1;
    }

    void corruptFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, background);
        QFETCH(int, hourMode);
        writeFile(content);

        QCOMPARE(readInt("setup", "m_background", -1), background);
        QCOMPARE(readInt("setup", "m_hourMode", -1), hourMode);
        // The default holds 1, and rows that change the key write it as status=0, so the expected
        // number follows from the raw content without another column.
        QCOMPARE(readInt("net", "status", -1), 1 - (content.contains("status=0") ? 1 : 0));

        // The next write gives a well-formed file that keeps what was read.
        writeString("setup", "m_pSleepFlag", "1");
        const QByteArray written = readFile();
        QCOMPARE(wellFormedError(written), QString());
        // The rows with 10 MB lines shrink to this because over-long lines are not carried into
        // the rewritten file.
        QVERIFY(written.size() < 64 * 1024);
        QCOMPARE(readInt("setup", "m_pSleepFlag", -1), 1);
        QCOMPARE(readInt("setup", "m_background", -1), background);
        QCOMPARE(readInt("setup", "m_hourMode", -1), hourMode);
    }

    // Something in the file's place that exists but cannot be read as a
    // file: the defaults answer, nothing is written over it, and a FIFO does
    // not make the open wait for a writer.
    void unreadableFileIsNeverOverwritten_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("directory") << false;
        QTest::newRow("fifo") << true;
    }

    void unreadableFileIsNeverOverwritten()
    {
        QFETCH(bool, fifo);
        if (fifo) {
            // Opening a FIFO for reading normally blocks until a writer appears, so an accessor
            // that opened it that way would hang the test here.
            QCOMPARE(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
        } else {
            QVERIFY(QDir(m_dir->path()).mkdir(kFile));
            // The test's own source serves as a ready file to copy. It makes the directory
            // non-empty and shows at the end that the directory was not emptied or replaced.
            QVERIFY(QFile::copy(QFINDTESTDATA("tst_hmibackup.cpp"), path() + "/keep"));
        }
        _io_conf_inst_t* inst = nullptr;
        // The open succeeds although the file cannot be read, so callers still get their defaults;
        // the failure comes at the release.
        QCOMPARE(CHmiBackUp::openConfigFile(&inst, kFile, kDefault), 0);
        int value = -1;
        QCOMPARE(CHmiBackUp::getIntegerValue(inst, "setup", "m_hourMode", &value), 0);
        QCOMPARE(value, 1); // the default still answers
        // Differs from the default's 1, so there is a pending change that the release has to
        // refuse.
        QCOMPARE(CHmiBackUp::setIntegerValue(inst, "setup", "m_hourMode", 0), 0);
        QCOMPARE(CHmiBackUp::ConfigFileRelease(inst), -1);
        if (fifo) {
            struct stat st;
            QCOMPARE(::lstat(QFile::encodeName(path()).constData(), &st), 0);
            QVERIFY(S_ISFIFO(st.st_mode));
            QVERIFY(QFile::remove(path()));
        } else {
            QVERIFY(QFileInfo(path()).isDir());
            QVERIFY(QFile::exists(path() + "/keep"));
        }
    }

    void corruptValueIsWrittenBackEscaped()
    {
        writeFile("[setup]\nm_naviPOI1 = a\xff\x01z\n");
        // Reading gives the stored bytes as they are; the escaping appears when the file is next
        // written.
        QCOMPARE(readString("setup", "m_naviPOI1"), QByteArray("a\xff\x01z"));
        writeString("setup", "m_background", "1");
        // Changing another key rewrites the file, and the bytes 0xff and 0x01 come out as four
        // characters each. The file is then valid UTF-8 without control bytes, and the read below
        // turns the escapes back into the same value.
        QVERIFY(readFile().contains("m_naviPOI1 = a\\xff\\x01z\n"));
        QCOMPARE(readString("setup", "m_naviPOI1"), QByteArray("a\xff\x01z"));
    }

    void duplicateKeyFirstWinsForWrites()
    {
        writeFile("[setup]\nm_background = 2\nm_background = 3\n");
        writeString("setup", "m_background", "4");
        // The entry that answers reads is the one updated, and the later duplicate is removed, so
        // the 3 cannot resurface.
        QCOMPARE(readFile(), QByteArray("[setup]\nm_background = 4\n"));
    }

    void stringTruncation_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("expected");
        // a (1 byte), é (2), 北 (3), 😀 (4)
        const QByteArray mixed = "a\xc3\xa9\xe5\x8c\x97\xf0\x9f\x98\x80";
        // The size includes the terminating NUL, so size 1 leaves room for no byte of text. The
        // ten bytes of the mixed string need size 11 to fit whole.
        QTest::newRow("size 1") << mixed << 1 << QByteArray();
        QTest::newRow("size 2") << mixed << 2 << QByteArray("a");
        QTest::newRow("inside 2-byte") << mixed << 3 << QByteArray("a");
        QTest::newRow("after 2-byte") << mixed << 4 << QByteArray("a\xc3\xa9");
        // Size 6 leaves 5 bytes. The first two characters take 3 and the next would need 6, so the
        // cut falls back to 3 instead of splitting it.
        QTest::newRow("inside 3-byte") << mixed << 6 << QByteArray("a\xc3\xa9");
        QTest::newRow("after 3-byte") << mixed << 7 << QByteArray("a\xc3\xa9\xe5\x8c\x97");
        QTest::newRow("inside 4-byte") << mixed << 10 << QByteArray("a\xc3\xa9\xe5\x8c\x97");
        QTest::newRow("exact fit") << mixed << 11 << mixed;
        QTest::newRow("roomy") << mixed << 200 << mixed;
        // 0xff does not begin a valid sequence, so it stands for itself; with room for 1 byte it
        // is returned and the character after it is left out.
        QTest::newRow("bad byte counts as one") << QByteArray("\xff\xe5\x8c\x97") << 2 << QByteArray("\xff");
        QTest::newRow("ascii cut") << QByteArray(300, 'z') << 200 << QByteArray(199, 'z');
    }

    void stringTruncation()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, size);
        QFETCH(QByteArray, expected);
        writeString("setup", "m_naviPOI1", value);
        _io_conf_inst_t* inst = nullptr;
        QCOMPARE(CHmiBackUp::openConfigFile(&inst, kFile, kDefault), 0);
        // A guard byte after the buffer must stay as it is.
        std::vector<char> buffer(static_cast<size_t>(size) + 1, '#');
        QCOMPARE(
            CHmiBackUp::getStringValue(inst, "setup", "m_naviPOI1", buffer.data(), static_cast<size_t>(size)),
            0);
        QCOMPARE(CHmiBackUp::ConfigFileRelease(inst), 0);
        QCOMPARE(buffer.back(), '#');
        // The search range leaves out the guard byte, so the terminator must lie within the size
        // that was passed.
        QVERIFY(std::find(buffer.begin(), buffer.end() - 1, '\0') != buffer.end() - 1);
        QCOMPARE(QByteArray(buffer.data()), expected);
    }

    void invalidFileNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        // A separate flag is needed because constData() of a null QByteArray still points to an
        // empty string and could not pass a null pointer.
        QTest::addColumn<bool>("isNull");
        QTest::newRow("null") << QByteArray() << true;
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("parent") << QByteArray("../escape.conf") << false;
        QTest::newRow("dot dot") << QByteArray("..") << false;
        QTest::newRow("dot") << QByteArray(".") << false;
        QTest::newRow("subdirectory") << QByteArray("sub/x.conf") << false;
        QTest::newRow("absolute") << QByteArray("/tmp/x.conf") << false;
        QTest::newRow("line feed") << QByteArray("a\nb.conf") << false;
    }

    void invalidFileNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, isNull);
        // Starts as a non-null value so that the check below proves a failed open sets the handle
        // to null and does not merely leave it.
        _io_conf_inst_t* inst = reinterpret_cast<_io_conf_inst_t*>(0x1); // overwritten
        const int before = errorCount();
        QCOMPARE(CHmiBackUp::openConfigFile(&inst, isNull ? nullptr : name.constData(), kDefault), -1);
        QVERIFY(errorCount() > before);
        QCOMPARE(inst, static_cast<_io_conf_inst_t*>(nullptr));
        int value = 5;
        // The null handle from the failed open is refused by the calls that follow, so a caller
        // that ignores the open's result keeps its preset value.
        QCOMPARE(CHmiBackUp::getIntegerValue(inst, "setup", "m_background", &value), -1);
        QCOMPARE(value, 5);
        QCOMPARE(CHmiBackUp::setIntegerValue(inst, "setup", "m_background", 1), -1);
        QCOMPARE(CHmiBackUp::ConfigFileRelease(inst), -1);
        // Nothing at all may appear in the directory, neither a file nor a lock or subdirectory.
        QVERIFY(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        QVERIFY(!QFile::exists(m_dir->path() + "/../escape.conf"));
    }

    void nullArgumentsAreRefused()
    {
        const int before = errorCount();
        QCOMPARE(CHmiBackUp::openConfigFile(nullptr, kFile, kDefault), -1);
        int value = 3;
        char buffer[16] = "untouched";
        QCOMPARE(CHmiBackUp::getIntegerValue(nullptr, "setup", "m_background", &value), -1);
        QCOMPARE(CHmiBackUp::getStringValue(nullptr, "setup", "m_naviPOI1", buffer, sizeof buffer), -1);
        QCOMPARE(CHmiBackUp::setIntegerValue(nullptr, "setup", "m_background", 1), -1);
        QCOMPARE(CHmiBackUp::setStringValue(nullptr, "setup", "m_naviPOI1", "x"), -1);
        QCOMPARE(CHmiBackUp::ConfigFileRelease(nullptr), -1);

        _io_conf_inst_t* inst = nullptr;
        QCOMPARE(CHmiBackUp::openConfigFile(&inst, kFile, nullptr), 0); // no default: nothing answers
        QCOMPARE(CHmiBackUp::getIntegerValue(inst, "setup", "m_background", &value), -1);
        QCOMPARE(CHmiBackUp::getIntegerValue(inst, nullptr, "m_background", &value), -1);
        QCOMPARE(CHmiBackUp::getIntegerValue(inst, "setup", nullptr, &value), -1);
        QCOMPARE(CHmiBackUp::getIntegerValue(inst, "setup", "m_background", nullptr), -1);
        QCOMPARE(CHmiBackUp::getStringValue(inst, "setup", "m_naviPOI1", nullptr, 10), -1);
        // With size 0 there is no room even for the terminator, so the call fails instead of
        // writing.
        QCOMPARE(CHmiBackUp::getStringValue(inst, "setup", "m_naviPOI1", buffer, 0), -1);
        QCOMPARE(CHmiBackUp::setStringValue(inst, "setup", "m_naviPOI1", nullptr), -1);
        QCOMPARE(CHmiBackUp::setStringValue(inst, nullptr, "k", "v"), -1);
        QCOMPARE(CHmiBackUp::setStringValue(inst, "setup", nullptr, "v"), -1);
        // Names that would break the file's structure are refused.
        QCOMPARE(CHmiBackUp::setStringValue(inst, "setup", "a=b", "v"), -1);
        // Each of these names would read back as something else: a line feed starts a new line, a
        // leading '[' makes the entry a header, and a ']' would end the section's name early.
        QCOMPARE(CHmiBackUp::setStringValue(inst, "setup", "a\nb", "v"), -1);
        QCOMPARE(CHmiBackUp::setStringValue(inst, "setup", "[x]", "v"), -1);
        QCOMPARE(CHmiBackUp::setStringValue(inst, "se]tup", "k", "v"), -1);
        QCOMPARE(CHmiBackUp::setStringValue(inst, "se\ntup", "k", "v"), -1);
        QCOMPARE(CHmiBackUp::setStringValue(inst, "setup", "", "v"), -1);
        // The refused sets left nothing pending, so the release succeeds and no file is created.
        QCOMPARE(CHmiBackUp::ConfigFileRelease(inst), 0);
        QCOMPARE(value, 3);
        QCOMPARE(QByteArray(buffer), QByteArray("untouched"));
        QVERIFY(errorCount() > before);
        QVERIFY(!QFile::exists(path()));

        // A released handle is refused, not used.
        QCOMPARE(CHmiBackUp::getIntegerValue(inst, "setup", "m_background", &value), -1);
        // The handle was passed by value, so inst still holds the old non-null pointer. The
        // accessor has to recognise it as released, both for a read and for a second release.
        QCOMPARE(CHmiBackUp::ConfigFileRelease(inst), -1);
    }

    void severalHandlesKeepEachOthersValues()
    {
        _io_conf_inst_t* a = nullptr;
        _io_conf_inst_t* b = nullptr;
        QCOMPARE(CHmiBackUp::openConfigFile(&a, kFile, kDefault), 0);
        QCOMPARE(CHmiBackUp::openConfigFile(&b, kFile, kDefault), 0);
        QVERIFY(a != b);
        QCOMPARE(CHmiBackUp::setIntegerValue(a, "setup", "m_background", 7), 0);
        QCOMPARE(CHmiBackUp::setIntegerValue(b, "setup", "m_hourMode", 0), 0);
        int seen = -1;
        QCOMPARE(CHmiBackUp::getIntegerValue(b, "setup", "m_background", &seen), 0);
        QCOMPARE(seen, 0); // b does not see a's unreleased value
        QCOMPARE(CHmiBackUp::ConfigFileRelease(a), 0);
        // Handle b was opened when m_background was still 0, yet the 7 written by a has to
        // survive. A release therefore applies the keys set through its own handle to the file's
        // current content and does not store everything it saw at the open.
        QCOMPARE(CHmiBackUp::ConfigFileRelease(b), 0);
        QCOMPARE(readInt("setup", "m_background", -1), 7);
        QCOMPARE(readInt("setup", "m_hourMode", -1), 0);
    }

    void threadsOnDifferentHandles()
    {
        constexpr int kThreads = 4;
        constexpr int kRounds = 15;
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The thread number is captured by value because the loop changes t while the threads
            // run; failures is shared and atomic.
            threads.emplace_back([t, &failures] {
                const QByteArray own = "own" + QByteArray::number(t) + ".conf";
                const QByteArray sharedKey = "k" + QByteArray::number(t);
                for (int round = 0; round < kRounds; ++round) {
                    // A file of its own ...
                    _io_conf_inst_t* inst = nullptr;
                    CHmiBackUp::openConfigFile(&inst, own.constData(), kDefault);
                    int previous = -1;
                    CHmiBackUp::getIntegerValue(inst, "setup", "m_background", &previous);
                    // Round 0 sees the default's 0 and later rounds the number of the one before,
                    // so round 3 expects 2. Setting 0 in round 0 is no change, and round 1 is
                    // again answered by the default.
                    if (previous != (round == 0 ? 0 : round - 1)) {
                        // Counted instead of checked with QVERIFY, which on failure would merely
                        // return from this lambda while the test went on.
                        ++failures;
                    }
                    CHmiBackUp::setIntegerValue(inst, "setup", "m_background", round);
                    CHmiBackUp::ConfigFileRelease(inst);
                    // ... and one shared file where every thread has its key.
                    CHmiBackUp::openConfigFile(&inst, kFile, kDefault);
                    CHmiBackUp::setIntegerValue(inst, "setup", sharedKey.constData(), round);
                    if (CHmiBackUp::ConfigFileRelease(inst) != 0) {
                        ++failures;
                    }
                }
            });
        }
        // Joining comes before the count and the file are read, so each thread's last release is
        // finished.
        for (auto& thread : threads) {
            thread.join();
        }
        QCOMPARE(failures.load(), 0);
        for (int t = 0; t < kThreads; ++t) {
            // The last round is 14. A lower number would mean that one thread's release had
            // overwritten another's key with an older value.
            QCOMPARE(readInt("setup", ("k" + QByteArray::number(t)).constData(), -1), kRounds - 1);
        }
        QCOMPARE(wellFormedError(readFile()), QString());
    }
};

// `--writer DIR NAME ROUNDS`: one of the processes of twoProcessesLoseNoUpdate.
// Each round sets three keys of its own to the round's number, one handle
// and release per key; prints the number of failed releases.
static int runWriter(const QString& dir, const QByteArray& name, int rounds)
{
    // The child does not go through initTestCase; with output enabled, its error lines reach the
    // parent's stderr through the forwarded channel.
    hmilog::setStderrEnabled(true);
    CHmiBackUp::setConfigDirectory(dir);
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < 3; ++k) {
            const QByteArray key = name + "_" + QByteArray::number(k);
            _io_conf_inst_t* inst = nullptr;
            CHmiBackUp::openConfigFile(&inst, kFile, kDefault);
            int previous = -1;
            CHmiBackUp::getIntegerValue(inst, "setup", key.constData(), &previous);
            // The keys, such as a_0, are not in the default, so the first read leaves -1. After
            // that this process is the sole writer of the key, and a number other than the
            // previous round's means the other process undid an update.
            if (previous != (round == 0 ? -1 : round - 1)) {
                ++failures; // its own value went missing
            }
            CHmiBackUp::setIntegerValue(inst, "setup", key.constData(), round);
            // Both kinds of failure go into the one number printed at the end.
            if (CHmiBackUp::ConfigFileRelease(inst) != 0) {
                ++failures;
            }
        }
    }
    // The parent compares this line with "failures 0", so its wording is part of the agreement
    // between the two.
    std::printf("failures %d\n", failures);
    return 0;
}

int main(int argc, char** argv)
{
    // Written by hand because the test program is also its own child process. Five arguments are
    // the program, --writer, the directory, the name and the number of rounds; otherwise the
    // command line goes to Qt Test.
    if (argc == 5 && std::strcmp(argv[1], "--writer") == 0) {
        QCoreApplication app(argc, argv);
        return runWriter(QString::fromLocal8Bit(argv[2]), argv[3], std::atoi(argv[4]));
    }
    QCoreApplication app(argc, argv);
    TestHmiBackUp test;
    // Records where this source file is, which QFINDTESTDATA needs to find the file copied in
    // unreadableFileIsNeverOverwritten.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_hmibackup.moc"
