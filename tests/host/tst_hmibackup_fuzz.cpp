// Configuration accessor: cases found by the fuzz target fuzz_ini, kept as
// tests of their own. Real files in a temporary directory.
#include "hmi/HmiBackUp.h"
#include "hmi/HostLog.h"

#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

namespace {

const char kFile[] = "fuzz.conf";
const char kDefault[] = "[setup]\nm_background = 0\nm_hourMode = 1\n";

// The longest line the reader accepts is 64 KiB; a value this long still
// fits with its key and ordinary spacing.
constexpr int kLongValue = 65288;

} // namespace

class HmiBackUpFuzzTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        CHmiBackUp::setConfigDirectory(m_dir.path());
        QFile::remove(m_dir.filePath(kFile));
        hmilog::setStderrEnabled(false);
        hmilog::setCaptureHook([this](const hmilog::Line& line) {
            if (line.kind == hmilog::Line::Error) {
                QMutexLocker lock(&m_mutex);
                m_errors << line.text;
            }
        });
    }

    void cleanup()
    {
        hmilog::setCaptureHook({});
        hmilog::setStderrEnabled(true);
    }

    // A long value written to an entry whose line carries wide spacing (its
    // own, or copied from a sibling for a new entry) made a line longer than
    // the reader accepts: the next open dropped it and the value was lost.
    // The rebuilt line now drops the spacing instead.
    void longValueWithWideSpacing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");

        const QByteArray wide(400, ' ');
        QTest::newRow("own line") << QByteArray("[setup]\nm_background" + wide + "= 0\nm_hourMode = 1\n")
                                  << QByteArray("setup") << QByteArray("m_background");
        QTest::newRow("own line, wide tail")
            << QByteArray("[setup]\nm_background = 0" + wide + "\nm_hourMode = 1\n") << QByteArray("setup")
            << QByteArray("m_background");
        QTest::newRow("new entry after a wide sibling")
            << QByteArray("[other]\nname" + wide + "= 1\n") << QByteArray("other") << QByteArray("name2");
    }

    void longValueWithWideSpacing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        writeFile(content);

        const QByteArray value = QByteArray("abcdefgh").repeated(kLongValue / 8);
        _io_conf_inst_t* inst = nullptr;
        QCOMPARE(CHmiBackUp::openConfigFile(&inst, kFile, kDefault), 0);
        QCOMPARE(CHmiBackUp::setStringValue(inst, section, key, value), 0);
        QCOMPARE(CHmiBackUp::ConfigFileRelease(inst), 0);

        clearErrors();
        QCOMPARE(CHmiBackUp::openConfigFile(&inst, kFile, kDefault), 0);
        QCOMPARE(errors(), QStringList()); // no damaged line
        std::vector<char> out(2 * 65536);
        QCOMPARE(CHmiBackUp::getStringValue(inst, section, key, out.data(), out.size()), 0);
        QCOMPARE(QByteArray(out.data()), value);
        int hourMode = -1;
        QCOMPARE(CHmiBackUp::getIntegerValue(inst, "setup", "m_hourMode", &hourMode), 0);
        QCOMPARE(hourMode, 1);
        QCOMPARE(CHmiBackUp::ConfigFileRelease(inst), 0);

        const QList<QByteArray> lines = readFile().split('\n');
        for (const QByteArray& line : lines) {
            QVERIFY(line.size() <= 65536);
        }
        QVERIFY(lines.contains(key + '=' + value));
    }

private:
    void writeFile(const QByteArray& content)
    {
        QFile f(m_dir.filePath(kFile));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(content), qint64(content.size()));
    }

    QByteArray readFile() const
    {
        QFile f(m_dir.filePath(kFile));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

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

    QTemporaryDir m_dir;
    mutable QMutex m_mutex;
    QStringList m_errors;
};

QTEST_GUILESS_MAIN(HmiBackUpFuzzTest)
#include "tst_hmibackup_fuzz.moc"
