#pragma once
// The motion settings of one port's axes: backlash compensation and soft
// limits. They live in their own file, "BrellMotion<port>.ini" beside the
// parameter file, in the same "Dimension<n>" sections, with the profile
// rules and the atomic write of the parameter file; the parameter file is
// never touched. While nothing is set, every move runs as without them.
//
// Keys of an axis section: "Backlash" (the amount in the axis's unit, 0 or
// empty = off), "Approach" ("below" or "above": the side every target is
// reached from), "SoftLow" and "SoftHigh" (limits in the axis's unit,
// counted as the target box counts; empty = none).

#include "controllerlimits.h"
#include "profilefile.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

namespace tarnix {

inline constexpr QStringView kBacklashKey = u"Backlash";
inline constexpr QStringView kApproachKey = u"Approach";
inline constexpr QStringView kSoftLowKey = u"SoftLow";
inline constexpr QStringView kSoftHighKey = u"SoftHigh";

// The side a compensated move reaches its target from.
enum class Approach { FromBelow, FromAbove };

struct AxisMotion {
    double backlash = 0.0; // in the axis's unit; 0 = no compensation
    Approach approach = Approach::FromBelow;
    std::optional<double> softLow;
    std::optional<double> softHigh;

    // Nothing set: moves run as without motion settings.
    bool isUnset() const { return backlash == 0.0 && !softLow && !softHigh; }
    bool operator==(const AxisMotion&) const = default;
};

using MotionSettings = std::array<AxisMotion, kAxisCount>;

// The ends of a stage's travel in the axis's unit, as the target box counts.
struct TravelRange {
    double low = 0.0;
    double high = 0.0;
};

// Why a setting is refused: by the file's load (the setting is then not
// used) or by the dialog (nothing is stored).
struct MotionProblem {
    enum Kind {
        NotANumber,       // `text` of `key` reads as no finite number
        NegativeBacklash, // `value`
        UnknownApproach,  // `text`
        LowNotBelowHigh,  // `value` (low) and `other` (high)
        OutsideTravel,    // `key` = `value`, outside `travel`
        EndlessNeedsBoth, // one soft limit on a stage without travel ends
    };
    Kind kind = NotANumber;
    int axis = 0;
    QString key;
    QString text;
    double value = 0.0;
    double other = 0.0;
    TravelRange travel;

    bool operator==(const MotionProblem&) const = default;
};

// The problem in one sentence naming the axis, in English or Chinese.
QString motionProblemText(const MotionProblem& problem, bool english);

// The problems of the settings for a stage with this travel (nothing: a
// stage without travel ends, a rotary stage's endless travel): a negative
// backlash; a soft limit outside the travel; a low limit not below the high
// one; on a stage without travel ends, one limit without the other.
std::vector<MotionProblem> motionProblems(const AxisMotion& motion, int axis, const std::optional<TravelRange>& travel);

// The settings of an axis as loaded, and why any stored value is not used.
struct AxisMotionRead {
    AxisMotion motion;
    std::vector<MotionProblem> problems;
};

// Reads the axis's section. A missing file, section or key is unset. A value
// that cannot be read (no number, an unknown side) is not used and is named
// among the problems; so are settings refused by motionProblems: a refused
// backlash reads 0, refused soft limits read none, both of them, so that a
// load never keeps half of a pair the user set together.
AxisMotionRead readAxisMotion(const ProfileSnapshot& profile, int axis, const std::optional<TravelRange>& travel);

// Writes the four keys of the axis in one replace of the file (unset soft
// limits as empty values). Returns false when the write failed or a number
// is not finite.
[[nodiscard]] bool writeAxisMotion(const AxisMotion& motion, int axis, const QString& filePath);

// "below" / "above", as the file holds the side.
QString approachText(Approach approach);

} // namespace tarnix
