// The controller's QML interface is complete and nothing more: the
// meta-object of the plug-in, loaded the way the host loads it, is compared
// member by member with interface.txt; the READ and WRITE names, which the
// meta-object does not keep, are compared with the Q_PROPERTY declarations the
// plug-in was built from. A failure lists every missing, unexpected or
// different member at once.
#include <QFile>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>
#include <map>

#include "PluginHost.h"
#include "SettingConnections.h"

namespace {

// Both sides of each comparison are plain text. The lists hold the words of interface.txt joined
// by single spaces, and the tests below build the same form from the meta-object, so a member
// matches only when its whole string is equal.
struct Expected
{
    QStringList properties; // "type name READ WRITE NOTIFY"
    QStringList signalList; // "name(types)"
    QStringList slotList;   // "name(types)"
    QStringList invokables; // "return name(types)"
    // Keyed by the second word of a "total" line. totals() expects exactly four entries and looks
    // them up as properties, signals, slots and invokables.
    std::map<QString, int> totals;
    QStringList errors; // lines that could not be read
};

// Nothing is thrown or asserted here: whatever cannot be read goes into `errors`, and init() fails
// on the first entry there. An unopened file therefore shows up as one error and not as an
// interface with no members.
Expected readExpected(const QString& path)
{
    Expected e;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        e.errors << QStringLiteral("cannot open %1").arg(path);
        return e;
    }
    QTextStream in(&file);
    int number = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Counted before blank and comment lines are skipped, so the number in an error message is
        // the real line of the file.
        ++number;
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        const QString kind = f.value(0);
        // The word count is part of the match. A property line has its kind and five more words,
        // with "-" for an accessor it does not have, so "property int a getA - aChanged" is stored
        // as "int a getA - aChanged". A line with a word too few falls through to the error
        // branch.
        if (kind == QLatin1String("property") && f.size() == 6) {
            e.properties << QStringList(f.mid(1)).join(' ');
        } else if (kind == QLatin1String("signal") && f.size() == 2) {
            e.signalList << f.at(1);
        } else if (kind == QLatin1String("slot") && f.size() == 2) {
            e.slotList << f.at(1);
        } else if (kind == QLatin1String("invokable") && f.size() == 3) {
            // The return type has to be a single word: "invokable QString name()" has three words,
            // while a type written with a space would make four and end up in `errors`.
            e.invokables << f.at(1) + ' ' + f.at(2);
        } else if (kind == QLatin1String("total") && f.size() == 3) {
            // Text that is not a number becomes 0, and a total stated twice keeps its last value.
            // Either way the error surfaces as a difference in totals(), not here.
            e.totals[f.at(1)] = f.at(2).toInt();
        } else {
            e.errors << QStringLiteral("interface.txt:%1: %2").arg(number).arg(line);
        }
    }
    return e;
}

// READ, WRITE and NOTIFY names of every Q_PROPERTY in the header, by name.
std::map<QString, QString> declaredAccessors(const QString& headerPath, QStringList* errors)
{
    // Maps a property name to "READ WRITE NOTIFY", always three words, which lets properties()
    // split the value and index it without further checks.
    std::map<QString, QString> out;
    QFile file(headerPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *errors << QStringLiteral("cannot open %1").arg(headerPath);
        return out;
    }
    QString text = QString::fromUtf8(file.readAll());
    // Line comments go first, so that a commented-out Q_PROPERTY is not taken for a real one and
    // the words of a trailing comment do not mix with the declaration. The newline itself stays
    // and still separates words.
    text.remove(QRegularExpression(QStringLiteral("//[^\n]*")));
    // The captured text runs to the first closing parenthesis and may span several lines, so a
    // declaration must not contain parentheses of its own.
    const QRegularExpression declaration(QStringLiteral("Q_PROPERTY\\s*\\(([^)]*)\\)"));
    for (auto it = declaration.globalMatch(text); it.hasNext();) {
        const QStringList words =
            it.next().captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // <type> <name> then keyword/value pairs; a pointer type may be
        // written "QObject* name" or "QObject *name".
        int at = 0;
        QString type = words.value(at++);
        QString name = words.value(at++);
        // With "QObject *name" the star sticks to the second word. It has to come off, because
        // properties() looks the entry up under the bare name that the meta-object reports.
        if (name.startsWith('*')) {
            type += '*';
            name.remove(0, 1);
        }
        QString read = QStringLiteral("-"), write = QStringLiteral("-"), notify = QStringLiteral("-");
        // Walks in steps of two, so each keyword needs a value behind it. For "int a READ getA
        // NOTIFY aChanged" the loop visits words 2 and 4 and yields "getA - aChanged". A single
        // keyword left at the end has no partner and is not looked at.
        for (; at + 1 < words.size(); at += 2) {
            if (words.at(at) == QLatin1String("READ")) {
                read = words.at(at + 1);
            } else if (words.at(at) == QLatin1String("WRITE")) {
                write = words.at(at + 1);
            } else if (words.at(at) == QLatin1String("NOTIFY")) {
                notify = words.at(at + 1);
            }
        }
        out[name] = QStringList({read, write, notify}).join(' ');
    }
    return out;
}

// Differences between two lists, each member named once.
QStringList compare(const QString& what, const QStringList& expected, const QStringList& actual)
{
    // Membership is tested by whole string, so the order of the lines in interface.txt does not
    // matter. Overloads stay apart because their signatures differ.
    QStringList report;
    for (const QString& e : expected) {
        if (!actual.contains(e)) {
            report << QStringLiteral("missing %1: %2").arg(what, e);
        }
    }
    for (const QString& a : actual) {
        if (!expected.contains(a)) {
            report << QStringLiteral("unexpected %1: %2").arg(what, a);
        }
    }
    for (const QString& e : expected) {
        // The filter looks for the member in the lines written so far. A member listed twice is
        // thus reported at its first copy and skipped at the second, and one already reported as
        // missing is not reported again as repeated.
        if (expected.count(e) > 1 && report.filter(e).isEmpty()) {
            report << QStringLiteral("listed more than once in interface.txt, %1: %2").arg(what, e);
        }
    }
    return report;
}

// Accepts the `const char*` names of QMetaProperty as well as the QByteArray signatures of
// QMetaMethod, since the first converts to QByteArray implicitly.
QString text(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

} // namespace

// Each test function checks one aspect against the list and works from `m_ctrl` and `m_expected`,
// which init() sets up before every function.
class InterfaceTest : public QObject
{
    Q_OBJECT

private slots:
    // The order matters: the configuration directory and the reset simulation must be in place
    // before create(), because the controller starts up against them. If a check in here fails,
    // QtTest does not run the test function, so the tests can use `m_ctrl` without testing it for
    // null.
    void init()
    {
        QVERIFY(m_dir.isValid());
        CHmiBackUp::setConfigDirectory(m_dir.path());
        simsvc::reset();
        QVERIFY(m_plugin.load());
        m_ctrl = m_plugin.create();
        QVERIFY(m_ctrl);
        testhost::settle();
        m_expected = readExpected(QStringLiteral(SETTINGS_INTERFACE_LIST));
        QVERIFY2(m_expected.errors.isEmpty(), qPrintable(m_expected.errors.join('\n')));
    }

    // Every property with its type, readability, writability and NOTIFY
    // signal as the meta-object has them, and its READ and WRITE names as
    // declared.
    void properties()
    {
        const QMetaObject* meta = m_ctrl->metaObject();
        QStringList actual;
        QStringList report;
        QStringList errors;
        const std::map<QString, QString> declared =
            declaredAccessors(QStringLiteral(SETTINGS_CONTROLLER_HEADER), &errors);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));

        std::map<QString, QString> expectedByName;
        for (const QString& e : m_expected.properties) {
            const QStringList f = e.split(' ');
            // Index 1 exists because readExpected() stores only property lines with five words.
            // Two lines with the same name share one map entry, which the size check at the end of
            // this function uses to find duplicates.
            expectedByName[f.at(1)] = e;
        }
        // Starting at the offset leaves out inherited properties such as QObject's objectName.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            const QString name = text(p.name());
            const auto it = declared.find(name);
            // The placeholder keeps the three-word form, so the indexing below works. It also
            // forces a report, as "?" can never equal the NOTIFY name or "-" of the meta-object.
            const QString accessors = it != declared.end() ? it->second : QStringLiteral("? ? ?");
            const QStringList a = accessors.split(' ');
            const QString notify = p.hasNotifySignal() ? text(p.notifySignal().name()) : QStringLiteral("-");
            // Same five words in the same order as in interface.txt. Type and NOTIFY come from the
            // meta-object, READ and WRITE from the header.
            actual << QStringList({text(p.typeName()), name, a.at(0), a.at(1), notify}).join(' ');
            // The meta-object must agree with the declaration it came from.
            if ((a.at(0) != QLatin1String("-")) != p.isReadable() ||
                (a.at(1) != QLatin1String("-")) != p.isWritable() || a.at(2) != notify) {
                report << QStringLiteral(
                              "property %1: declared %2, meta-object readable %3 writable %4 notify %5")
                              .arg(name, accessors)
                              .arg(p.isReadable())
                              .arg(p.isWritable())
                              .arg(notify);
            }
        }
        // A property present on both sides but different is reported once, as such.
        QStringList actualNames;
        for (const QString& a : actual) {
            const QString name = a.section(' ', 1, 1);
            actualNames << name;
            if (m_expected.properties.contains(a)) {
                continue;
            }
            const auto e = expectedByName.find(name);
            if (e != expectedByName.end()) {
                report << QStringLiteral("different property %1: expected \"%2\", found \"%3\"")
                              .arg(name, e->second, a);
            } else {
                report << QStringLiteral("unexpected property: %1").arg(a);
            }
        }
        // Looks for the name alone. A property that exists with another type or accessor was
        // already reported as different above and must not count as missing too.
        for (const QString& e : m_expected.properties) {
            if (!actualNames.contains(e.section(' ', 1, 1))) {
                report << QStringLiteral("missing property: %1").arg(e);
            }
        }
        if (int(expectedByName.size()) != m_expected.properties.size()) {
            report << QStringLiteral("a property is listed more than once in interface.txt");
        }
        failOnReport(report);
    }

    // Signals, public slots and public invokable methods, counted from the
    // controller's own method offset (the host base's members are not ours).
    void methods()
    {
        const QMetaObject* meta = m_ctrl->metaObject();
        QStringList signalList, slotList, invokables, report;
        // moc registers a method with default arguments once for each way it can be called, so
        // every such form has its own signature here and needs its own line in the list.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            const QString signature = text(m.methodSignature());
            switch (m.methodType()) {
            case QMetaMethod::Signal:
                signalList << signature;
                break;
            case QMetaMethod::Slot:
                // Private and protected slots are in the meta-object as well, but are passed over
                // silently. A non-public invokable, in contrast, is an error.
                if (m.access() == QMetaMethod::Public) {
                    slotList << signature;
                }
                break;
            case QMetaMethod::Method:
                if (m.access() == QMetaMethod::Public) {
                    invokables << text(m.typeName()) + ' ' + signature;
                } else {
                    report << QStringLiteral("invokable method that is not public: %1").arg(signature);
                }
                break;
            case QMetaMethod::Constructor:
                report << QStringLiteral("unexpected invokable constructor: %1").arg(signature);
                break;
            }
        }
        report << compare(QStringLiteral("signal"), m_expected.signalList, signalList);
        report << compare(QStringLiteral("public slot"), m_expected.slotList, slotList);
        report << compare(QStringLiteral("invokable"), m_expected.invokables, invokables);
        // Has to stay the last statement: a QVERIFY2 that fails inside the helper returns from the
        // helper, not from this function.
        failOnReport(report);
    }

    // The totals of the interface, from the meta-object, and the list agrees.
    void totals()
    {
        const QMetaObject* meta = m_ctrl->metaObject();
        int signalCount = 0, slotCount = 0, invokableCount = 0;
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            if (m.methodType() == QMetaMethod::Signal) {
                ++signalCount;
            } else if (m.access() == QMetaMethod::Public && m.methodType() == QMetaMethod::Slot) {
                ++slotCount;
            } else if (m.access() == QMetaMethod::Public && m.methodType() == QMetaMethod::Method) {
                ++invokableCount;
            }
        }
        const int propertyCount = meta->propertyCount() - meta->propertyOffset();
        const std::map<QString, int>& totals = m_expected.totals;
        // Checked first because `at()` throws for a key that is not there, for example when a
        // "total" line was left out.
        QCOMPARE(int(totals.size()), 4);
        // The list itself holds the totals it states.
        QCOMPARE(int(m_expected.properties.size()), totals.at(QStringLiteral("properties")));
        QCOMPARE(int(m_expected.signalList.size()), totals.at(QStringLiteral("signals")));
        QCOMPARE(int(m_expected.slotList.size()), totals.at(QStringLiteral("slots")));
        QCOMPARE(int(m_expected.invokables.size()), totals.at(QStringLiteral("invokables")));

        // Putting the four counts into one string lets a single QCOMPARE show them all, where four
        // separate ones would stop at the first difference.
        const QString found = QStringLiteral("%1 properties, %2 signals, %3 public slots, %4 invokables")
                                  .arg(propertyCount)
                                  .arg(signalCount)
                                  .arg(slotCount)
                                  .arg(invokableCount);
        const QString wanted = QStringLiteral("%1 properties, %2 signals, %3 public slots, %4 invokables")
                                   .arg(totals.at(QStringLiteral("properties")))
                                   .arg(totals.at(QStringLiteral("signals")))
                                   .arg(totals.at(QStringLiteral("slots")))
                                   .arg(totals.at(QStringLiteral("invokables")));
        QCOMPARE(found, wanted);
    }

    // After start-up every row of the connection table is connected: no
    // signal or slot that a row names is missing.
    void connectionsAllMade()
    {
        QStringList failed;
        for (const QString& line : m_log.errors()) {
            if (line.startsWith(QLatin1String("CSettingCtrl::CSettingCtrl(), connection "))) {
                // Field 2 between spaces is the row number: "CSettingCtrl::CSettingCtrl(),
                // connection 17 = 0" gives "17". The log only names the rows; the verdict comes
                // from failedConnections().
                failed << line.section(' ', 2, 2);
            }
        }
        QVERIFY2(settingconnections::failedConnections() == 0,
                 qPrintable(QStringLiteral("%1 of %2 rows not connected: %3")
                                .arg(settingconnections::failedConnections())
                                .arg(settingconnections::kConnectionCount)
                                .arg(failed.join(QStringLiteral(", ")))));
    }

private:
    // Every line is written out before the failure, so no message is cut.
    static void failOnReport(const QStringList& report)
    {
        for (const QString& line : report) {
            // The text is passed through "%s" so that a percent sign in it is not read as a
            // format.
            qWarning("%s", qPrintable(line));
        }
        QVERIFY2(report.isEmpty(),
                 qPrintable(QStringLiteral("%1 differences, listed above").arg(report.size())));
    }

    // Members are destroyed in reverse order, so the plug-in object goes before the log capture
    // and the temporary directory.
    QTemporaryDir m_dir;
    testhost::LogCapture m_log;
    testhost::Plugin m_plugin;
    QObject* m_ctrl = nullptr;
    Expected m_expected;
};

QTEST_GUILESS_MAIN(InterfaceTest)
#include "tst_interface.moc"
