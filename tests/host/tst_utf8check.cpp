// FnUTF8EffectiveCheck: cutting a UTF-8 text in place.
#include "hmi/Utf8Check.h"

#include <QtTest>
#include <vector>

class TestUtf8Check : public QObject
{
    Q_OBJECT

private slots:
    // maxBytes includes the terminating zero, so 33 leaves room for 32 bytes of text. The limits
    // carry the u suffix because a streamed value must have exactly the column's type.
    void cut_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<uint>("maxBytes");
        QTest::addColumn<QByteArray>("expected");

        const QByteArray e = "\xc3\xa9";             // é, 2 bytes
        const QByteArray bei = "\xe5\x8c\x97";       // 北, 3 bytes
        const QByteArray smile = "\xf0\x9f\x98\x80"; // 😀, 4 bytes
        QTest::newRow("short ascii") << QByteArray("hello") << 33u << QByteArray("hello");
        QTest::newRow("long ascii") << QByteArray(40, 'a') << 33u << QByteArray(32, 'a');
        QTest::newRow("exactly 32") << QByteArray(32, 'a') << 33u << QByteArray(32, 'a');
        QTest::newRow("2-byte fits") << QByteArray(30, 'a') + e << 33u << QByteArray(30, 'a') + e;
        // 31 + 2 = 33 bytes is one too many, so the whole character goes and 31 bytes stay.
        QTest::newRow("2-byte split") << QByteArray(31, 'a') + e << 33u << QByteArray(31, 'a');
        // Eleven characters take 33 bytes; ten, with 30 bytes, are the most that fit.
        QTest::newRow("3-byte split") << bei.repeated(11) << 33u << bei.repeated(10);
        QTest::newRow("4-byte split") << bei.repeated(10) + smile << 33u << bei.repeated(10);
        QTest::newRow("4-byte fits") << QByteArray(28, 'a') + smile << 33u << QByteArray(28, 'a') + smile;
        QTest::newRow("empty") << QByteArray("") << 33u << QByteArray("");
        // The cut is made at the first invalid byte, and the valid text after it is dropped as
        // well.
        QTest::newRow("invalid byte") << QByteArray("ab\xff"
                                                    "cd")
                                      << 33u << QByteArray("ab");
        QTest::newRow("stray continuation") << QByteArray("ab\x80"
                                                          "cd")
                                            << 33u << QByteArray("ab");
        // The lead byte 0xe5 announces three bytes, but just two are there.
        QTest::newRow("truncated sequence") << QByteArray("ab\xe5\x8c") << 33u << QByteArray("ab");
        QTest::newRow("truncated before ascii") << QByteArray("ab\xe5\x8c"
                                                              "cd")
                                                << 33u << QByteArray("ab");
        // Two bytes for "/", which fits in one. It stands at the start, so nothing is left.
        QTest::newRow("overlong") << QByteArray("\xc0\xaf"
                                                "x")
                                  << 33u << QByteArray("");
        // Encodes U+D800, which UTF-8 does not allow.
        QTest::newRow("surrogate") << QByteArray("a\xed\xa0\x80") << 33u << QByteArray("a");
        QTest::newRow("beyond U+10FFFF") << QByteArray("a\xf4\x90\x80\x80") << 33u << QByteArray("a");
        // Neither 0 nor 1 leaves room for a text byte beside the terminating zero.
        QTest::newRow("limit 0") << QByteArray("abc") << 0u << QByteArray("");
        QTest::newRow("limit 1") << QByteArray("abc") << 1u << QByteArray("");
        QTest::newRow("limit 2 with 2-byte") << e << 2u << QByteArray("");
        QTest::newRow("limit 3 with 2-byte") << e << 3u << e;
    }

    void cut()
    {
        QFETCH(QByteArray, text);
        QFETCH(uint, maxBytes);
        QFETCH(QByteArray, expected);
        // Like the caller: a zeroed buffer larger than the text.
        std::vector<char> buffer(300, 0);
        // Copies no terminator; the zeroed rest of the buffer provides it.
        std::copy(text.begin(), text.end(), buffer.begin());
        // A value no row expects, so a function that leaves it unwritten fails the check.
        char last = 'Z';
        const int kept = FnUTF8EffectiveCheck(maxBytes, buffer.data(), &last, 1);
        // Reads up to the first zero, so this also checks where the text was ended.
        QCOMPARE(QByteArray(buffer.data()), expected);
        QCOMPARE(kept, expected.size());
        // The last byte kept, not the last character: 0xa9 when the text ends in é, and zero when
        // nothing is left.
        QCOMPARE(last, expected.isEmpty() ? '\0' : expected.back());
        // Invalid bytes would decode to U+FFFD and not come back the same.
        QVERIFY(QString::fromUtf8(buffer.data()).toUtf8() == expected); // valid UTF-8 left
    }

    // Without a text the result is 0 and the last byte is still set to zero; the pointer for that
    // byte may itself be null.
    void nullArguments()
    {
        char last = 'Z';
        QCOMPARE(FnUTF8EffectiveCheck(33, nullptr, &last, 1), 0);
        QCOMPARE(last, '\0');
        QCOMPARE(FnUTF8EffectiveCheck(33, nullptr, nullptr, 1), 0);
        char text[] = "abc";
        // The limit of 33 is far above this four-byte array, so the scan has to end at the zero.
        QCOMPARE(FnUTF8EffectiveCheck(33, text, nullptr, 1), 3);
        QCOMPARE(QByteArray(text), QByteArray("abc"));
    }
};

QTEST_GUILESS_MAIN(TestUtf8Check)
#include "tst_utf8check.moc"
