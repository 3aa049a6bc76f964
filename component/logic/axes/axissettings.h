#pragma once
// The rules of an axis's parameter settings page without its widgets: what
// the page holds, whether it differs from the axis record, the check of a box
// the user leaves, the checks of Apply in their order, and the fields an
// accepted page stores. The page hands its values over as plain data.

#include "logic/axes/axisrecord.h"
#include "logic/controller/componentmessages.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <variant>

namespace tarnix {

// The boxes of a settings page that a rule can name.
enum class SettingsBox {
    ObjectType, // stage type
    RunUnit,
    MotorAngle, // stepper angle
    XiFen,      // subdivision
    Pitch,      // screw lead
    ChuanDong,  // transmission ratio
    Travel,
    LowTravel,  // negative travel of a goniometer with a reference zero
    HighTravel, // positive travel
};

// What a settings page holds. A selection is the list position selected in
// a box: -1 when nothing is selected, which is also the case when the user
// typed the text instead of picking an entry.
struct SettingsPageValues {
    int stageType = -1;
    int runUnit = -1;
    int motorAngle = -1;
    int xiFen = -1;
    int pitchSelection = -1;
    int ratioSelection = -1;
    QString pitch;
    QString ratio;
    QString travel;
    QString lowTravel;
    QString highTravel;
    // The axis has a reference zero: a goniometer stage then runs between its
    // negative and positive travel instead of within its travel.
    bool referenceZero = false;
};

// The record fields an Apply stores, converted and known to fit.
struct AxisSettings {
    std::int16_t intObjectType = NoStage;
    std::int16_t intRunUnit = NoRunUnit;
    std::int16_t MotorAngle = -1;
    std::int16_t XiFen = -1;
    double Pitch = 0.0;
    std::int16_t ChuanDongVal = 0;
    double dblTravel = 0.0;
    std::int32_t lngLowTravel = 0;
    std::int32_t lngHighTravel = 0;

    bool operator==(const AxisSettings&) const = default;
};

// Why the page cannot be applied: the message to show and the box that
// gets the focus.
struct SettingsRefusal {
    MessageId message;
    SettingsBox box;

    bool operator==(const SettingsRefusal&) const = default;
};

// The page shows something other than the record: a selection differs from
// its code, or the number in a box (its leading number, 0 without one) from
// its field.
bool pageDiffersFromRecord(const SettingsPageValues& page, const AxisRecord& record);

// The focus leaves a box whose text is checked on leaving (travel, negative
// and positive travel, screw lead, ratio): the message when the text is not
// a number. An empty text is no number; the screw lead and the ratio also
// take "None" and "无".
std::optional<MessageId> leavingBoxRefusal(SettingsBox box, QStringView text);

// Apply's checks in their order, then the conversion of every box that is
// stored, so that a refused page stores nothing at all. A page without stage
// (type 0) skips the checks but not the conversions. A goniometer stage with
// a reference zero needs a negative and a positive travel that are positive
// numbers, also as the whole numbers they are stored as.
std::variant<AxisSettings, SettingsRefusal> checkApply(const SettingsPageValues& page);

// Writes the applied fields into the record; nothing else of it changes.
void storeAxisSettings(AxisRecord& record, const AxisSettings& settings);

} // namespace tarnix
