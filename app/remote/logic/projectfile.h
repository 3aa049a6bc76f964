#pragma once
// What project.open takes: a regular file of at most a mebibyte that the
// user may read. It is judged from the file's status alone, which answers
// at once: opening a FIFO or a device could wait without end, and a huge
// file would be read on the window's thread.

#include "remotedevice.h"

#include <QString>

namespace orvane::remote {

inline constexpr qint64 kLargestProjectFile = 1024 * 1024;

// The refusal of the file at `path` (relative to the program's working
// folder), or none when the window may try to open it (a missing file is
// refused by the window's open, with its own message).
Refusal projectFileRefusal(const QString& path, bool english);

} // namespace orvane::remote
