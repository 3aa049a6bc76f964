#pragma once
// Project files (".arp"): TAB-separated lines ending with CR LF.
//
//   1  participation flags, total cycles
//   2  six initial positions
//   3  six unit codes
//   4  number of steps n
//   5… one line per step: axis, displacement, speed, delay, running time
//
// The reader is a pure function of the bytes; the writer replaces a file
// atomically.

#include "autorunproject.h"

#include "filewrite.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvane::autorun {

// The file text of a record: the step lines for s = 0 to n − 1, n being the
// record's step count; no empty line after the last one.
QByteArray projectFileText(const AutoRunProject& record);

// What opening a file yields: the record (named by `path`) and the values the
// panel takes from it, already converted.
struct ProjectFileContent {
    AutoRunProject record;
    // For axes flagged "1": the unit list position and the initial position
    // as its shortest number text.
    std::array<int, kAxisCount> units{};
    std::array<QString, kAxisCount> startTexts;
    std::int32_t totalCycles = 0;
    // The axis index of every step, in file order.
    std::vector<int> stepAxes;
};

// Reads a project file. Nothing when a line or field is missing, a number
// that the panel needs is no number or does not fit, or a unit code of a
// taking-part axis is not 0 to 2. A line feed after a CR counts as leading
// white space of the next line; fields beyond those named and lines after the
// last step are ignored. When nothing is read, `badLine` (if given) receives
// the number (from 1) of the first line found wrong or missing.
std::optional<ProjectFileContent> readProjectFile(const QByteArray& bytes, const QString& path, int* badLine = nullptr);

// The whole file, or an empty text when it cannot be read.
QByteArray readWholeFile(const QString& path);
// Writes to a temporary file "<path>.tmp-XXXXXX" beside `path` and renames it
// over the old one, under the lock "<path>.lock" as the profile files are
// written; a temporary file left by a save that was stopped is removed by the
// next save. Fails with the reason when anything fails (the old file is then
// left as it was).
tarnix::FileWrite writeFileAtomically(const QString& path, const QByteArray& bytes);

// The project name shown for a path: longer than 36 characters, its first 3,
// "..." and its last 30.
QString shownProjectName(const QString& path);

// The filter of both file dialogs.
inline constexpr const char* kProjectFileFilter = "Auto Run Project(*.arp)|*.arp";

} // namespace orvane::autorun
