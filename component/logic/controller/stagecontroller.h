#pragma once
// The component without its widgets: the link to the controller, the six
// axis records, the speed number, the busy, connection and parameter flags,
// and every command sequence (connection, parameter loading, moves, stop,
// speed, homing, reference zero). It returns results and announces changes
// with signals; the pages only show what it announces and call it on user
// actions, so every sequence runs and is tested without a display.
//
// Messages go through a message sink (the component's presenter). The owner
// never deletes the controller directly but calls release(): a sequence may
// be waiting for the controller further down the stack, and the controller
// must outlive it.

#include "bilingual.h"
#include "controllerlimits.h"
#include "logic/axes/axisrecord.h"
#include "logic/axes/axissettings.h"
#include "logic/axes/parameterfile.h"
#include "logic/controller/componentmessages.h"
#include "logic/controller/manualrules.h"
#include "logic/axes/motionsettings.h"
#include "logic/link/controllerlink.h"
#include "logic/link/openfailure.h"
#include "logic/controller/motiontracker.h"

#include <QObject>
#include <QTimer>
#include <array>
#include <functional>

namespace tarnix {

class StageController : public QObject {
    Q_OBJECT
public:
    explicit StageController(std::unique_ptr<SerialChannel> channel = {});

    // Ends the owner's use of the controller: nothing is announced or shown
    // any more, the port is closed and every wait ends at once. The
    // controller is deleted now, or when the last sequence still running
    // returns.
    static void release(StageController* controller);

    // ---- State -------------------------------------------------------------
    bool blnConnectStatus() const { return m_connected; }
    bool blnParameterFlag() const { return m_parameterFlag; }
    bool blnBusyStatus() const { return m_busy; }
    std::int16_t intCurrentPort() const { return m_currentPort; }
    std::int16_t intSpeed() const { return m_speed; }
    std::int16_t intLanguage() const { return m_language; }
    bool english() const { return isEnglish(m_language); }
    void setIntLanguage(std::int16_t value) { m_language = value; }

    const AxisRecord& axis(int index) const { return m_axes[std::size_t(index)]; }
    const HistoryEntries& history(QStringView listName, int axis) const;

    // The index check of every indexed member: shows the index message when
    // the index is not 0 to 5.
    bool checkIndex(std::int16_t index) const;
    // An indexed property: the record's field, 0 after a bad index.
    template <typename T>
    T axisField(std::int16_t index, T AxisRecord::*field) const
    {
        return checkIndex(index) ? m_axes[std::size_t(index)].*field : T{};
    }

    // Why the last connection failed, in the language in force; empty after
    // a successful one.
    QString lastConnectionError() const;

    // ---- Connection --------------------------------------------------------
    void PortOpen(std::int16_t CurrentPort);
    void PortClose();
    bool HandShake();

    // ---- Moves and speed ---------------------------------------------------
    void RunStep(std::int16_t Index, std::int32_t lngDisplace);
    void RunPos(std::int16_t Index, double dblDisplace);
    void StopRun();
    void StopDelay();
    void ChangeSpeed(std::int16_t intNumber);
    // The user picked entry `entry` of a speed list (-1: none). Refuses
    // quietly, prompts for settings or shows the pick-from-list message as
    // the rules say; true when the list should get the focus back.
    bool speedPicked(int entry);

    // ---- Homing and reference zero -----------------------------------------
    void RunZero(std::int16_t Index, std::int16_t& Mode);
    void SetZeroPos(std::int16_t Index, std::int32_t ZeroPos);
    void SetZeroStep(std::int16_t Index, std::int32_t ZeroStep);

    // ---- Record setters (memory only) --------------------------------------
    void SetMinDisplace(std::int16_t Index, double dblMinDisplace);
    void SetObjectType(std::int16_t Index, std::int16_t ObjectType);
    void SetTravel(std::int16_t Index, std::int32_t Travel);
    void SetLowTravel(std::int16_t Index, std::int32_t LowTravel);
    void SetHighTravel(std::int16_t Index, std::int32_t HighTravel);

    // Hides the manual pages, shows the settings of axis 0 and asks the user
    // to set up the parameters.
    void PromptAxisSettings();

    // ---- Settings pages (axisapplying.cpp) ----------------------------------
    // Stores an applied settings page into the axis's record and writes it to
    // the parameter file of the current port. False when the file could not
    // be written; the record keeps the new values all the same.
    bool applyAxisSettings(int axis, const AxisSettings& settings);

    // ---- Manual pages (manualoperation.cpp) ---------------------------------
    // What a page does after an action: nothing more, or give the focus back
    // to the box whose text was refused.
    enum class BoxFocus { Keep, ToBox };
    // A mouse button went down on a jog button: the checks, then a move
    // towards the end of the travel that lasts until the button is released.
    // Another mouse button than the left one starts nothing.
    void jogPressed(std::int16_t Index, JogDirection direction, bool leftButton);
    // A jog button was released (or the jog must end for another reason):
    // while a move runs the controller is told to stop.
    void jogReleased();
    // The increment and target buttons with the text of their box.
    BoxFocus moveByIncrement(std::int16_t Index, JogDirection direction, const QString& text);
    BoxFocus moveToTarget(std::int16_t Index, const QString& text);
    // The user changed the text of the increment or target box: true when the
    // text is refused (the message was shown); the box then shows "0".
    bool incrementTextRefused(const QString& text);
    bool targetTextRefused(std::int16_t Index, const QString& text);
    // Puts the value at the head of the axis's history list ("RelativePos" or
    // "AbsolutePos") and into the parameter file.
    void RecordHistoryValue(std::int16_t Index, QStringView listName, const QString& value);
    // Return to zero, with the stage type the settings page shows now.
    void returnToZero(std::int16_t Index, int shownStageType);
    // Set Zero and Cancel Zero: the reference zero of a goniometer stage.
    void setZeroHere(std::int16_t Index);
    void cancelZero(std::int16_t Index);

    // ---- Motion settings (motionsettingsuse.cpp) ----------------------------
    // Backlash and soft limits of the axis, as loaded with the parameters of
    // the port or set since; unset while no port's parameters are loaded.
    const AxisMotion& axisMotion(int axis) const { return m_motionSettings[std::size_t(axis)]; }
    // Why stored motion settings were not used at the last load (said on the
    // warning channel too); empty when all were.
    const std::vector<MotionProblem>& motionSettingsProblems() const { return m_motionProblems; }
    // Checks the settings against the axis's travel, stores them in the
    // port's motion file and then in memory. Returns the problems that
    // refused them (nothing stored), or one saying the file could not be
    // written (memory unchanged); empty when they are in force.
    QStringList setAxisMotion(int axis, const AxisMotion& motion);
    // The port's motion settings file to read.
    QString motionFile() const;

    // ---- Hosting -----------------------------------------------------------
    using MessageSink = std::function<MessageAnswer(const Message&)>;
    void setMessageSink(MessageSink sink) { m_sink = std::move(sink); }
    MessageAnswer show(MessageId id, const QString& argument = {}) const;

    // The source named in the reports of the host's motion requests; empty: "host".
    void setMotionSource(const QString& source) { m_motions.setHostSource(source); }
    QString motionSource() const { return m_motions.hostSource(); }

    void setLinkTimeouts(const LinkTimeouts& timeouts) { m_link.setTimeouts(timeouts); }
    void setChannel(std::unique_ptr<SerialChannel> channel);
    // Where the port map and the parameter files live (serialportmap.h for
    // the default); the channel is told too.
    void setFilePlaces(const FilePlaces& places);
    const FilePlaces& filePlaces() const { return m_places; }
    // The port's parameter file to read, and to write (empty when its
    // folder cannot be made; said on the warning channel).
    QString parameterFile() const;
    QString parameterFileForWrite() const;

signals:
    void connectionChanged(bool connected);
    void busyChanged(bool busy);
    // Axis `axis` was read from the parameter file (record and histories);
    // a load that fails stops before announcing the failing axis.
    void axisLoaded(int axis);
    // The connection has read the speed, the positions and the zero flags:
    // every manual page can be filled from the records.
    void axesRead();
    // lngStep and dblPos of the axis changed, or a failed move left them as
    // they were and the display must show them again.
    void positionChanged(int axis);
    // The speed number was read back after a change; dblSpeed of every axis
    // follows it.
    void speedChanged();
    void zeroFlagsChanged();
    // The position display of the axis starts its moving dots, and moves
    // them one place at each tick, while a move or a homing waits.
    void animationStarted(int axis);
    void animationTicked(int axis);
    // The settings pages must come up on the axis's page.
    void settingsRequested(int axis);
    // The first entries of a history list of the axis changed.
    void historyRecorded(int axis, const QString& listName);
    // The motion areas and speed frames of all pages are usable or not.
    void motionAreasEnabled(bool enabled);
    // The reference zero of the axis was set or removed: its settings page
    // must come up with the travel rows that belong to the new state.
    void travelRowsRequested(int axis, bool referenceZero);
    // A motion's command went out; the motion request ended (see MotionTracker).
    void motionStarted(const tarnix::MotionReport& report);
    void motionEnded(const tarnix::MotionReport& report);
    // The device went away while connected: the component is disconnected
    // and keeps the last positions it read.
    void deviceLost(const QString& reason);
    // The axis's motion settings were loaded or set.
    void motionSettingsChanged(int axis);

private:
    ~StageController() override;

    // Held by every public sequence that may wait: a release during the wait
    // defers the deletion until the outermost sequence returns.
    class CallScope;
    friend class CallScope;
    // Holds blnBusyStatus true while a sequence runs and clears it however
    // the sequence ends.
    class BusyScope;

    void setBusy(bool busy);
    void setConnected(bool connected);

    // Sequences' inner steps (the files of their subsystems).
    void LoadAxisParameters();
    void QueryPosition(int axis);
    void QuerySpeed();
    void SendHome(int axis, int mode);
    void QueryZeroFlags();
    void readConnectedAxes();
    // After a connection failed: the connection flag and the port agree.
    void settleFailedConnection(bool handshakeAnswered);
    void moveWithoutIndexCheck(int axis, std::int32_t steps);
    // One command of a move and the wait for its answer, without read-back.
    void runLeg(int axis, std::int32_t steps);
    // Shows the refusal when the first leg of a compensated move would pass
    // a soft limit or leave the travel.
    bool overshootRefused(int axis, const AxisRecord& from, std::int32_t firstLeg);
    void startAnimation(int axis);
    void stopAnimation();
    void animationTick();
    std::int32_t replyNumber() const;
    std::int16_t replyNumber16() const;
    void setGoniometerRange(std::int16_t index, std::int32_t value, std::int32_t AxisRecord::*field);
    // The checks every manual-page action starts with: connected, not busy,
    // and (when configured is asked for) parameters set up.
    bool readyForManualAction(bool configured);
    // The checks of the increment and target buttons up to the limits (C1
    // to C3, the text of the box, C4): what the page does when they stop
    // the action, nothing when it goes on.
    std::optional<BoxFocus> boxActionStops(std::int16_t Index, const QString& text, MessageId notNumber,
                                           MessageId notWhole);
    // Moves by `amount` (whole steps, or a displacement in the axis's unit),
    // then records the box's text in its history.
    void moveAndRecord(std::int16_t Index, bool inSteps, double amount, QStringView listName, const QString& text);
    // Reads the motion settings of the port for every loaded axis.
    void loadMotionSettings();
    // Shows the refusal when a move of the axis from where it stands to
    // `end` (as the target box counts) would pass a soft limit.
    bool refusedBySoftLimit(int axis, const AxisRecord& from, double end);
    // The axis's record as a move starts from it.
    AxisRecord moveStart(int axis) const;
    bool referenceZeroButtonAllowed(std::int16_t Index);
    void storeReferenceZero(std::int16_t Index, std::int32_t zeroSteps);
    // The motion request of a manual page (`manual`) or of the host.
    MotionTracker::Request motionRequest(int axis, MotionKind kind, bool manual = false)
    {
        return {m_motions, axis, kind,
                {m_currentPort, m_speed, manual ? QString::fromLatin1(kManualSource) : QString(), m_link.waiting()}};
    }

    FilePlaces m_places;
    ControllerLink m_link;
    std::array<AxisRecord, kAxisCount> m_axes{};
    std::array<HistoryEntries, kAxisCount> m_relativeHistory{};
    std::array<HistoryEntries, kAxisCount> m_absoluteHistory{};
    MotionSettings m_motionSettings{};
    std::vector<MotionProblem> m_motionProblems;
    // Told of every message, which show() const shows.
    mutable MotionTracker m_motions{m_axes};

    bool m_connected = false;
    bool m_busy = false;
    bool m_parameterFlag = false;
    std::int16_t m_currentPort = 0;
    std::int16_t m_speed = 0;
    std::int16_t m_language = 1;

    // Why the last connection failed; formatted in the language in force.
    std::optional<OpenFailure> m_connectionFailure;

    // Position animation during a move or a homing (Timer1).
    QTimer m_animation;
    int m_animatedAxis = 0;

    MessageSink m_sink;
    int m_activeCalls = 0;
    bool m_released = false;
    // A jog button is held down: a jog whose button is released before its
    // move starts makes none.
    bool m_jogHeld = false;
    // Stops requested so far: a compensated move's second leg runs only when
    // none came during the first.
    int m_stops = 0;
    // Jogs and a homing's move back run without backlash compensation; the
    // move back starts where the homing ended, at step 0.
    enum class MoveStyle { Compensated, Jog, HomingBack };
    MoveStyle m_moveStyle = MoveStyle::Compensated;
};

} // namespace tarnix
