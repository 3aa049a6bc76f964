#pragma once
// Drives the component through its published members only, at random:
// every property and method with valid and invalid arguments, calls made
// from timers that fire inside the waits of other calls and from inside
// message boxes, the component deleted while a call of it waits, and the
// controller stopped, killed or restarted with hostile ways of answering.
// After every call the state a host can read is checked; the first
// violation ends the run with the seed and the last calls.

#include "calltrace.h"
#include "componentstate.h"
#include "drivingpresenter.h"
#include "simulatorrig.h"

#include <tarnix/brellrun.h>

#include <QPointer>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

class QTimer;

namespace tarnix::randomdriver {

struct DriverOptions {
    std::uint64_t seed = 1;
    double durationSeconds = 30;
    int port = 7;
};

class RandomDriver {
public:
    RandomDriver(const DriverOptions& options, const QString& componentFolder);
    ~RandomDriver();

    // Drives until the time is up. 0 when nothing was wrong; a violation
    // ends the process at once with exit code 1.
    int run();

    const CallTrace& trace() const { return m_trace; }

private:
    // What a call did, for its checks.
    struct Outcome {
        ComponentState before;
        ComponentState after;
        long long messages = 0; // shown during the call
        bool disturbed = false; // something else ran inside it
    };
    using Check = std::function<std::string(const Outcome&)>;
    enum class BusyRule { Keeps, Clears };

    // The checks of a motion request (RunStep, RunPos, RunZero, ChangeSpeed).
    static std::string motionChecks(bool argumentsValid, const Outcome& outcome, long long& refusals);
    // A request that was carried out: valid, not busy, nothing else inside it.
    static bool served(bool argumentsValid, const Outcome& outcome);
    // The motion checks, then the position a move of the axis left.
    std::string moveChecks(std::int16_t index, const Outcome& outcome);

    void topLevelStep();
    void nestedStep();
    // Makes one call on the component with the checks that follow it.
    void perform(const std::string& text, BusyRule rule, const std::function<void(BrellRun&)>& call,
                 const Check& check = {});
    void armNestedCalls(std::vector<QTimer*>& armed);
    void whileMessageShown();

    // The calls, each with random arguments.
    void readProperties();
    void readBadIndex();
    void portOpen();
    void portClose();
    void handShake();
    void stopRun();
    void stopDelay();
    void changeSpeed();
    void runStep();
    void runPos();
    void runZero();
    void setter();
    void setLanguage();
    void setTimeouts();
    // Around the component.
    void createComponent();
    void deleteComponent();
    void restartSimulator();
    void idle(int maxMs);

    std::int16_t randomIndex();
    std::int32_t randomSteps();
    double randomDisplacement();
    bool chance(double probability);
    int uniform(int low, int high);

    [[noreturn]] void violation(const std::string& what);

    DriverOptions m_options;
    std::mt19937_64 m_random;
    DrivingPresenter m_presenter;
    SimulatorRig m_rig;
    CallTrace m_trace;
    QPointer<BrellRun> m_component;
    LinkTimeouts m_timeouts;

    // The component connected to the simulator of this start, when sure.
    QPointer<BrellRun> m_soundConnection;
    int m_soundGeneration = -1;
    long long m_soundUnanswered = 0; // unanswered waits counted when it was made

    int m_depth = 0;         // calls of the component in progress
    long long m_disturbances = 0; // nested calls and pumped messages so far
    // Figures for the summary.
    long long m_topLevelCalls = 0;
    long long m_nestedCalls = 0;
    long long m_nestedWhileBusy = 0;
    long long m_whileConnected = 0;
    long long m_refusalsChecked = 0;
    long long m_soundSpeedChecks = 0;
    long long m_deletedInWait = 0;
    long long m_created = 0;
    long long m_devicesLost = 0;
};

} // namespace tarnix::randomdriver
