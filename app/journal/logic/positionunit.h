#pragma once
// The physical unit of an axis's positions (dblPos), named by its stage
// type: millimetres for translation stages and lab jacks, degrees for rotary
// and goniometer stages, none without a stage.

#include <cstdint>

namespace orvane::journal {

enum class PositionUnit { None, Millimetre, Degree };

inline PositionUnit unitOfStage(std::int16_t stageType)
{
    switch (stageType) {
    case 1: // translation stage
    case 4: // lab jack
        return PositionUnit::Millimetre;
    case 2: // rotary stage
    case 3: // goniometer stage
        return PositionUnit::Degree;
    default:
        return PositionUnit::None;
    }
}

} // namespace orvane::journal
