#pragma once
// Profile (INI) files as the parameter file and the port map use them:
// "[Section]" lines open sections, "key=value" lines hold values; section and
// key names are matched without regard to letter case; comments and lines we
// do not touch are kept as they are, byte for byte (the file is 8-bit text).
// A key is looked up in every section of the name, in file order: the first
// line holding it is the one read and replaced. Lines added take the file's
// line end; a new file uses CR LF. A UTF-8 byte-order mark at the start of
// the file is no part of its first line: reads skip it, writes keep it.
//
// Reading and rewriting are pure functions of the file's bytes
// (parseProfile, withValueWritten, withValuesWritten, withValueRemoved); the
// file functions wrap them. A write is a read-modify-write under the lock file
// "<file>.lock" beside the file, so that writers in several processes lose
// no entry, and replaces the file atomically through a temporary file
// "<file>.tmp-XXXXXX" in the same folder; temporary files of that name left
// by an interrupted write are removed by the next write of the file.

#include "filewrite.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace tarnix {

// Longest value text a read returns; longer values are cut.
inline constexpr int kProfileValueMax = 254;

// Every value of a profile file, parsed once and held in memory, so that a
// load reads the file once however many keys it looks up.
class ProfileSnapshot {
public:
    // The file as it is now; a missing or unreadable file is an empty profile.
    static ProfileSnapshot read(const QString& filePath);

    // The value of the key, with the rules of ReadIniValue: names matched
    // without regard to case and to blanks around them, the first line of the
    // key wins, at most kProfileValueMax characters, empty when missing.
    QString value(QStringView section, QStringView key) const;

private:
    friend ProfileSnapshot parseProfile(const QByteArray& bytes);

    // Values by case-folded section name, then by case-folded key name.
    QHash<QString, QHash<QString, QString>> m_sections;
};

// The snapshot of a file holding these bytes.
ProfileSnapshot parseProfile(const QByteArray& bytes);

// The bytes of the file after writing the key (see WriteIniValue); nothing
// when the section or key name could not stand in the file.
std::optional<QByteArray> withValueWritten(const QByteArray& original, QStringView section, QStringView key,
                                           QStringView value);

// One key of a write of several keys.
struct ProfileValue {
    QString section;
    QString key;
    QString value;
};

// The bytes of the file after writing the keys in order, each as
// withValueWritten writes it; nothing when any section or key name could not
// stand in the file.
std::optional<QByteArray> withValuesWritten(const QByteArray& original, const std::vector<ProfileValue>& values);

// The bytes of the file without any line of the key in the section;
// unchanged when there is none.
QByteArray withValueRemoved(const QByteArray& original, QStringView section, QStringView key);

// The value of the key, at most kProfileValueMax characters; an empty text
// when the file, the section or the key is missing.
QString ReadIniValue(const QString& section, const QString& key, const QString& filePath);

// Writes the key, creating the file, the section and the key as needed and
// replacing an existing value. The file is replaced atomically (the old file
// or the new one, never a torn one) and keeps its permissions. Control
// characters of the value, line breaks among them, are written as blanks, so
// a value never opens a key or a section; characters beyond Latin-1 are
// written as "?". Fails, with the reason, when the file could not be written (among
// others when its lock could not be had within some seconds), when an
// existing file could not be read, or when the section or key name could not
// stand in the file (empty, or holding "]", "=", a control character, or
// beginning with "[", ";" or "#").
FileWrite WriteIniValue(const QString& section, const QString& key, const QString& value, const QString& filePath);

// What a write does when the file already holds exactly the bytes it would
// write: leave the file alone, or replace it all the same (for a file that a
// command of the user writes each time it is given).
enum class SameBytes {
    LeaveFile,
    RewriteFile,
};

// Writes several keys that belong together in one read-modify-write and one
// atomic replace, so that the file holds all of the new values or none: with
// the rules and results of WriteIniValue, and nothing written when any name
// could not stand in the file.
FileWrite WriteIniValues(const std::vector<ProfileValue>& values, const QString& filePath,
                         SameBytes sameBytes = SameBytes::LeaveFile);

// Replaces the whole file with the bytes the way a key write replaces it:
// under the file's lock, atomically, keeping its permissions and removing
// the temporary files of interrupted writes. For files that are no profiles.
FileWrite WriteWholeFile(const QString& filePath, const QByteArray& bytes);

// Removes every line of the key in the section; fails when the file could
// not be written. A missing file or key is left as it is.
FileWrite RemoveIniValue(const QString& section, const QString& key, const QString& filePath);

} // namespace tarnix
