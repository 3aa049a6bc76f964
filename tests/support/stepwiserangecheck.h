#pragma once
// The travel-range check by visiting every repetition of every step of every
// cycle in turn: the reference the closed-form CheckTravelRange is held
// against (its time grows with cycles × repetitions).

#include "projectcheck.h"

#include <optional>

namespace orvane::autorun {

// The same verdict as CheckTravelRange.
std::optional<tarnix::Message> CheckTravelRangeStepwise(const AutoRunProject& record, const TravelInput& input,
                                                        int language);

} // namespace orvane::autorun
