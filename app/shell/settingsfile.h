#pragma once
// Info.ini, the application's settings file beside its executable: the
// language in section "Set Language", key "Language", and the serial port of
// the last successful connection in section "Port", key "Com". Read and
// written with the profile-file helpers of the parameter file (atomic replace
// under a lock).

#include "filewrite.h"

#include <QString>
#include <cstdint>

namespace orvane {

struct ShellSettings {
    std::int16_t intAppLanguage = 0; // 1 English, any other value Chinese
    std::int16_t intComPort = 0;     // 1 to 16 when a connection ever succeeded
};

inline constexpr auto kSettingsFileName = "Info.ini";

// "Info.ini" in the folder.
QString settingsFilePath(const QString& folder);

// Reads "Language", then "Com". The first value that is empty, not a number
// or beyond the 16-bit range ends the reading with the language 0 (Chinese)
// and the port left at 0. Never reports anything.
ShellSettings LoadSettings(const QString& filePath);

// Writes "Language" and then "Com" in one replace of the file: it holds both
// new values or both old ones. The file is replaced even when it holds these
// values already. Fails with the reason when the file could not be written
// (the values stay in memory).
tarnix::FileWrite SaveSettings(const QString& filePath, const ShellSettings& settings);

} // namespace orvane
