#pragma once
// Profile (INI) files as the parameter file and the port map use them:
// "[Section]" lines open sections, "key=value" lines hold values; section and
// key names are matched without regard to letter case; comments and lines we
// do not touch are kept as they are, byte for byte (the file is 8-bit text).
// A key is looked up in every section of the name, in file order: the first
// line holding it is the one read and replaced. Lines added take the file's
// line end; a new file uses CR LF.

#include <QString>

namespace tarnix {

// Longest value text a read returns; longer values are cut.
inline constexpr int kProfileValueMax = 254;

// The value of the key, at most kProfileValueMax characters; an empty text
// when the file, the section or the key is missing.
QString ReadIniValue(const QString& section, const QString& key, const QString& filePath);

// Writes the key, creating the file, the section and the key as needed and
// replacing an existing value. The file is replaced atomically (the old file
// or the new one, never a torn one). Control characters of the value, line
// breaks among them, are written as blanks, so a value never opens a key or
// a section; characters beyond Latin-1 are written as "?". Returns false
// when the file could not be written, when an existing file could not be
// read, or when the section or key name could not stand in the file (empty,
// or holding "]", "=", a control character, or beginning with "[" or ";").
bool WriteIniValue(const QString& section, const QString& key, const QString& value, const QString& filePath);

// Removes every line of the key in the section; returns false when the file
// could not be written. A missing file or key is left as it is.
bool RemoveIniValue(const QString& section, const QString& key, const QString& filePath);

} // namespace tarnix
