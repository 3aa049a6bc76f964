#pragma once
// The per-port parameter file: one "Dimension<n>" section per axis with the
// axis record's keys and the input histories of the manual page.

#include "logic/axes/axisrecord.h"
#include "parameterfilename.h"
#include "profilefile.h"

#include <QString>

#include <array>
#include <optional>

namespace tarnix {

// Keys of an axis section.
inline constexpr QStringView kTypeKey = u"Type";
inline constexpr QStringView kRunUnitKey = u"RunUnit";
inline constexpr QStringView kMotorAngleKey = u"MotorAngle";
inline constexpr QStringView kPitchKey = u"Pitch";
inline constexpr QStringView kChuanDongValKey = u"ChuanDongVal";
inline constexpr QStringView kXiFenKey = u"XiFen";
inline constexpr QStringView kTravelKey = u"Travel";
inline constexpr QStringView kZeroKey = u"Zero";
inline constexpr QStringView kLowTravelKey = u"LowTravel";
inline constexpr QStringView kHighTravelKey = u"HighTravel";

// History lists: the key is the list name followed by 1 to 5.
inline constexpr QStringView kRelativeHistory = u"RelativePos"; // increment box
inline constexpr QStringView kAbsoluteHistory = u"AbsolutePos"; // target box
inline constexpr int kHistorySize = 5;
using HistoryEntries = std::array<QString, kHistorySize>;

// "Dimension" + (axis + 1).
QString axisSection(int axis);

// Why a read of the axis fields stopped: the stored number of the key does
// not fit its field (a whole number beyond its integer type, or a decimal
// number too large to hold).
struct FieldOutOfRange {
    QString key;
};

// Reads the axis's fields as a connection loads them: "Type" always; when
// the type is 1 to 4 also "RunUnit", "MotorAngle", "Pitch" (into Pitch),
// "Pitch" again (into dblLoadedPitch), "ChuanDongVal", "XiFen" and "Travel";
// when it is 3 also "Zero", "LowTravel" and "HighTravel". A missing key or a
// text without a leading number reads 0. Each field is replaced as soon as
// it is read; on a number out of range the read stops there, the fields read
// before stay replaced and the error is returned. Other fields keep their
// values. A load of every axis reads the file once into a snapshot and
// passes it; the form with the path reads the file for this one axis.
[[nodiscard]] std::optional<FieldOutOfRange> readAxisFields(AxisRecord& record, int axis,
                                                            const ProfileSnapshot& profile);
[[nodiscard]] std::optional<FieldOutOfRange> readAxisFields(AxisRecord& record, int axis, const QString& filePath);

// Writes the keys an Apply stores, in order: "Type", "RunUnit",
// "MotorAngle", "Pitch", "ChuanDongVal", "XiFen", "Travel", and for a
// goniometer stage "Zero", "LowTravel", "HighTravel", all in one replace of
// the file: it holds the whole old record or the whole new one. Fails when
// the write failed; writes nothing and fails when the screw lead or the
// travel is not a finite number, which no text in the file could give back.
FileWrite writeAxisFields(const AxisRecord& record, int axis, const QString& filePath);

// Stores the reference zero of the axis (key "Zero").
FileWrite writeReferenceZero(std::int32_t zeroSteps, int axis, const QString& filePath);

// "RelativePos" and "AbsolutePos" are the history lists; any other name is none.
bool isHistoryList(QStringView listName);

// The five entries of a history list as stored, empty texts included.
HistoryEntries readHistory(QStringView listName, int axis, const ProfileSnapshot& profile);
HistoryEntries readHistory(QStringView listName, int axis, const QString& filePath);

// Recording a value: entries 0 to 4 are scanned up to the first one equal to
// the value (exact text) or empty, at position i (5 when none); n = i, or 4
// when i is 5. Entries n..1 take the entry before them and entry 0 the value.
struct HistoryChange {
    HistoryEntries entries;
    int shifted = 0; // n
};
HistoryChange recordInHistory(const HistoryEntries& entries, const QString& value);

// The file side of recording: for k = shifted down to 1 the key k + 1 takes
// the value stored under key k, then key 1 takes the value, all in one
// replace of the file. Fails when the write failed; a shift outside 0 to 4
// writes nothing and fails.
FileWrite writeHistoryChange(QStringView listName, int axis, int shifted, const QString& value,
                             const QString& filePath);

} // namespace tarnix
