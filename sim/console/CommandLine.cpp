/*
 * Turns the command line into an Options value, or into an exit code when the program should not
 * go on. A single table of rows drives it all: parse() registers the rows with Qt's parser, works
 * out the mode from --headless and --attach, then checks each given option against that mode and
 * stores it through the row's member pointer. usage() lays out the same rows as help text, and
 * every error is printed together with that text.
 */
#include "console/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QVector>
#include <cstdio>

namespace cli {

namespace {

// Where an option applies.
enum : unsigned
{
    // One bit for each Mode, so a row can combine the modes it applies to and parse() can test
    // them with a single mask.
    kWindow = 1u << int(Mode::Window),
    kConsole = 1u << int(Mode::Console),
    kAttachWindow = 1u << int(Mode::AttachWindow),
    kAttachConsole = 1u << int(Mode::AttachConsole),
    kEverywhere = kWindow | kConsole | kAttachWindow | kAttachConsole,
};

// At most one of the three member pointers is set, and it says where parse() stores the result.
// With none set the option is accepted but leaves no trace in Options, as for help, platform and
// style. The last name is the key for lookups and error messages, so the order of names matters.
struct Spec
{
    QStringList names; // the long name last
    QString valueName; // empty: a switch
    QString help;      // empty: not shown (Qt's own window options)
    unsigned modes = 0;
    bool Options::*flag = nullptr;
    QString Options::*text = nullptr;
    QStringList Options::*list = nullptr;
};

// Leaves valueName empty, which is what makes both Qt's parser and parse() treat the option as a
// switch.
Spec flag(QStringList names, bool Options::*member, unsigned modes, const char* help)
{
    Spec s;
    s.names = std::move(names);
    s.flag = member;
    s.modes = modes;
    s.help = QString::fromUtf8(help);
    return s;
}

Spec value(QStringList names, const char* valueName, QString Options::*member, unsigned modes,
           const char* help)
{
    Spec s;
    s.names = std::move(names);
    s.valueName = QString::fromLatin1(valueName);
    s.text = member;
    s.modes = modes;
    s.help = QString::fromUtf8(help);
    return s;
}

// Passes a null text member to value(), so that only the list member is set and parse() keeps
// every occurrence instead of the last one.
Spec list(QStringList names, const char* valueName, QStringList Options::*member, unsigned modes,
          const char* help)
{
    Spec s = value(std::move(names), valueName, nullptr, modes, help);
    s.list = member;
    return s;
}

// Every option of settings-sim, in the order the usage shows them. A new
// option is one row here and one member of Options.
const QVector<Spec>& specs()
{
    // Built on the first call and shared afterwards, so the parser and the usage text work from
    // the same rows.
    static const QVector<Spec> table = {
        flag({QStringLiteral("h"), QStringLiteral("help")}, nullptr, kEverywhere, "this text"),
        flag({QStringLiteral("headless")}, &Options::headless, kEverywhere,
             "the scriptable console: JSON commands on standard input, one answer line each on standard "
             "output (docs/console.md)"),
        value({QStringLiteral("conf-dir")}, "DIR", &Options::confDir, kWindow | kConsole,
              "configuration directory of the host (created when missing; default: "
              "$XDG_CONFIG_HOME/settingCtrl, that is ~/.config/settingCtrl)"),
        flag({QStringLiteral("fresh")}, &Options::fresh, kWindow,
             "a fresh car: a new empty temporary configuration directory, removed at the end"),
        value({QStringLiteral("plugin")}, "PATH", &Options::plugin, kWindow | kConsole,
              "load this plug-in instead of ../lib/libsettingCtrl.so next to the program"),
        flag({QStringLiteral("auto")}, &Options::autoMode, kConsole,
             "every service in automatic mode (off by default in the console)"),
        flag({QStringLiteral("strict")}, &Options::strict, kConsole | kAttachConsole,
             "a script is a test: the first answer that is an error (a failed expect or wait, a wrong "
             "command) ends the console with exit code 1"),
        flag({QStringLiteral("describe")}, &Options::describe, kWindow | kConsole,
             "print the full interface description (properties, signals, methods, the services' events, "
             "functions and records) as JSON and exit; the plug-in runs against a temporary configuration "
             "directory unless --conf-dir is given"),
        value({QStringLiteral("record")}, "FILE", &Options::record, kWindow | kConsole,
              "write the session to FILE as a console script that replays it with --headless --strict: "
              "each operation (in the window each action of the vehicle panel and of our screens), then "
              "waits and expects for the signals, calls and stored values it produced"),
        flag({QStringLiteral("manual")}, &Options::manual, kWindow,
             "the services answer only what the vehicle panel sends (automatic by default in the window)"),
        list({QStringLiteral("late")}, "PROCESS", &Options::late, kWindow,
             "the process (app-sound, app-common) starts late: the vehicle panel starts it; repeatable"),
        value({QStringLiteral("page")}, "NAME", &Options::page, kWindow,
              "the screen of ours shown first (sound, display, vehicle, ...)"),
        value({QStringLiteral("screens")}, "QML", &Options::screens, kWindow,
              "your own screens instead of ours: a QML file, or a directory with a Main.qml; they see "
              "settingCtrl as the HMI host publishes it"),
        value({QStringLiteral("screenshot")}, "FILE", &Options::screenshot, kWindow | kAttachWindow,
              "save the window as a PNG once it is shown, then quit"),
        value({QStringLiteral("attach")}, "PATH", &Options::attach, kAttachWindow | kAttachConsole,
              "drive the simulated services of another process through its control socket "
              "(SETTINGS_SIM_CONTROL=PATH there; docs/services.md): with --headless the console, else "
              "the vehicle panel and the event view"),
        // Qt's own window options, passed on to the application object.
        value({QStringLiteral("platform")}, "NAME", nullptr, kWindow | kAttachWindow, ""),
        value({QStringLiteral("style")}, "NAME", nullptr, kWindow | kAttachWindow, ""),
    };
    return table;
}

QString modeName(Mode mode)
{
    switch (mode) {
    case Mode::Window:
        return QStringLiteral("the window");
    case Mode::Console:
        return QStringLiteral("--headless");
    case Mode::AttachWindow:
        return QStringLiteral("--attach");
    case Mode::AttachConsole:
        return QStringLiteral("--attach with --headless");
    }
    return QString();
}

// The bracketed note after an option's help, empty when the option applies everywhere. The two
// attach modes are merged into "attach" when both are set: kConsole | kAttachConsole gives "
// [console, attached console]", while kAttachWindow | kAttachConsole gives " [attach]".
QString whereText(unsigned modes)
{
    if (modes == kEverywhere)
        return QString();
    QStringList where;
    if (modes & kWindow)
        where << QStringLiteral("window");
    if (modes & kConsole)
        where << QStringLiteral("console");
    if ((modes & kAttachWindow) && (modes & kAttachConsole))
        where << QStringLiteral("attach");
    else if (modes & kAttachWindow)
        where << QStringLiteral("attached window");
    else if (modes & kAttachConsole)
        where << QStringLiteral("attached console");
    return QStringLiteral(" [%1]").arg(where.join(QStringLiteral(", ")));
}

// Returns the exit code for a wrong command line, so that parse() can report and leave in one
// statement. The usage goes to standard error here, but to standard output when asked for with
// --help.
int fail(const QString& error)
{
    std::fprintf(stderr, "settings-sim: %s\n%s", error.toLocal8Bit().constData(),
                 usage().toLocal8Bit().constData());
    return 2;
}

} // namespace

QString usage()
{
    QString text =
        QStringLiteral("usage: settings-sim [OPTION]...                  the settings screens in a window\n"
                       "       settings-sim --screens QML [OPTION]...    your own screens in the window\n"
                       "       settings-sim --headless [OPTION]...       the scriptable console\n"
                       "       settings-sim --attach PATH [--headless]   the services of another process\n"

                       "Options take their value as --name VALUE or --name=VALUE. The window runs the\n"
                       "services in automatic mode, the console leaves them to the script.\n"
                       "Options (where one applies, in brackets):\n");
    for (const Spec& s : specs()) {
        if (s.help.isEmpty())
            continue;
        QString head = QStringLiteral("  ");
        // One-letter names get one dash and longer ones two, with a comma after all but the last:
        // "  -h, --help".
        for (const QString& n : s.names)
            head += (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n +
                    (n == s.names.constLast() ? QString() : QStringLiteral(", "));
        if (!s.valueName.isEmpty())
            head += QLatin1Char(' ') + s.valueName;
        // The help wrapped at 79 columns, from column 22.
        const QString indent(22, QLatin1Char(' '));
        // A head of up to 20 characters is padded to 22, which leaves at least two blanks before
        // the help. A longer one stands on its own line and the help starts below it.
        QString line = head.size() < 21 ? head.leftJustified(22) : head + QLatin1Char('\n') + indent;
        // Characters since the last line feed; without one, lastIndexOf() gives -1 and the result
        // is the whole length. Either way the help starts at column 22.
        int column = line.size() - line.lastIndexOf(QLatin1Char('\n')) - 1;
        // The mode note is joined to the help before splitting, so it wraps like the rest of the
        // text.
        const QStringList words = (s.help + whereText(s.modes)).split(QLatin1Char(' '));
        bool first = true;
        for (const QString& w : words) {
            // The 1 is the blank before the word: at column 70 a word of 8 letters ends at 79 and
            // stays, one of 9 moves down. The first word of a line is never moved, so a word too
            // long for any line cannot cause an endless run of empty ones.
            if (!first && column + 1 + w.size() > 79) {
                line += QLatin1Char('\n') + indent;
                column = indent.size();
                first = true;
            }
            if (!first) {
                line += QLatin1Char(' ');
                ++column;
            }
            line += w;
            column += w.size();
            first = false;
        }
        text += line + QLatin1Char('\n');
    }
    return text;
}

// Returns -1 when the program should go on with *out filled in, else the exit code: 0 after
// --help, 2 after an error. *out is written only at the very end, so an error leaves the caller's
// value untouched.
int parse(int argc, char** argv, Options* out)
{
    QCommandLineParser parser;
    // -platform and -style are Qt's, with one dash; -h stays short for help.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const Spec& s : specs()) {
        QCommandLineOption option(s.names, s.help, s.valueName);
        parser.addOption(option);
    }
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Qt takes the first argument as the program name and expects it to be there, so an empty argv
    // gets one.
    if (arguments.isEmpty())
        arguments << QStringLiteral("settings-sim");
    // parse() reports an error by its result, where process() would end the program itself; this
    // keeps the message and exit code in fail(). An unknown option is refused here, even next to
    // --help.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    // Answered before the checks below, so --help works together with an option that does not fit
    // the mode.
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(usage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst()));

    Options options;
    // The mode must be known before the rows are checked, so --headless is read ahead of the loop
    // that stores the other options.
    options.headless = parser.isSet(QStringLiteral("headless"));
    bool attach = false;
    // Only the presence of --attach counts here; an empty value still selects an attach mode and
    // is refused further down.
    for (const Spec& s : specs())
        attach =
            attach || (s.names.constLast() == QLatin1String("attach") && parser.isSet(s.names.constLast()));
    if (attach)
        options.mode = options.headless ? Mode::AttachConsole : Mode::AttachWindow;
    else
        options.mode = options.headless ? Mode::Console : Mode::Window;
    const unsigned bit = 1u << int(options.mode);

    // Options are checked in table order, not in the order typed, so with several mistakes the
    // first row in the table is the one reported.
    for (const Spec& s : specs()) {
        const QString name = s.names.constLast();
        if (!parser.isSet(name))
            continue;
        // For example, --fresh with --headless stops here, because its row allows only the window.
        if (!(s.modes & bit))
            return fail(QStringLiteral("option --%1 does not apply to %2").arg(name, modeName(options.mode)));
        if (s.flag)
            options.*s.flag = true;
        // A switch is done at this point; the value checks below would find nothing to look at.
        if (s.valueName.isEmpty())
            continue;
        const QStringList values = parser.values(name);
        // Every occurrence is checked, even those a later one overrides: --page= followed by
        // --page sound is still an error. Empty text in Options can therefore be read as "not
        // given", as the check on screens and page does.
        for (const QString& v : values) {
            if (v.isEmpty())
                return fail(QStringLiteral("option --%1 needs a value").arg(name));
        }
        // A text option given twice keeps its last value: --page sound --page display shows
        // display. A list option keeps them all, in the order given.
        if (s.text)
            options.*s.text = values.constLast();
        if (s.list)
            options.*s.list = values;
    }
    // Both options apply to the window, so the mode check lets the pair through and it has to be
    // refused separately.
    if (!options.screens.isEmpty() && !options.page.isEmpty())
        return fail(
            QStringLiteral("option --page chooses one of our screens; it does not apply with --screens"));
    *out = options;
    return -1;
}

} // namespace cli
