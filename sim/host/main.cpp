// settings-host: the smallest HMI host of the plug-in, as the tests build
// them. It loads libsettingCtrl.so with dlopen, calls CreateAppControl on a
// QML engine's root context, prints every signal of the published
// controller, and reads property names from standard input:
//
//   NAME          prints "NAME = value"
//   NAME=VALUE    writes the property, then prints it
//
// End of input ends it. With SETTINGS_SIM_CONTROL set, its simulated
// services can be driven from another process (settings-sim --attach).
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSocketNotifier>
#include <QVariant>
#include <cstdio>
#include <unistd.h>

#include "console/PluginLoader.h"
#include "console/StartupChecks.h"
#include "hmi/HmiBackUp.h"

namespace {

const char* const kUsage = "usage: settings-host [--plugin PATH] [--conf-dir DIR] [--help]\n"
                           "  reads NAME or NAME=VALUE lines: prints or writes a controller property\n";

void say(const QString& text)
{
    // Flushed after each line because stdout is fully buffered when it is a pipe, and a program
    // reading the answers would otherwise wait for them.
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Prints the name of every signal the controller emits, on whichever thread.
class SignalPrinter : public QObject
{
    Q_OBJECT

public:
    explicit SignalPrinter(QObject* controller) : m_controller(controller)
    {
        const QMetaObject* meta = controller->metaObject();
        // One slot without parameters serves every connected signal, whatever its arguments.
        // Connecting by index needs the absolute index of the slot in this class's meta-object.
        const int slot = metaObject()->indexOfSlot("fired()");
        // Starts past QObject's own methods, so destroyed() and objectNameChanged() are not
        // printed.
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                QMetaObject::connect(controller, i, this, slot, Qt::DirectConnection);
        }
    }

public slots:
    void fired()
    {
        const int index = senderSignalIndex();
        say(QStringLiteral("signal ") +
            QString::fromLatin1(m_controller->metaObject()->method(index).name()));
    }

private:
    // Not owned; its meta-object is read whenever a signal fires.
    QObject* m_controller;
};

void property(QObject* controller, const QByteArray& line)
{
    // Only the first '=' separates, so a value may contain more of them: "a=b=c" writes "b=c" to
    // a.
    const int eq = line.indexOf('=');
    const QByteArray name = (eq < 0 ? line : line.left(eq)).trimmed();
    const int index = controller->metaObject()->indexOfProperty(name.constData());
    // One comparison refuses two cases: an unknown name, for which the index is -1, and QObject's
    // own properties such as objectName, which come first in the numbering.
    if (index < QObject::staticMetaObject.propertyCount()) {
        say(QStringLiteral("no property %1").arg(QString::fromUtf8(name.left(80))));
        return;
    }
    const QMetaProperty p = controller->metaObject()->property(index);
    // The value is handed over as a string and QMetaProperty converts it to the property's type;
    // the write fails if that is impossible or the property is read-only. "NAME=" writes an empty
    // string, whereas "NAME" writes nothing.
    if (eq >= 0 && !p.write(controller, QString::fromUtf8(line.mid(eq + 1).trimmed())))
        say(QStringLiteral("cannot write %1").arg(QString::fromLatin1(p.name())));
    // Read back from the controller, also after a failed write, so the line shows what the
    // property holds and not what was asked for.
    say(QStringLiteral("%1 = %2").arg(QString::fromLatin1(p.name()), p.read(controller).toString()));
}

} // namespace

int main(int argc, char** argv)
{
    QString plugin, confDir;
    {
        // Qt's parser: --opt VALUE and --opt=VALUE alike; the usage is ours.
        QStringList args;
        for (int i = 0; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        // parse() is used and not process(), which would print its own message and exit on an
        // error. The application object is created only after the options are accepted.
        QCommandLineParser parser;
        const QCommandLineOption pluginOption(QStringLiteral("plugin"), QString(), QStringLiteral("PATH"));
        const QCommandLineOption confOption(QStringLiteral("conf-dir"), QString(), QStringLiteral("DIR"));
        const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
        parser.addOptions({pluginOption, confOption, helpOption});
        if (!parser.parse(args) || !parser.positionalArguments().isEmpty()) {
            // An empty error text means that the parser accepted the options, so a positional
            // argument is the only reason left for being here.
            const QString what =
                parser.errorText().isEmpty()
                    ? QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().value(0))
                    : parser.errorText();
            std::fprintf(stderr, "settings-host: %s\n%s", what.toLocal8Bit().constData(), kUsage);
            return 2;
        }
        // Comes after the syntax check but before the check for empty values: --help with an
        // unknown option returns 2, while --help with --plugin= prints the usage and returns 0.
        if (parser.isSet(helpOption)) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        plugin = parser.value(pluginOption);
        confDir = parser.value(confOption);
        // "--conf-dir=" counts as set with an empty value. Further down an empty string means that
        // the option was not given, so the two have to be told apart here.
        if ((parser.isSet(pluginOption) && plugin.isEmpty()) ||
            (parser.isSet(confOption) && confDir.isEmpty())) {
            std::fprintf(stderr, "settings-host: an option's value is empty\n%s", kUsage);
            return 2;
        }
    }
    if (!confDir.isEmpty()) {
        QString absolute, error;
        if (!console::prepareConfDir(confDir, &absolute, &error)) {
            std::fprintf(stderr, "settings-host: %s\n", error.toLocal8Bit().constData());
            return 2;
        }
        // Set before the plug-in is loaded and creates its controller. Up to this point failures
        // return 2; those of the plug-in below return 1.
        CHmiBackUp::setConfigDirectory(absolute);
    }
    QCoreApplication app(argc, argv);
    QQmlEngine engine;
    console::PluginLoader loader;
    QString error;
    if (!loader.load(plugin, &error)) {
        std::fprintf(stderr, "settings-host: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    // Static, so that the lambda can set it without a capture. The -1 is what gets printed if the
    // callback has not run by then.
    static int ready = -1;
    loader.create()(
        engine.rootContext(), QStringLiteral("settingCtrl"), [](void*, int value) { ready = value; },
        nullptr);
    // Looked up under the same name that was passed to create(). The result is null both when the
    // property is missing and when it holds no QObject, so one test covers both.
    QObject* controller =
        engine.rootContext()->contextProperty(QStringLiteral("settingCtrl")).value<QObject*>();
    if (!controller) {
        std::fprintf(stderr, "settings-host: the plug-in published no settingCtrl\n");
        return 1;
    }
    say(QStringLiteral("settings-host: settingCtrl published, ready %1").arg(ready));
    // Declared after the loader, the engine and the application, so it is destroyed before them
    // and its connections end first.
    SignalPrinter printer(controller);

    // Carries an unfinished line from one read to the next: "vol" followed by "ume=3" and a line
    // feed is handled as the single line "volume=3".
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&]() {
        char buffer[4096];
        // One read per activation, since a second could block the event loop; if more than 4096
        // bytes are waiting, the notifier fires again.
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            // At end of input the descriptor stays readable, so the notifier would keep firing
            // until the event loop has ended.
            input.setEnabled(false);
            app.quit();
            return;
        }
        pending.append(buffer, int(n));
        int newline;
        while ((newline = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(newline).trimmed();
            pending.remove(0, newline + 1);
            if (!line.isEmpty())
                property(controller, line);
        }
        // The loop has removed the complete lines, so this limits only an unfinished one, not the
        // amount of input handled at once.
        if (pending.size() > 65536)
            pending.clear();
    });
    return app.exec();
}

#include "main.moc"
