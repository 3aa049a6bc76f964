#pragma once
// One entry of the motion log as one line of JSON (JSON Lines): the motion
// report of the component with its times in UTC with milliseconds
// ("2024-05-01T12:34:56.789Z"), and the outcome, cause and kind as words.
//
// {"time":"…","started":"…","port":1,"axis":0,"kind":"move","requested":400,
//  "steps_before":0,"steps_after":400,"position_before":0,"position_after":1,
//  "unit":"mm","stage":1,"speed":100,"source":"manual","outcome":"done",
//  "cause":"","detail":"","position_read":true}

#include <tarnix/motionreport.h>

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace orvane::journal {

// The line, ending with LF.
QByteArray motionLogLine(const tarnix::MotionReport& report);

// The entry of a line (with or without its LF); nothing when the line is no
// complete entry (a line cut short by a crash, a foreign line).
std::optional<tarnix::MotionReport> parseMotionLogLine(QByteArrayView line);

} // namespace orvane::journal
