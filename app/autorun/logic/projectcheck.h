#pragma once
// The two checks between the panel and the controller: the project check of
// what the user typed, which fills the record, and the travel-range check,
// which refuses a run that would take a translation stage or a goniometer
// stage out of its range.

#include "autorunproject.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvane::autorun {

// What the panel shows, as plain data.
struct AxisRowInput {
    bool checked = false;
    bool enabled = true;
    int unitIndex = -1; // selected unit list position, -1 when none
    QString startPos;

    bool takesPart() const { return checked && enabled; }
};

struct ProjectInput {
    QString projectName;
    QString totalCycles;
    std::array<AxisRowInput, kAxisCount> axes;
    // The step rows of the table, columns 0 (label) to 5.
    std::vector<std::array<QString, 6>> rows;
};

// Where the focus goes after a refusal.
enum class CheckFocus { None, TotalCycles, Unit, StartPos };

struct ProjectCheck {
    bool passed = false;
    std::optional<tarnix::Message> message;
    CheckFocus focus = CheckFocus::None;
    int focusAxis = -1;
    // The record to take over: set when the check passed, and when it filled
    // the record but found no step row (a silent failure).
    std::optional<AutoRunProject> record;
};

// Checks the panel's values in order; the first refusal is reported. A text
// holding a TAB, CR or LF is no number here: it would break the project file.
ProjectCheck CheckProject(const ProjectInput& input, int language);

// Column names of the step table, as in its header without the leading blanks.
QString stepColumnName(int column, int language);

// What the run reads from the component for the range check.
struct AxisLimits {
    int type = 0;
    double travel = 0;
    double minDisplace = 0;
    std::int32_t zeroPos = 0;
    std::int32_t lowTravel = 0;
    std::int32_t highTravel = 0;
};

struct TravelInput {
    std::array<AxisLimits, kAxisCount> axes;
    // The texts of the initial position boxes (their leading values are
    // tested against the range).
    std::array<QString, kAxisCount> startBoxes;
    // The axis cell (column 1) of each step row, quoted by the messages.
    std::vector<QString> rowAxisCells;
};

// Nothing when no position of any repetition of any step of any cycle leaves
// its range; otherwise the message of the first that does. Positions are
// exact decimal sums of the texts; the answer takes time in proportion to
// the number of steps, not to cycles or repetitions.
std::optional<tarnix::Message> CheckTravelRange(const AutoRunProject& record, const TravelInput& input, int language);

// Nothing when the initial position of every axis that takes part lies
// within its limits; otherwise the first refusal, in axis order. Translation
// stages are held to 0 and the travel, goniometer stages to the negative and
// positive travel around a reference zero or else to 0 and the travel; an
// axis in steps against the same limits divided by its minimum displacement.
// An axis without any step is checked too; rotary stages and lab jacks are not.
std::optional<tarnix::Message> CheckInitialPositions(const AutoRunProject& record, const TravelInput& input,
                                                     int language);

} // namespace orvane::autorun
