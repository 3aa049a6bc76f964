#include "logic/axes/axissettings.h"

#include "numbers.h"

#include <cmath>

namespace tarnix {

namespace {

const QString kNoneEnglish = QStringLiteral("None");
const QString kNoneChinese = QStringLiteral("无");

// The number in a box: the leading number of its text, 0 without one.
double numberIn(const QString& text) { return leadingValue(text); }

bool isStageOf(int stageType, std::initializer_list<int> types)
{
    for (int type : types)
        if (stageType == type)
            return true;
    return false;
}

// A ratio or screw lead must be positive unless an entry after "None" is
// picked from the list.
bool notPositive(int selection, const QString& text) { return selection < 1 && numberIn(text) <= 0.0; }

// The ratio is stored as a whole number: one that rounds to 0 would be stored
// as 0, and no connection could load it (the minimum displacement divides by it).
bool ratioNotPositive(int selection, const QString& text)
{
    return selection < 1 && roundHalfEven(numberIn(text)) <= 0.0;
}

// The negative and positive travel are stored as whole numbers, and a move
// of a goniometer with a reference zero is checked against them: an empty
// box or one that rounds to 0 would store a range the stage cannot move in.
bool travelLimitNotPositive(const QString& text)
{
    return !isNumber(text) || !(roundHalfEven(numberIn(text)) > 0.0);
}

std::optional<SettingsRefusal> refusedByChecks(const SettingsPageValues& page)
{
    const int type = page.stageType;
    if (type == -1)
        return SettingsRefusal{MessageId::StageTypeFromList, SettingsBox::ObjectType};
    if (!hasStage(std::int16_t(type)))
        return std::nullopt;
    if (page.runUnit == NoRunUnit)
        return SettingsRefusal{MessageId::RunUnitFromList, SettingsBox::RunUnit};
    if (page.runUnit == MillimetreUnit && type == RotaryStage)
        return SettingsRefusal{MessageId::RotaryUnitNotMillimetre, SettingsBox::RunUnit};
    if (page.runUnit == MillimetreUnit && type == GoniometerStage)
        return SettingsRefusal{MessageId::GoniometerUnitNotMillimetre, SettingsBox::RunUnit};
    if (page.runUnit == DegreeUnit && type == TranslationStage)
        return SettingsRefusal{MessageId::TranslationUnitNotDegree, SettingsBox::RunUnit};
    if (page.motorAngle == -1)
        return SettingsRefusal{MessageId::StepperAngleFromList, SettingsBox::MotorAngle};
    if (type == LabJack && notPositive(page.pitchSelection, page.pitch))
        return SettingsRefusal{MessageId::ScrewLeadNotPositive, SettingsBox::Pitch};
    if (isStageOf(type, {RotaryStage, GoniometerStage, LabJack}) && ratioNotPositive(page.ratioSelection, page.ratio))
        return SettingsRefusal{MessageId::RatioNotPositive, SettingsBox::ChuanDong};
    if (page.xiFen == -1)
        return SettingsRefusal{MessageId::SubdivisionFromList, SettingsBox::XiFen};
    // The travel of a goniometer with a reference zero is checked too,
    // although its box is hidden then.
    if (isStageOf(type, {TranslationStage, GoniometerStage, LabJack})) {
        if (page.travel.isEmpty())
            return SettingsRefusal{MessageId::TravelEmpty, SettingsBox::Travel};
        if (numberIn(page.travel) <= 0.0)
            return SettingsRefusal{MessageId::TravelNotPositive, SettingsBox::Travel};
    }
    if (type == GoniometerStage && page.referenceZero) {
        if (travelLimitNotPositive(page.lowTravel))
            return SettingsRefusal{MessageId::NegativeTravelNotPositive, SettingsBox::LowTravel};
        if (travelLimitNotPositive(page.highTravel))
            return SettingsRefusal{MessageId::PositiveTravelNotPositive, SettingsBox::HighTravel};
    }
    return std::nullopt;
}

} // namespace

bool pageDiffersFromRecord(const SettingsPageValues& page, const AxisRecord& record)
{
    return page.stageType != record.intObjectType || page.runUnit != record.intRunUnit
        || page.motorAngle != record.MotorAngle || numberIn(page.pitch) != record.Pitch
        || numberIn(page.ratio) != record.ChuanDongVal || page.xiFen != record.XiFen
        || numberIn(page.travel) != record.dblTravel || numberIn(page.lowTravel) != record.lngLowTravel
        || numberIn(page.highTravel) != record.lngHighTravel;
}

std::optional<MessageId> leavingBoxRefusal(SettingsBox box, QStringView text)
{
    const bool noneAccepted = box == SettingsBox::Pitch || box == SettingsBox::ChuanDong;
    if (isNumber(text) || (noneAccepted && (text == kNoneEnglish || text == kNoneChinese)))
        return std::nullopt;
    switch (box) {
    case SettingsBox::Travel:
        return MessageId::TravelNotNumeric;
    case SettingsBox::LowTravel:
        return MessageId::NegativeTravelNotNumeric;
    case SettingsBox::HighTravel:
        return MessageId::PositiveTravelNotNumeric;
    case SettingsBox::Pitch:
        return MessageId::ScrewLeadNotNumeric;
    case SettingsBox::ChuanDong:
        return MessageId::RatioNotNumeric;
    default: // the other boxes are not checked on leaving
        return std::nullopt;
    }
}

std::variant<AxisSettings, SettingsRefusal> checkApply(const SettingsPageValues& page)
{
    if (const auto refusal = refusedByChecks(page))
        return *refusal;

    // Every number is converted before anything is stored: a value that its
    // field cannot hold refuses the page as a check does.
    AxisSettings settings;
    settings.intObjectType = std::int16_t(page.stageType);
    settings.intRunUnit = std::int16_t(page.runUnit);
    settings.MotorAngle = std::int16_t(page.motorAngle);
    settings.XiFen = std::int16_t(page.xiFen);

    settings.Pitch = numberIn(page.pitch);
    if (!std::isfinite(settings.Pitch))
        return SettingsRefusal{MessageId::ScrewLeadTooLarge, SettingsBox::Pitch};
    const auto ratio = asWhole16(numberIn(page.ratio));
    if (!ratio)
        return SettingsRefusal{MessageId::RatioTooLarge, SettingsBox::ChuanDong};
    settings.ChuanDongVal = *ratio;
    settings.dblTravel = numberIn(page.travel);
    if (!std::isfinite(settings.dblTravel))
        return SettingsRefusal{MessageId::TravelTooLarge, SettingsBox::Travel};
    const auto low = asWhole32(numberIn(page.lowTravel));
    if (!low)
        return SettingsRefusal{MessageId::NegativeTravelTooLarge, SettingsBox::LowTravel};
    settings.lngLowTravel = *low;
    const auto high = asWhole32(numberIn(page.highTravel));
    if (!high)
        return SettingsRefusal{MessageId::PositiveTravelTooLarge, SettingsBox::HighTravel};
    settings.lngHighTravel = *high;
    return settings;
}

void storeAxisSettings(AxisRecord& record, const AxisSettings& settings)
{
    record.intObjectType = settings.intObjectType;
    record.intRunUnit = settings.intRunUnit;
    record.MotorAngle = settings.MotorAngle;
    record.XiFen = settings.XiFen;
    record.Pitch = settings.Pitch;
    record.ChuanDongVal = settings.ChuanDongVal;
    record.dblTravel = settings.dblTravel;
    record.lngLowTravel = settings.lngLowTravel;
    record.lngHighTravel = settings.lngHighTravel;
}

} // namespace tarnix
