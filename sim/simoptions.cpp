/*
 * Parses the simulator's command line into a SimOptions value with Qt's QCommandLineParser. Each
 * option is declared with its help text and default, then the arguments are parsed, and a help or
 * version request ends the call early with its text. Each value is then checked in turn, and the
 * first bad one ends the parse with its reason followed by the help. A local helper splits the
 * "axis:number" texts of the repeatable position and limit options. The fault text goes through
 * parseFault, and the fault-on prefixes are then added to the mode it returns.
 */
#include "simoptions.h"

#include "fileplaces.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace brellsim {

namespace {

// "X:1200" or "X:-1000:50000": a wire axis letter and whole numbers.
std::optional<std::pair<int, std::vector<std::int64_t>>> axisValues(const QString& text, int count)
{
    // The part count must be exactly one more than `count`, so with count 2 "X:-1000:50000"
    // passes, while with count 1 "X:12:3" (three parts) and "X" (one part) are refused; a letter
    // part longer than one character, such as "XY", is refused too.
    const QStringList parts = text.split(u':');
    if (parts.size() != count + 1 || parts[0].size() != 1)
        return std::nullopt;
    // A negative result from axisOfLetter is taken as a letter that is no axis, and the whole text
    // is refused.
    const int axis = tarnix::protocol::axisOfLetter(parts[0][0]);
    if (axis < 0)
        return std::nullopt;
    std::vector<std::int64_t> values;
    for (int i = 1; i <= count; ++i) {
        bool ok = false;
        // Any part that is not a whole number, such as "12.5" or an empty part after a trailing
        // colon, makes the text refused; values read before the bad part are thrown away with it.
        values.push_back(parts[i].toLongLong(&ok));
        if (!ok)
            return std::nullopt;
    }
    // On success the vector always holds exactly `count` values, so callers index it without
    // checking its size.
    return std::pair{axis, values};
}

} // namespace

// Cleared first so that every refusal leaves it false; only the help and version paths set it.
std::optional<SimOptions> parseOptions(
    const QStringList& arguments, const QString& defaultFolder, QString* message, bool* helpOnly)
{
    *helpOnly = false;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Plays the six-axis stepper controller on a pseudo-terminal. Prints \"DEVICE <path>\" once ready."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Register the device as serial port <n>."), QStringLiteral("n"));
    const QCommandLineOption folder(QStringLiteral("folder"),
        QStringLiteral("Folder of SerialPorts.ini and the parameter files (default: the simulator's own folder when it "
                       "holds %1, else the component's folder of the user, $XDG_CONFIG_HOME/tarnix, where a file "
                       "the user has not got yet is taken from $XDG_CONFIG_DIRS/tarnix).")
            .arg(QString::fromLatin1(tarnix::kPortableMarkerName)),
        QStringLiteral("dir"), defaultFolder);
    const QCommandLineOption timeScale(QStringLiteral("time-scale"), QStringLiteral("Run motions <f> times faster."), QStringLiteral("f"), QStringLiteral("1"));
    const QCommandLineOption pace(QStringLiteral("pace"), QStringLiteral("Pace both directions of the line at the 9600-baud character time."));
    const QCommandLineOption fault(QStringLiteral("fault"),
        QStringLiteral("silent, late:MS, split, garbage, bad-handshake, hangup-in-motion, error:N, babble or chaos:SEED."),
        QStringLiteral("mode"), QStringLiteral("none"));
    const QCommandLineOption faultOn(QStringLiteral("fault-on"),
        QStringLiteral("Fault only commands starting with one of these comma-separated prefixes, e.g. X,Y,Z,r,t,T (default: all)."),
        QStringLiteral("prefixes"));
    const QCommandLineOption speed(QStringLiteral("speed"), QStringLiteral("Initial speed number 0 to 255 (default 100)."), QStringLiteral("n"), QStringLiteral("100"));
    const QCommandLineOption position(QStringLiteral("position"), QStringLiteral("Initial position, e.g. X:1200 (axis letters X Y Z r t T; repeatable)."), QStringLiteral("axis:steps"));
    const QCommandLineOption limit(QStringLiteral("limit"), QStringLiteral("Hardware limits, e.g. X:-1000:50000 (repeatable)."), QStringLiteral("axis:low:high"));
    const QCommandLineOption log(QStringLiteral("log"), QStringLiteral("Log every command received with its time."), QStringLiteral("file"));
    const QCommandLineOption demoParameters(QStringLiteral("demo-parameters"),
        QStringLiteral("When the port has no parameter file in the folder, write the demo one (a translation stage on X, "
                       "a rotary stage on Y, a goniometer stage on Z) there, as Orvane --demo does. Needs --port."));
    parser.addOptions({port, folder, timeScale, pace, fault, faultOn, speed, position, limit, log, demoParameters});

    // Every refusal goes through this, so the caller gets the reason, a line end and the full help
    // text in one message.
    const auto fail = [&](const QString& text) {
        *message = text + u'\n' + parser.helpText();
        return std::nullopt;
    };
    // Fails on unknown options or options missing their value, and Qt's reason text is passed on.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    // Help and version are looked at before any value is checked, so "--help --speed 999" prints
    // the help and not the speed error.
    if (parser.isSet(QStringLiteral("help"))) {
        *helpOnly = true;
        *message = parser.helpText();
        return std::nullopt;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        *helpOnly = true;
        *message = QStringLiteral("brellsim %1\nQt %2 (built with %3)")
                       .arg(QCoreApplication::applicationVersion(), QString::fromLatin1(qVersion()),
                            QStringLiteral(QT_VERSION_STR));
        return std::nullopt;
    }

    SimOptions options;
    bool ok = true;
    // The port is set only when given; left at 0 it means no registration, so a given value must
    // be at least 1, and "--port 0" or "--port x" is refused.
    if (parser.isSet(port)) {
        options.port = parser.value(port).toInt(&ok);
        if (!ok || options.port < 1)
            return fail(QStringLiteral("bad port number"));
    }
    options.folder = parser.value(folder);
    // Tells an explicit --folder apart from the default even when both name the same folder.
    options.folderGiven = parser.isSet(folder);
    options.timeScale = parser.value(timeScale).toDouble(&ok);
    // Zero and negative scales are refused, along with text that is no number; the default "1"
    // always passes.
    if (!ok || options.timeScale <= 0)
        return fail(QStringLiteral("bad time scale"));
    options.paced = parser.isSet(pace);
    // The default text "none" is handed to parseFault like any other value.
    const auto faultMode = parseFault(parser.value(fault));
    if (!faultMode)
        return fail(QStringLiteral("bad fault mode"));
    options.fault = *faultMode;
    // Empty pieces are skipped, so "X,,Y," gives two prefixes; without --fault-on the split is
    // empty and the list stays as parseFault left it.
    for (const QString& prefix : parser.value(faultOn).split(u',', Qt::SkipEmptyParts))
        options.fault.commands.append(prefix.toLatin1());
    options.speed = parser.value(speed).toInt(&ok);
    // The same range as the controller's speed numbers: 0 to kHighestSpeedNumber, both ends
    // allowed.
    if (!ok || options.speed < 0 || options.speed > tarnix::kHighestSpeedNumber)
        return fail(QStringLiteral("bad speed number"));
    // Repeats are kept in the order given, and several positions for one axis are all kept, not
    // merged.
    for (const QString& text : parser.values(position)) {
        const auto values = axisValues(text, 1);
        if (!values)
            return fail(QStringLiteral("bad position: ") + text);
        options.positions.push_back({values->first, values->second[0]});
    }
    for (const QString& text : parser.values(limit)) {
        const auto values = axisValues(text, 2);
        // Equal bounds such as "X:5:5" pass; only a low bound above the high one is refused.
        if (!values || values->second[0] > values->second[1])
            return fail(QStringLiteral("bad limit: ") + text);
        options.limits.push_back({values->first, TravelLimit{values->second[0], values->second[1]}});
    }
    options.logFile = parser.value(log);
    options.demoParameters = parser.isSet(demoParameters);
    // Checked last, so any other bad value is reported before this one.
    if (options.demoParameters && options.port == 0)
        return fail(QStringLiteral("--demo-parameters needs --port"));
    return options;
}

} // namespace brellsim
