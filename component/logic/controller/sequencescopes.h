#pragma once
// The two scopes every command sequence of the controller holds.

#include "logic/controller/stagecontroller.h"
#include "logic/link/protocol.h"

namespace tarnix {

// Counts the sequences on the stack. Declare it first in a sequence, so it
// is the last thing to go: when the owner released the controller during a
// wait, the last sequence to return deletes it and touches nothing after.
class StageController::CallScope {
public:
    explicit CallScope(StageController& controller) : m_controller(controller) { ++m_controller.m_activeCalls; }
    ~CallScope()
    {
        if (--m_controller.m_activeCalls == 0 && m_controller.m_released)
            delete &m_controller;
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    StageController& m_controller;
};

// Holds blnBusyStatus true for the life of a sequence and clears it however
// the sequence ends, an exception included.
class StageController::BusyScope {
public:
    explicit BusyScope(StageController& controller) : m_controller(controller) { m_controller.setBusy(true); }
    ~BusyScope() { m_controller.setBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    StageController& m_controller;
};

// Ends a command sequence early: a number out of range in a reply, a
// parameter file whose values make an axis impossible. Each sequence catches
// it (with LinkError) by its own failure rule.
class SequenceError : public ControllerError {
public:
    explicit SequenceError(OpenFailure failure)
        : ControllerError("command sequence failed"), m_failure(std::move(failure))
    {
    }
    const OpenFailure& failure() const { return m_failure; }

private:
    OpenFailure m_failure;
};

} // namespace tarnix
