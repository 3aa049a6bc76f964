#pragma once
// The motion log as a CSV file: UTF-8 with a byte-order mark (so that
// spreadsheet programs read Chinese texts right), a header row, the columns
// of the log panel, CR LF line ends, and fields holding a comma, a quote or
// a line break in quotes with their quotes doubled.

#include <tarnix/motionreport.h>

#include <QByteArray>
#include <vector>

namespace orvane::journal {

QByteArray motionLogCsv(const std::vector<tarnix::MotionReport>& entries, bool english);

} // namespace orvane::journal
