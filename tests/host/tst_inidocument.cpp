// INI document: after a write the accessor keeps the written document as the
// parse of the written bytes, so a compacted document must be exactly what
// parsing its serialization gives, damaged input and rebuilt lines included.
#include "IniDocument.h"

#include <QtTest>

namespace {

// Addresses one key for a write or a lookup. An empty section stands for keys placed ahead of the
// first header.
struct Set
{
    QByteArray section;
    QByteArray key;
    QByteArray value;
};

// Flattens each compared field into one string, so a single QCOMPARE covers the whole line and a
// failure prints both sides. A missing line becomes "(none)": two missing lines compare equal, a
// missing and a present one do not.
QByteArray describe(const hmiini::Line* line)
{
    if (!line) {
        return "(none)";
    }
    // Percent-encoded: the texts may hold any byte.
    return "kind " + QByteArray::number(int(line->kind)) + " raw [" + line->raw.toPercentEncoding() +
           "] head [" + line->head.toPercentEncoding() + "] rawValue [" + line->rawValue.toPercentEncoding() +
           "] tail [" + line->tail.toPercentEncoding() + "] value [" + line->value.toPercentEncoding() +
           "] rebuild " + QByteArray::number(int(line->rebuild));
}

} // namespace

// addColumn and QFETCH need a metatype for the list. The macro specializes a Qt template, so it
// has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<Set>)

class IniDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void compactIsTheParseOfTheWrittenBytes_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<Set>>("sets");
        QTest::addColumn<QList<Set>>("probes"); // keys compared line by line; values unused

        const QByteArray defaults = "[setup]\nm_background = 7\nm_hourMode = 1\n";
        QTest::newRow("plain change")
            << defaults << QList<Set>{{"setup", "m_background", "3"}}
            << QList<Set>{{"setup", "m_background", {}}, {"setup", "m_hourMode", {}}};
        // Three kinds of insertion: a key into an existing section, a section that has to be
        // created, and a key without a section. The untouched m_hourMode is probed as well.
        QTest::newRow("new key and new section")
            << defaults << QList<Set>{{"setup", "m_new", "x"}, {"other", "k", "v"}, {"", "top", "1"}}
            << QList<Set>{
                   {"setup", "m_new", {}}, {"other", "k", {}}, {"", "top", {}}, {"setup", "m_hourMode", {}}};
        // The length 22 counts the 21 bytes spelled out plus the literal's closing zero, so this
        // value ends in a zero byte.
        QTest::newRow("values that need escapes")
            << defaults
            << QList<Set>{{"setup", "m_background", " lead and trail "},
                          {"setup", "m_hourMode", QByteArray("line\nbreak\ttab\\back\x01\xff", 22)}}
            << QList<Set>{{"setup", "m_background", {}}, {"setup", "m_hourMode", {}}};
        // Both the key m_background and the header [setup] occur twice, so whichever occurrence a
        // lookup picks has to be the same in both documents.
        QTest::newRow("damaged lines, bad header, duplicates")
            << QByteArray("[setup]\nm_background = 1\nno equals sign\nm_background = 2\n"
                          "[bad\nlost = 1\n[setup]\nm_hourMode=0\n\x01 comment?\n# kept\n")
            << QList<Set>{{"setup", "m_hourMode", "1"}}
            << QList<Set>{{"setup", "m_background", {}}, {"setup", "m_hourMode", {}}, {"bad", "lost", {}}};
        // Just m_background is written; the raw control byte, the blanks inside the header and the
        // trailing tab sit on lines no write touches.
        QTest::newRow("CR line ends and unclean stored values")
            << QByteArray("[setup]\r\nm_background = 4\r\nm_text = a\x02z\r\n[ spaced ]\r\nk = v \t\r\n")
            << QList<Set>{{"setup", "m_background", "5"}}
            << QList<Set>{{"setup", "m_background", {}}, {"setup", "m_text", {}}, {"spaced", "k", {}}};
        // Mixes lone CR, an empty line and CR LF in one file. The last line has no line end, yet a
        // new key still has to be added to its section.
        QTest::newRow("lone CR line ends, byte order mark")
            << QByteArray("\xef\xbb\xbf[setup]\rm_background = 4\r\r[net]\r\nstatus = 0\rm_c = x")
            << QList<Set>{{"setup", "m_background", "5"}, {"net", "added", "1"}}
            << QList<Set>{{"setup", "m_background", {}},
                          {"net", "status", {}},
                          {"net", "m_c", {}},
                          {"net", "added", {}}};
        QTest::newRow("unknown escapes kept")
            << QByteArray("[setup]\nm_a = \\q\\x4\nm_b = 1\n") << QList<Set>{{"setup", "m_b", "\\q"}}
            << QList<Set>{{"setup", "m_a", {}}, {"setup", "m_b", {}}};
        // m_a has nothing but blanks after the sign, m_b has tabs on both sides of it, and m_c is
        // created with an empty value.
        QTest::newRow("empty value, spacing after the sign")
            << QByteArray("[setup]\nm_a =   \nm_b\t=\t2\t\n") << QList<Set>{{"setup", "m_c", ""}}
            << QList<Set>{{"setup", "m_a", {}}, {"setup", "m_b", {}}, {"setup", "m_c", {}}};
        // A stored value of control bytes grows fourfold when escaped, past
        // what a reader accepts: the line is written back as it was read.
        QTest::newRow("stored value that outgrows a line")
            << QByteArray("[setup]\nm_big = " + QByteArray(20000, '\x01') + "\nm_b = 1\n")
            << QList<Set>{{"setup", "m_b", "2"}} << QList<Set>{{"setup", "m_big", {}}, {"setup", "m_b", {}}};
        // The damaged first line is not written back: the key after it,
        // whose name starts with the mark, becomes the file's first line.
        QTest::newRow("byte order mark opening a later line")
            << QByteArray("garbage\n\xef\xbb\xbfk = abc\n[setup]\nm_b = 1\n")
            << QList<Set>{{"setup", "m_b", "2"}}
            << QList<Set>{{"", "\xef\xbb\xbfk", {}}, {"setup", "m_b", {}}};
        // No line holds a usable key, so the write has to create both section and key.
        QTest::newRow("nothing but damage")
            << QByteArray("garbage\n\x7f\n[x\n") << QList<Set>{{"s", "k", "v"}} << QList<Set>{{"s", "k", {}}};
    }

    void compactIsTheParseOfTheWrittenBytes()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<Set>, sets);
        QFETCH(QList<Set>, probes);

        // Handed to each setValue as the layout. It knows some of the written keys, such as
        // m_background, but not others, such as m_new or the section net.
        const hmiini::Document layout =
            hmiini::Document::fromBytes("[setup]\nm_background = 7\nm_hourMode = 1\n[other]\nx = 1\n");
        // The same flag is used for each parse of file content below, so a difference cannot come
        // from the way the bytes were read.
        hmiini::Document written = hmiini::Document::fromBytes(content, true);
        for (const Set& set : sets) {
            written.setValue(set.section, set.key, set.value, &layout);
        }
        // Taken before compact(), so that the bytes to compare with come from the document as the
        // writes left it.
        const QByteArray bytes = written.serialize();
        const hmiini::Document parsed = hmiini::Document::fromBytes(bytes, true);
        written.compact();

        QCOMPARE(written.serialize(), bytes);
        // Nothing the file held is lost by the write.
        const hmiini::Document original = hmiini::Document::fromBytes(content, true);
        // Applies to keys the input already had; a key that a row adds, such as m_new, is skipped
        // here and compared field by field below.
        for (const Set& probe : probes) {
            if (original.find(probe.section, probe.key)) {
                QVERIFY2(parsed.find(probe.section, probe.key), probe.key.constData());
            }
        }
        // These do not show in the serialized bytes, so they are compared separately.
        QCOMPARE(written.droppedLines(), parsed.droppedLines());
        QCOMPARE(written.truncated(), parsed.truncated());
        for (const Set& probe : probes) {
            QCOMPARE(describe(written.find(probe.section, probe.key)),
                     describe(parsed.find(probe.section, probe.key)));
        }
        // Later writes lay their lines out the same way on both.
        hmiini::Document parsedCopy = parsed;
        // Probes may name keys absent so far, so this also exercises adding lines and sections
        // after compaction.
        for (const Set& probe : probes) {
            written.setValue(probe.section, probe.key, "later", &layout);
            parsedCopy.setValue(probe.section, probe.key, "later", &layout);
        }
        written.setValue("setup", "m_added", "1", &layout);
        parsedCopy.setValue("setup", "m_added", "1", &layout);
        QCOMPARE(written.serialize(), parsedCopy.serialize());
    }
};

// Runs with a QCoreApplication, without a display. The moc include after it is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(IniDocumentTest)
#include "tst_inidocument.moc"
