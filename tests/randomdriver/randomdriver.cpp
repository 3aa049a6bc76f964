/*
 * Drives a component with random calls and checks each outcome. topLevelStep, or nestedStep when
 * fired from timers and shown messages, picks a call. Each call goes through perform, which reads
 * the state before and after, logs the call in the trace, may arm timers that nest calls inside
 * the component's waits, and passes the outcome to a call-specific check. A failed check prints
 * the seed, the simulator options and the trace, then exits with 1. run sets up the port map, the
 * simulator, the parameters and a hang watchdog, loops for the duration and prints counters.
 */
#include "randomdriver.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace tarnix::randomdriver {
namespace {

// Calls nest at most this deep inside each other's waits.
constexpr int kMaxDepth = 3;
// Any call that makes no progress for this long hangs: the driver's waits
// last a second at most.
constexpr int kHangSeconds = 120;
// readProperties compares strEdition with this text on every read; any other text is a violation.
constexpr auto kEdition = "2.5.12";
// The index message in English and in Chinese.
const QStringList kIndexMessages{QStringLiteral("Index must be an integer from 0 to 5."),
                                 QStringLiteral("Index只能是0到5之间的整数！")};

// The steady clock keeps the watchdog's hang test unaffected by changes to the wall clock.
std::int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Set at each call's start and return. It is atomic because the watchdog thread reads it while the
// driver thread writes it.
std::atomic<std::int64_t> g_lastProgressMs{0};

// Waits of the link that ended without their complete answer (a time-out, a
// stop, a closed port): that answer may still come and be read by a later
// exchange. Counted from the link's trace, which the driver switches on and
// keeps to itself.
std::atomic<long long> g_unansweredWaits{0};
// The handler that was installed before countUnansweredWaits; messages of other categories are
// passed on to it so they still appear.
QtMessageHandler g_otherMessages = nullptr;

// Qt calls the message handler on whichever thread logs, which is why the counter it bumps is
// atomic.
void countUnansweredWaits(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (qstrcmp(context.category, "tarnix.link") != 0) {
        if (g_otherMessages)
            g_otherMessages(type, context, text);
        return;
    }
    // A reply line of the link category that lacks the complete-at marker counts as one wait that
    // ended without its whole answer.
    if (text.startsWith(QLatin1String("reply ")) && !text.contains(QLatin1String("\" complete at ")))
        ++g_unansweredWaits;
}

// 17 significant digits tell any two doubles apart, so a trace shows the exact argument; NaN and
// infinities print as text such as nan or inf.
std::string number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string args(std::initializer_list<std::string> values)
{
    std::string text = "(";
    // The separator is added once the text holds more than the opening parenthesis, so args({"3",
    // "-5"}) gives "(3, -5)" and args({}) gives "()".
    for (const std::string& value : values)
        text += (text.size() > 1 ? ", " : "") + value;
    return text + ")";
}

// The checks use this to decide whether a call must show a message and change nothing.
bool validIndex(std::int16_t index) { return index >= 0 && index <= 5; }

// The record as the setters must leave it: `before` with one field changed.
ComponentState with(const ComponentState& before, std::int16_t index, const std::function<void(AxisState&)>& change)
{
    ComponentState expected = before;
    change(expected.axes[std::size_t(index)]);
    return expected;
}

} // namespace

// The presenter and the rig both draw from the one seeded m_random, so the same seed replays the
// same stream of draws.
RandomDriver::RandomDriver(const DriverOptions& options, const QString& componentFolder)
    : m_options(options)
    , m_random(options.seed)
    , m_presenter(m_random)
    , m_rig(componentFolder, options.port, m_random)
{
    // The lambda captures this and runs inside present, that is, in the middle of one of the
    // component's calls.
    m_presenter.whileShown = [this] { whileMessageShown(); };
}

// m_component is a QPointer: if the component is already deleted, data() is null and the delete
// does nothing.
RandomDriver::~RandomDriver() { delete m_component.data(); }

bool RandomDriver::chance(double probability) { return std::bernoulli_distribution(probability)(m_random); }
int RandomDriver::uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

// About 85% of draws give an index from 0 to 5; the rest pick one of six out-of-range values,
// including both 16-bit extremes.
std::int16_t RandomDriver::randomIndex()
{
    if (chance(0.85))
        return std::int16_t(uniform(0, 5));
    constexpr std::int16_t bad[] = {-1, 6, 7, 100, SHRT_MIN, SHRT_MAX};
    return bad[uniform(0, 5)];
}

// Six of the ten cases give small counts from -3000 to 3000. The others give, one tenth each,
// zero, an int32 extreme, up to plus or minus 2^30, or up to plus or minus 200000.
std::int32_t RandomDriver::randomSteps()
{
    switch (uniform(0, 9)) {
    case 0:
        return 0;
    case 1:
        return chance(0.5) ? INT32_MIN : INT32_MAX;
    case 2:
        return uniform(-1 << 30, 1 << 30);
    case 3:
        return uniform(-200000, 200000);
    default:
        return uniform(-3000, 3000);
    }
}

// A quarter of draws take an edge value: a signed zero, a near-overflow magnitude, 1e9, the
// smallest subnormal, NaN or an infinity. The rest are uniform in -10 to 10.
double RandomDriver::randomDisplacement()
{
    constexpr double odd[] = {0.0, -0.0, 1e308, -1e308, 1e9, 5e-324, NAN, INFINITY, -INFINITY};
    if (chance(0.25))
        return odd[uniform(0, 8)];
    return std::uniform_real_distribution<double>(-10, 10)(m_random);
}

// _Exit skips destructors and atexit handlers, so a violation found deep inside nested waits ends
// the run without unwinding through the component. The trace print flushes its own output first.
void RandomDriver::violation(const std::string& what)
{
    std::fprintf(stderr, "\nVIOLATION: %s\nseed %llu; simulator options: %s\n", what.c_str(),
                 static_cast<unsigned long long>(m_options.seed), qPrintable(m_rig.options().join(u' ')));
    m_trace.print(stderr);
    std::_Exit(1);
}

// ---- The frame of every call ------------------------------------------------

void RandomDriver::perform(const std::string& text, BusyRule rule, const std::function<void(BrellRun&)>& call,
                           const Check& check)
{
    // A call chosen after the component was deleted, for example by a nested step, is skipped
    // entirely and leaves no trace line.
    if (!m_component)
        return;
    g_lastProgressMs = nowMs();
    // The copy stays on this component even if a nested deleteComponent puts a new one into
    // m_component, and it turns null if this one is deleted.
    const QPointer<BrellRun> component = m_component;
    const bool nested = m_depth > 0;
    Outcome outcome;
    outcome.before = readState(*component);
    // The bool adds as 0 or 1, counting the calls that start while connected.
    m_whileConnected += outcome.before.blnConnectStatus;
    if (nested) {
        ++m_nestedCalls;
        m_nestedWhileBusy += outcome.before.blnBusyStatus;
    } else {
        ++m_topLevelCalls;
    }
    const long long shownBefore = m_presenter.shown();
    // Each timer or message callback that nests a call bumps m_disturbances, so any change marks
    // the outcome as disturbed and most checks then accept whatever state results.
    const long long disturbancesBefore = m_disturbances;
    const long long number = m_trace.begin(m_depth, text + "  [" + summary(outcome.before) + "]");

    std::vector<QTimer*> armed;
    // Below kMaxDepth, 70% of calls get one to three timers that may fire during the call's waits.
    if (m_depth < kMaxDepth && chance(0.7))
        armNestedCalls(armed);
    ++m_depth;
    call(*component);
    --m_depth;
    qDeleteAll(armed); // those that did not fire must not fire outside the call
    g_lastProgressMs = nowMs();

    // A nested step may have deleted the component, and then there is no after state to check.
    if (!component) {
        m_trace.end(number, "returned; the component was deleted meanwhile");
        return;
    }
    outcome.after = readState(*component);
    outcome.messages = m_presenter.shown() - shownBefore;
    outcome.disturbed = m_disturbances != disturbancesBefore;
    m_trace.end(number, summary(outcome.after) + (outcome.messages ? " +message" : ""));

    if (const std::string insane = insaneState(outcome.after, m_rig.limits()); !insane.empty())
        violation(text + ": " + insane);
    // Only top-level calls must end idle, because a nested call may return into an outer call that
    // is still busy.
    if (!nested && outcome.after.blnBusyStatus)
        violation(text + ": blnBusyStatus is still true after the call returned");
    // Every sequence that sets the flag clears it before it returns, and the
    // calls nested inside this one have all returned.
    if (!outcome.before.blnBusyStatus && outcome.after.blnBusyStatus)
        violation(text + ": blnBusyStatus became true and stayed so after the call returned");
    // Clears marks the calls that must leave the flag false even when nested inside a busy call;
    // Keeps calls only get the two checks above.
    if (rule == BusyRule::Clears && outcome.after.blnBusyStatus)
        violation(text + ": blnBusyStatus is still true after a call that always clears it");
    // The call-specific check sees the whole outcome; on failure, both states are printed field by
    // field.
    if (check)
        if (const std::string what = check(outcome); !what.empty())
            violation(text + ": " + what + "\nbefore: " + describe(outcome.before) + "\nafter:  " + describe(outcome.after));
}

void RandomDriver::armNestedCalls(std::vector<QTimer*>& armed)
{
    const int count = uniform(1, 3);
    for (int i = 0; i < count; ++i) {
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        // The disturbance is counted before the nested step runs, so the enclosing call's outcome
        // is marked disturbed.
        QObject::connect(timer, &QTimer::timeout, [this] {
            ++m_disturbances;
            nestedStep();
        });
        // 20% of timers fire at 0 ms, 48% (0.8 * 0.6) after 1 to 150 ms and 32% after 150 to 700
        // ms.
        timer->start(chance(0.2) ? 0 : chance(0.6) ? uniform(1, 150) : uniform(150, 700));
        armed.push_back(timer);
    }
}

void RandomDriver::whileMessageShown()
{
    // 10% of messages idle for up to 100 ms; 3% of the rest, about 2.7% overall, nest a call when
    // the depth allows it.
    if (chance(0.1)) {
        // A modal box runs the event loop: the host's timers fire meanwhile.
        ++m_disturbances;
        idle(uniform(0, 100));
    } else if (m_depth < kMaxDepth && chance(0.03)) {
        ++m_disturbances;
        nestedStep();
    }
}

void RandomDriver::idle(int maxMs)
{
    QEventLoop loop;
    // The single-shot timer is parented to the loop and quits it, so queued events and timers run
    // for up to maxMs; with 0 the loop quits on its first pass.
    QTimer::singleShot(maxMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// ---- What to do next ----------------------------------------------------------

void RandomDriver::topLevelStep()
{
    // Without a component the step only creates one, and the next step uses it.
    if (!m_component) {
        createComponent();
        return;
    }
    // A stopped simulator is restarted only 30% of the time, so other calls still run for a while
    // against a missing device.
    if (!m_rig.isRunning() && chance(0.3)) {
        restartSimulator();
        return;
    }
    // Disconnected components try PortOpen 60% of the time, so most calls run while connected.
    if (!m_component->blnConnectStatus() && chance(0.6)) {
        portOpen();
        return;
    }
    // Eighteen weights match cases 0 to 16 plus the default and sum to 92, so runStep is picked
    // with odds 20/92, about 22%, and deleteComponent 1/92.
    const int weights[] = {20, 8, 6, 8, 5, 3, 5, 3, 2, 5, 3, 12, 2, 2, 1, 2, 2, 3};
    std::discrete_distribution<int> choice(std::begin(weights), std::end(weights));
    switch (choice(m_random)) {
    case 0: runStep(); break;
    case 1: runPos(); break;
    case 2: runZero(); break;
    case 3: changeSpeed(); break;
    case 4: portOpen(); break;
    case 5: portClose(); break;
    case 6: handShake(); break;
    case 7: stopRun(); break;
    case 8: stopDelay(); break;
    case 9: readProperties(); break;
    case 10: readBadIndex(); break;
    case 11: setter(); break;
    case 12: setLanguage(); break;
    case 13: setTimeouts(); break;
    case 14: deleteComponent(); break;
    case 15: restartSimulator(); break;
    case 16: m_rig.writeParameters(); break;
    default:
        // The host does nothing for a while; late answers and a lost device arrive.
        idle(uniform(0, 50));
        break;
    }
}

void RandomDriver::nestedStep()
{
    if (!m_component) {
        if (chance(0.5))
            createComponent();
        return;
    }
    // Sixteen weights summing to 113. Unlike the top level, the nested choices include stopping
    // the simulator mid-call and leave out setTimeouts, writing parameters and idling; StopRun and
    // StopDelay together take 30 of 113.
    const int weights[] = {20, 10, 15, 6, 8, 6, 6, 6, 6, 8, 3, 6, 3, 5, 3, 2};
    std::discrete_distribution<int> choice(std::begin(weights), std::end(weights));
    switch (choice(m_random)) {
    case 0: stopRun(); break;
    case 1: stopDelay(); break;
    case 2: runStep(); break;
    case 3: runPos(); break;
    case 4: changeSpeed(); break;
    case 5: runZero(); break;
    case 6: portOpen(); break;
    case 7: portClose(); break;
    case 8: handShake(); break;
    case 9: readProperties(); break;
    case 10: readBadIndex(); break;
    case 11: setter(); break;
    case 12: setLanguage(); break;
    case 13: deleteComponent(); break;
    case 14:
        // The device goes away in the middle of a call.
        m_trace.begin(m_depth, "<simulator stopped>");
        ++m_devicesLost;
        m_rig.stop();
        break;
    default: restartSimulator(); break;
    }
}

// ---- Around the component -------------------------------------------------------

void RandomDriver::createComponent()
{
    // begin also counts this line, so calls() includes creations and the other bracketed events.
    m_trace.begin(m_depth, "<new component>");
    ++m_created;
    m_component = new BrellRun;
    // The presenter is set before any call can show a message, and the timeouts last set by
    // setTimeouts carry over to each new component.
    m_component->setMessagePresenter(&m_presenter);
    m_component->setLinkTimeouts(m_timeouts);
    if (chance(0.5))
        m_component->setIntLanguage(std::int16_t(uniform(0, 2)));
    if (chance(0.5))
        m_component->show(); // its pages then paint what the calls show
}

void RandomDriver::deleteComponent()
{
    m_trace.begin(m_depth, m_depth > 0 ? "<component deleted inside a wait>" : "<component deleted>");
    // A deletion nested in a wait is later seen by the enclosing perform when its local QPointer
    // turns null.
    if (m_depth > 0)
        ++m_deletedInWait;
    delete m_component.data();
    // At top level a new component is made at once; inside a wait only 30% of the time, so outer
    // steps may find none.
    if (m_depth == 0 || chance(0.3))
        createComponent();
}

void RandomDriver::restartSimulator()
{
    QString error;
    const bool started = m_rig.restart(&error);
    // The trace line is written after the restart so it can show the options the rig picked and
    // any error.
    m_trace.begin(m_depth, "<simulator " + m_rig.options().join(u' ').toStdString() + ">"
                               + (started ? "" : " did not start: " + error.toStdString()));
    // A failed start only warns here, and later steps may retry, whereas run gives up after ten
    // failed attempts.
    if (!started)
        std::fprintf(stderr, "warning: the simulator did not start: %s\n", qPrintable(error));
    if (chance(0.7))
        m_rig.writeParameters();
}

// ---- The calls --------------------------------------------------------------------

void RandomDriver::readProperties()
{
    perform("properties", BusyRule::Keeps, [this](BrellRun& c) {
        if (c.strEdition() != QLatin1String(kEdition))
            violation("strEdition is " + c.strEdition().toStdString());
        (void)c.lastConnectionError();
        (void)readState(c);
    }, [](const Outcome& o) {
        // During a disturbed read a message may come from the nested call, so only an undisturbed
        // read that shows a message fails.
        return !o.disturbed && o.messages ? std::string("a read with valid indexes showed a message") : std::string();
    });
}

void RandomDriver::readBadIndex()
{
    constexpr std::int16_t bad[] = {-1, 6, 7, SHRT_MIN, SHRT_MAX};
    const std::int16_t index = bad[uniform(0, 4)];
    const int property = uniform(0, 10);
    // A shared pointer lets the call lambda, captured by value, hand the value it read to the
    // check lambda.
    auto value = std::make_shared<double>(0);
    perform("property " + std::to_string(property) + args({std::to_string(index)}), BusyRule::Keeps,
            [=](BrellRun& c) {
                switch (property) {
                case 0: *value = c.dblTravel(index); break;
                case 1: *value = c.dblMinDisplace(index); break;
                case 2: *value = c.intObjectType(index); break;
                case 3: *value = c.intRunUnit(index); break;
                case 4: *value = c.lngLowTravel(index); break;
                case 5: *value = c.lngHighTravel(index); break;
                case 6: *value = c.lngZeroPos(index); break;
                case 7: *value = c.lngStep(index); break;
                case 8: *value = c.dblPos(index); break;
                case 9: *value = c.blnZeroFlag(index); break;
                default: *value = c.dblSpeed(index); break;
                }
            },
            [=, this](const Outcome& o) -> std::string {
                // Every bad-index read must return 0 whatever the property, before any other test;
                // dblPos(6) returning 0.5 fails here.
                if (*value != 0)
                    return "a bad index read " + number(*value) + ", not 0";
                // The message is required even when disturbed, because the call itself must show
                // it; only the state and text tests are waived then.
                if (o.messages == 0)
                    return "a bad index showed no message";
                if (o.disturbed)
                    return {};
                if (o.after != o.before)
                    return "a read changed the state";
                // The latest message must be the index message in one of the two texts listed.
                if (!kIndexMessages.contains(m_presenter.lastText()))
                    return "a bad index showed " + m_presenter.lastText().toStdString();
                return {};
            });
}

void RandomDriver::portOpen()
{
    // 76.5% keep the simulator's port, 15% take any port from 1 to 16 (possibly the simulator's)
    // and 8.5% take an out-of-range number.
    std::int16_t port = std::int16_t(m_rig.port());
    if (chance(0.15))
        port = std::int16_t(uniform(1, 16));
    else if (chance(0.1))
        port = std::initializer_list<std::int16_t>{0, -1, 17, SHRT_MAX, SHRT_MIN}.begin()[uniform(0, 4)];
    // The test uses the final number, so a random draw equal to the simulator's port counts as the
    // simulator.
    const bool simulatorPort = port == m_rig.port();
    auto unansweredBefore = std::make_shared<long long>(0);
    perform("PortOpen" + args({std::to_string(port)}), BusyRule::Clears,
            [=](BrellRun& c) {
                *unansweredBefore = g_unansweredWaits;
                c.PortOpen(port);
            },
            [=, this, component = m_component](const Outcome& o) -> std::string {
                // Which simulator the component now talks to, with every
                // answer read, when that is sure.
                const bool sure = !o.disturbed && simulatorPort && o.after.blnConnectStatus
                                  && g_unansweredWaits == *unansweredBefore;
                m_soundConnection = sure ? component : nullptr;
                // starts() identifies the simulator run; a later restart changes it, so the record
                // no longer matches.
                m_soundGeneration = sure ? m_rig.starts() : -1;
                // Stored even when not sure, as the baseline that later unanswered waits are
                // compared with.
                m_soundUnanswered = g_unansweredWaits;
                if (o.disturbed)
                    return {};
                if (!simulatorPort) {
                    // Nothing answers there: disconnected, everything else as it was.
                    ComponentState expected = o.before;
                    expected.blnConnectStatus = false;
                    expected.blnBusyStatus = false;
                    if (o.after != expected)
                        return "a port without a controller changed more than the connection";
                    if (o.messages == 0)
                        return "a failed connection showed no message";
                }
                return {};
            });
}

void RandomDriver::portClose()
{
    perform("PortClose", BusyRule::Clears, [](BrellRun& c) { c.PortClose(); }, [](const Outcome& o) -> std::string {
        // Connection must be gone even when disturbed; when undisturbed, nothing but the
        // connection and busy flags may differ.
        if (o.after.blnConnectStatus)
            return "still connected after PortClose";
        ComponentState expected = o.before;
        expected.blnConnectStatus = false;
        expected.blnBusyStatus = false;
        if (!o.disturbed && o.after != expected)
            return "PortClose changed more than the connection";
        return {};
    });
}

void RandomDriver::handShake()
{
    auto answered = std::make_shared<bool>(false);
    const bool topLevel = m_depth == 0;
    perform("HandShake", BusyRule::Keeps, [=](BrellRun& c) { *answered = c.HandShake(); },
            [=](const Outcome& o) -> std::string {
                if (o.disturbed)
                    return {};
                if (topLevel && *answered && !o.after.blnConnectStatus)
                    return "the handshake answered on a component that is not connected";
                ComponentState expected = o.before;
                // A connection may drop during the handshake, so connected may go from true to
                // false but never from false to true; everything else must stay unchanged.
                expected.blnConnectStatus = o.after.blnConnectStatus && o.before.blnConnectStatus; // a device may go
                if (o.after != expected)
                    return "HandShake changed the state";
                return {};
            });
}

void RandomDriver::stopRun()
{
    perform("StopRun", BusyRule::Clears, [](BrellRun& c) { c.StopRun(); }, [](const Outcome& o) -> std::string {
        // Only a StopRun made while idle is checked for changes; one made while busy passes with
        // any after state.
        if (!o.disturbed && !o.before.blnBusyStatus && o.after != o.before)
            return "StopRun while idle changed the state";
        return {};
    });
}

void RandomDriver::stopDelay()
{
    perform("StopDelay", BusyRule::Keeps, [](BrellRun& c) { c.StopDelay(); }, [](const Outcome& o) -> std::string {
        if (!o.disturbed && o.after != o.before)
            return "StopDelay changed the state";
        return {};
    });
}

// A bad argument is told and changes nothing; while busy a request is
// refused at once, unseen, changing nothing.
std::string RandomDriver::motionChecks(bool argumentsValid, const Outcome& outcome, long long& refusals)
{
    // A bad argument needs a message even when disturbed; only the no-change test is waived then.
    if (!argumentsValid) {
        if (outcome.messages == 0)
            return "a bad argument showed no message";
        if (!outcome.disturbed && outcome.after != outcome.before)
            return "a call with a bad argument changed the state";
        return {};
    }
    if (outcome.before.blnBusyStatus) {
        ++refusals;
        // A disturbance counts as not refused at once: the refusal must return before any armed
        // timer or message callback could run.
        if (outcome.disturbed || outcome.messages != 0)
            return "a request made while busy was not refused at once";
        if (outcome.after != outcome.before)
            return "a request made while busy changed the state";
    }
    return {};
}

bool RandomDriver::served(bool argumentsValid, const Outcome& outcome)
{
    // Only a valid request, made while idle and undisturbed, has its derived values checked.
    return argumentsValid && !outcome.before.blnBusyStatus && !outcome.disturbed;
}

std::string RandomDriver::moveChecks(std::int16_t index, const Outcome& outcome)
{
    // The counter is passed by reference, so moves and speed changes add to the same
    // m_refusalsChecked.
    if (std::string what = motionChecks(validIndex(index), outcome, m_refusalsChecked); !what.empty())
        return what;
    if (!served(validIndex(index), outcome))
        return {};
    // The index is valid here, so it can address the axes array, and only the moved axis is
    // compared.
    return positionMismatch(outcome.before.axes[std::size_t(index)], outcome.after.axes[std::size_t(index)]);
}

void RandomDriver::changeSpeed()
{
    // 90% of speeds fall in 0 to 255, the range treated as valid; the rest are out-of-range values
    // such as 256 or -1.
    std::int16_t speed = std::int16_t(uniform(0, 255));
    if (chance(0.1))
        speed = std::initializer_list<std::int16_t>{-1, 256, 1000, SHRT_MIN, SHRT_MAX}.begin()[uniform(0, 4)];
    const bool valid = speed >= 0 && speed <= 255;
    // Connected to a simulator without faults, with waits long enough for its answers.
    const bool soundLine = m_component && m_component == m_soundConnection && m_soundGeneration == m_rig.starts()
                           && m_rig.isRunning() && m_rig.faultFree() && m_timeouts.lineReply >= 0.05;
    perform("ChangeSpeed" + args({std::to_string(speed)}), BusyRule::Keeps, [=](BrellRun& c) { c.ChangeSpeed(speed); },
            [=, this](const Outcome& o) {
                if (std::string what = motionChecks(valid, o, m_refusalsChecked); !what.empty())
                    return what;
                if (!served(valid, o))
                    return std::string();
                if (std::string what = speedMismatch(o.before, o.after); !what.empty())
                    return what;
                // A sound controller reports the number it was given, when no
                // answer is still due from a wait that ended without it (on a
                // busy machine even generous time-outs can pass).
                if (!soundLine || !o.after.blnConnectStatus || g_unansweredWaits != m_soundUnanswered)
                    return std::string();
                ++m_soundSpeedChecks;
                // Example: ChangeSpeed(40) on a sound line must read back intSpeed 40.
                if (o.after.intSpeed != speed)
                    return "intSpeed " + std::to_string(o.after.intSpeed) + " after a sound controller took the change";
                return std::string();
            });
}

void RandomDriver::runStep()
{
    const std::int16_t index = randomIndex();
    const std::int32_t steps = randomSteps();
    // The arguments are drawn before perform, so the trace line and the check see the same values.
    perform("RunStep" + args({std::to_string(index), std::to_string(steps)}), BusyRule::Keeps,
            [=](BrellRun& c) { c.RunStep(index, steps); },
            [=, this](const Outcome& o) { return moveChecks(index, o); });
}

void RandomDriver::runPos()
{
    const std::int16_t index = randomIndex();
    const double displacement = randomDisplacement();
    perform("RunPos" + args({std::to_string(index), number(displacement)}), BusyRule::Keeps,
            [=](BrellRun& c) { c.RunPos(index, displacement); },
            [=, this](const Outcome& o) { return moveChecks(index, o); });
}

void RandomDriver::runZero()
{
    const std::int16_t index = randomIndex();
    // 85% of modes are 0 or 1; the rest are 2, -1, 9 or SHRT_MAX.
    const std::int16_t mode = chance(0.85) ? std::int16_t(uniform(0, 1))
                                           : std::initializer_list<std::int16_t>{2, -1, 9, SHRT_MAX}.begin()[uniform(0, 3)];
    // Mode is passed as an lvalue through the shared value, so any change the call makes to it
    // reaches the check.
    auto modeAfter = std::make_shared<std::int16_t>(mode);
    perform("RunZero" + args({std::to_string(index), std::to_string(mode)}), BusyRule::Keeps,
            [=](BrellRun& c) { c.RunZero(index, *modeAfter); },
            [=, this](const Outcome& o) -> std::string {
                if (*modeAfter != mode)
                    return "Mode came back changed to " + std::to_string(*modeAfter);
                return moveChecks(index, o);
            });
}

void RandomDriver::setter()
{
    const std::int16_t index = randomIndex();
    const bool valid = validIndex(index);
    // One draw serves several setters: 20% an int32 extreme, otherwise -20000 to 20000.
    const std::int32_t whole = chance(0.2) ? (chance(0.5) ? INT32_MIN : INT32_MAX) : uniform(-20000, 20000);
    // Positions and speeds stay finite with at most a million per step.
    constexpr double displacements[] = {0, -1, -0.5, 1e-12, 0.0025, 0.00125, 1, 1e6, -1e6, 5e-324};
    const double perStep = displacements[uniform(0, 9)];

    std::string text;
    std::function<void(BrellRun&)> call;
    // The record the setter must leave, from the record before; nothing when
    // the call must show a message and change nothing.
    std::function<std::optional<ComponentState>(const ComponentState&)> expect;
    const auto unchangedWithMessage = [](const ComponentState&) { return std::optional<ComponentState>(); };
    const auto type = [index](const ComponentState& s) { return s.axes[std::size_t(index)].intObjectType; };
    const auto zero = [index](const ComponentState& s) { return s.axes[std::size_t(index)].lngZeroPos; };

    switch (uniform(0, 6)) {
    case 0:
        text = "SetMinDisplace" + args({std::to_string(index), number(perStep)});
        call = [=](BrellRun& c) { c.SetMinDisplace(index, perStep); };
        expect = [=](const ComponentState& b) {
            // Any per-step value, even 0 or -1, must be stored with no other field changed, so
            // positions and speeds read back stay as they were.
            return std::optional(with(b, index, [=](AxisState& a) { a.dblMinDisplace = perStep; }));
        };
        break;
    case 1: {
        const std::int16_t stage =
            chance(0.8) ? std::int16_t(uniform(0, 4)) : std::initializer_list<std::int16_t>{5, -1, SHRT_MAX}.begin()[uniform(0, 2)];
        text = "SetObjectType" + args({std::to_string(index), std::to_string(stage)});
        call = [=](BrellRun& c) { c.SetObjectType(index, stage); };
        expect = [=](const ComponentState& b) -> std::optional<ComponentState> {
            // Stage types 0 to 4 are stored; 5, -1 or SHRT_MAX must be refused with a message.
            if (stage < 0 || stage > 4)
                return {};
            return with(b, index, [=](AxisState& a) { a.intObjectType = stage; });
        };
        break;
    }
    case 2:
        text = "SetTravel" + args({std::to_string(index), std::to_string(whole)});
        call = [=](BrellRun& c) { c.SetTravel(index, whole); };
        expect = [=](const ComponentState& b) -> std::optional<ComponentState> {
            const auto t = type(b);
            // Travel is stored for types 1 and 4, and for type 3 only while lngZeroPos is 0.
            // Otherwise types 2 and 3 refuse with a message and other types ignore it silently;
            // type 3 with zero 500 refuses 1000.
            if (t == 1 || t == 4 || (t == 3 && zero(b) == 0))
                return with(b, index, [=](AxisState& a) { a.dblTravel = whole; });
            if (t == 2 || t == 3)
                return {};
            return b; // no stage (or a type no list knows): no travel, no message
        };
        break;
    case 3: {
        const std::int32_t zeroStep = chance(0.5) ? std::initializer_list<std::int32_t>{999999, 1000000, -5, 0}.begin()[uniform(0, 3)] : whole;
        text = "SetZeroStep" + args({std::to_string(index), std::to_string(zeroStep)});
        call = [=](BrellRun& c) { c.SetZeroStep(index, zeroStep); };
        expect = [=](const ComponentState& b) -> std::optional<ComponentState> {
            // Only type 3 takes a zero step, and only below 1000000: 999999 is stored and 1000000
            // is refused.
            if (type(b) != 3 || zeroStep >= 1000000)
                return {};
            return with(b, index, [=](AxisState& a) { a.lngZeroPos = zeroStep; });
        };
        break;
    }
    case 4:
        text = "SetZeroPos" + args({std::to_string(index), std::to_string(whole)});
        call = [=](BrellRun& c) { c.SetZeroPos(index, whole); };
        expect = [=](const ComponentState& b) -> std::optional<ComponentState> {
            if (type(b) != 3)
                return {};
            // Degrees to steps, halves to even; a zero that does not fit stays as it was.
            const double steps = std::nearbyint(double(whole) / b.axes[std::size_t(index)].dblMinDisplace);
            if (!std::isfinite(steps) || steps < double(INT32_MIN) || steps > double(INT32_MAX))
                return b;
            return with(b, index, [=](AxisState& a) { a.lngZeroPos = std::int32_t(steps); });
        };
        break;
    default: {
        const bool low = chance(0.5);
        text = std::string(low ? "SetLowTravel" : "SetHighTravel") + args({std::to_string(index), std::to_string(whole)});
        call = [=](BrellRun& c) { low ? c.SetLowTravel(index, whole) : c.SetHighTravel(index, whole); };
        expect = [=](const ComponentState& b) -> std::optional<ComponentState> {
            // Low and high travel are stored only for type 3 with a non-zero lngZeroPos, the
            // reverse of SetTravel's type-3 rule.
            if (type(b) != 3 || zero(b) == 0)
                return {};
            return with(b, index, [=](AxisState& a) { (low ? a.lngLowTravel : a.lngHighTravel) = whole; });
        };
        break;
    }
    }
    // An invalid index overrides whatever the case expected: a message and no change.
    if (!valid)
        expect = unchangedWithMessage;
    perform(text, BusyRule::Keeps, call, [=](const Outcome& o) -> std::string {
        // A disturbed setter is not checked at all, since the nested call may have changed the
        // record.
        if (o.disturbed)
            return {};
        const std::optional<ComponentState> expected = expect(o.before);
        if (!expected) {
            if (o.messages == 0)
                return "a refused setting showed no message";
            if (o.after != o.before)
                return "a refused setting changed the state";
            return {};
        }
        if (o.after != *expected)
            return "the record is not as the setting must leave it";
        return {};
    });
}

void RandomDriver::setLanguage()
{
    // Two of the five draws, -1 and SHRT_MAX, lie outside 0 to 2; any value must leave the
    // readable state as it was.
    const std::int16_t language = std::initializer_list<std::int16_t>{1, 0, 2, -1, SHRT_MAX}.begin()[uniform(0, 4)];
    perform("intLanguage = " + std::to_string(language), BusyRule::Keeps,
            [=](BrellRun& c) { c.setIntLanguage(language); }, [](const Outcome& o) -> std::string {
                if (!o.disturbed && o.after != o.before)
                    return "a language change changed the state";
                return {};
            });
}

void RandomDriver::setTimeouts()
{
    // Now and then no time at all, a negative one or one that is not a
    // number: each waits like zero.
    const auto seconds = [this](double low, double high) {
        constexpr double odd[] = {0.0, -1.0, NAN};
        // 6% of waits get 0, -1 or NaN; the rest are uniform within each wait's own range.
        return chance(0.06) ? odd[uniform(0, 2)] : std::uniform_real_distribution<double>(low, high)(m_random);
    };
    m_timeouts.connectHandshake = seconds(0.05, 0.5);
    m_timeouts.handshake = seconds(0.05, 0.3);
    m_timeouts.lineReply = seconds(0.05, 0.4);
    m_timeouts.motionReply = seconds(0.1, 1.0);
    m_timeouts.stopPause = seconds(0.0, 0.1);
    // m_timeouts is updated even if perform skips the call for lack of a component, so the next
    // component created gets these values.
    const LinkTimeouts timeouts = m_timeouts;
    // No check is passed, so only perform's busy and sanity checks apply.
    perform("setLinkTimeouts" + args({number(timeouts.connectHandshake), number(timeouts.handshake),
                                      number(timeouts.lineReply), number(timeouts.motionReply),
                                      number(timeouts.stopPause)}),
            BusyRule::Keeps, [=](BrellRun& c) { c.setLinkTimeouts(timeouts); });
}

// ---- The run ------------------------------------------------------------------------

int RandomDriver::run()
{
    // Enabling the link's debug category makes it log the reply lines that countUnansweredWaits
    // counts, and the previous handler is kept for all other output.
    QLoggingCategory::setFilterRules(QStringLiteral("tarnix.link.debug=true"));
    g_otherMessages = qInstallMessageHandler(countUnansweredWaits);
    if (!m_rig.mapPorts()) {
        std::fprintf(stderr, "cannot write the port map\n");
        return 2;
    }
    // A simulator that knows fewer ways of answering refuses some options: try others.
    QString error;
    bool started = false;
    // Up to ten restarts, each possibly with other options, before the run gives up with exit code
    // 2.
    for (int attempt = 0; attempt < 10 && !started; ++attempt)
        started = m_rig.restart(&error);
    if (!started) {
        std::fprintf(stderr, "the simulator does not start: %s\n", qPrintable(error));
        return 2;
    }
    m_rig.writeParameters();
    // Fixed starting waits for the first component; setTimeouts later replaces them with random
    // ones.
    m_timeouts = {0.3, 0.2, 0.25, 0.6, 0.05};

    // A call that makes no progress for minutes hangs: report it like a violation.
    std::atomic<bool> finished{false};
    g_lastProgressMs = nowMs();
    // Polls every 500 ms. Because perform refreshes the timestamp at each call's start and return,
    // it fires only when one call, or a stretch with no calls, lasts over kHangSeconds. It
    // captures the trace and seed by reference, so it is joined before run returns.
    std::thread watchdog([&] {
        while (!finished) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            // finished is read again so that no hang is reported once the main loop has ended.
            if (!finished && nowMs() - g_lastProgressMs > kHangSeconds * 1000) {
                std::fprintf(stderr, "\nVIOLATION: no call has returned for %d seconds (hang)\nseed %llu\n",
                             kHangSeconds, static_cast<unsigned long long>(m_options.seed));
                m_trace.print(stderr);
                std::_Exit(1);
            }
        }
    });

    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    // The duration is checked only between top-level steps, so the run ends once the step under
    // way has returned.
    while (elapsed() < m_options.durationSeconds)
        topLevelStep();
    // The watchdog stops only after the component is deleted and the simulator stopped, so a hang
    // in either is still reported.
    delete m_component.data();
    m_rig.stop();
    finished = true;
    watchdog.join();

    std::printf("random driver: seed %llu, %.1f s, %lld calls (%lld top-level, %lld nested inside waits, %lld of them "
                "while busy), %lld while connected, %lld refusals while busy checked, %lld speed changes checked against a sound controller, %lld messages, %lld components created, %lld deleted "
                "inside a wait, %d simulator starts, %lld devices lost mid-call; no violation\n",
                static_cast<unsigned long long>(m_options.seed), elapsed(), m_trace.calls(), m_topLevelCalls,
                m_nestedCalls, m_nestedWhileBusy, m_whileConnected, m_refusalsChecked, m_soundSpeedChecks, m_presenter.shown(), m_created, m_deletedInWait,
                m_rig.starts(), m_devicesLost);
    return 0;
}

} // namespace tarnix::randomdriver
