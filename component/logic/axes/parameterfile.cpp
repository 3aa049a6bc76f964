/*
 * Reads and writes one axis's "Dimension<n>" section of the parameter file. A SectionReader pulls
 * each key's leading number from a ProfileSnapshot into a record field and keeps the key that did
 * not fit, so readAxisFields can stop at the first bad key. Each writer collects ProfileValue
 * entries and hands them to WriteIniValues in one call. A history change is computed in memory by
 * recordInHistory, and writeHistoryChange repeats the same shift on the file when given its
 * `shifted`, reading the old entries from a fresh snapshot.
 */
#include "logic/axes/parameterfile.h"

#include "numbers.h"
#include "profilefile.h"

#include <cmath>
#include <vector>

namespace tarnix {
namespace {

// Reads the keys of one axis section into record fields, stopping at the
// first stored number that does not fit its field.
class SectionReader {
public:
    SectionReader(int axis, const ProfileSnapshot& profile) : section_(axisSection(axis)), profile_(profile) {}

    // Whole-number fields go through asWhole16/asWhole32, whose empty result makes store record
    // this key and return false.
    bool read(QStringView key, std::int16_t& field) { return store(key, asWhole16(value(key)), field); }
    bool read(QStringView key, std::int32_t& field) { return store(key, asWhole32(value(key)), field); }
    bool read(QStringView key, double& field)
    {
        // Only a finite number is stored; an infinite or NaN value counts as out of range for the
        // double field.
        const double number = value(key);
        return store(key, std::isfinite(number) ? std::optional<double>(number) : std::nullopt, field);
    }

    std::optional<FieldOutOfRange> failure() const { return failure_; }

private:
    // Every lookup is confined to this axis's section of the snapshot.
    double value(QStringView key) const { return leadingValue(profile_.value(section_, key)); }

    template <typename T>
    bool store(QStringView key, std::optional<T> number, T& field)
    {
        // failure_ is overwritten on each miss, but the && chains in readAxisFields stop at the
        // first false, so it names the first key that did not fit.
        if (!number) {
            failure_ = FieldOutOfRange{key.toString()};
            return false;
        }
        field = *number;
        return true;
    }

    QString section_;
    // A reference: the snapshot must outlive the reader, as it does for the local reader in
    // readAxisFields.
    const ProfileSnapshot& profile_;
    std::optional<FieldOutOfRange> failure_;
};

// For example ("AbsolutePos", 3) gives "AbsolutePos3".
QString historyKey(QStringView listName, int position) { return listName.toString() + QString::number(position); }

} // namespace

// Axis 0 is "Dimension1", so sections count from 1 while axes count from 0.
QString axisSection(int axis) { return QStringLiteral("Dimension%1").arg(axis + 1); }

std::optional<FieldOutOfRange> readAxisFields(AxisRecord& record, int axis, const QString& filePath)
{
    // Reads the whole file into a snapshot just for this one axis.
    return readAxisFields(record, axis, ProfileSnapshot::read(filePath));
}

std::optional<FieldOutOfRange> readAxisFields(AxisRecord& record, int axis, const ProfileSnapshot& profile)
{
    SectionReader in(axis, profile);
    // Type is read first because it decides which other keys are read; if it fails, no other field
    // is touched.
    if (!in.read(kTypeKey, record.intObjectType))
        return in.failure();
    if (hasStage(record.intObjectType)) {
        // Pitch is read twice, into Pitch and into dblLoadedPitch, so both start equal.
        // Short-circuiting leaves the fields after a failing key unchanged.
        const bool complete = in.read(kRunUnitKey, record.intRunUnit) && in.read(kMotorAngleKey, record.MotorAngle)
            && in.read(kPitchKey, record.Pitch) && in.read(kPitchKey, record.dblLoadedPitch)
            && in.read(kChuanDongValKey, record.ChuanDongVal) && in.read(kXiFenKey, record.XiFen)
            && in.read(kTravelKey, record.dblTravel);
        if (!complete)
            return in.failure();
    }
    // This check is separate from hasStage, so for a goniometer the stage fields are read first
    // and these three after them.
    if (record.intObjectType == GoniometerStage) {
        const bool complete = in.read(kZeroKey, record.lngZeroPos) && in.read(kLowTravelKey, record.lngLowTravel)
            && in.read(kHighTravelKey, record.lngHighTravel);
        if (!complete)
            return in.failure();
    }
    return std::nullopt;
}

FileWrite writeAxisFields(const AxisRecord& record, int axis, const QString& filePath)
{
    // "inf" or "nan" in the file would read back as 0.
    if (!std::isfinite(record.Pitch) || !std::isfinite(record.dblTravel))
        return FileWrite::failed(QStringLiteral("the screw lead or the travel is not a finite number"));
    const QString section = axisSection(axis);
    std::vector<ProfileValue> values;
    // Every value goes into the same section; nothing is written until the whole list is built.
    auto add = [&](QStringView key, const QString& text) { values.push_back({section, key.toString(), text}); };
    add(kTypeKey, QString::number(record.intObjectType));
    add(kRunUnitKey, QString::number(record.intRunUnit));
    add(kMotorAngleKey, QString::number(record.MotorAngle));
    // Doubles use shortestText and integers use QString::number.
    add(kPitchKey, shortestText(record.Pitch));
    add(kChuanDongValKey, QString::number(record.ChuanDongVal));
    add(kXiFenKey, QString::number(record.XiFen));
    add(kTravelKey, shortestText(record.dblTravel));
    // The zero and travel ends are written only for a goniometer stage.
    if (record.intObjectType == GoniometerStage) {
        add(kZeroKey, QString::number(record.lngZeroPos));
        add(kLowTravelKey, QString::number(record.lngLowTravel));
        add(kHighTravelKey, QString::number(record.lngHighTravel));
    }
    // One replace of the file: a writer stopped halfway leaves the old record whole.
    return WriteIniValues(values, filePath);
}

FileWrite writeReferenceZero(std::int32_t zeroSteps, int axis, const QString& filePath)
{
    // Only the Zero key is passed, so the rest of the record is not rewritten.
    return WriteIniValue(axisSection(axis), kZeroKey.toString(), QString::number(zeroSteps), filePath);
}

bool isHistoryList(QStringView listName) { return listName == kRelativeHistory || listName == kAbsoluteHistory; }

HistoryEntries readHistory(QStringView listName, int axis, const QString& filePath)
{
    return readHistory(listName, axis, ProfileSnapshot::read(filePath));
}

HistoryEntries readHistory(QStringView listName, int axis, const ProfileSnapshot& profile)
{
    const QString section = axisSection(axis);
    HistoryEntries entries;
    // File keys 1 to 5 map to entries 0 to 4.
    for (int k = 0; k < kHistorySize; ++k)
        entries[std::size_t(k)] = profile.value(section, historyKey(listName, k + 1));
    return entries;
}

HistoryChange recordInHistory(const HistoryEntries& entries, const QString& value)
{
    // Example: with {"a","b","","",""} and value "c", the scan stops at 2 on the empty entry. The
    // result is {"c","a","b","",""}. With value "b" it stops at 1 and gives {"b","a","","",""}.
    // With five other entries, stop is 5, shifted becomes 4 and the last entry is dropped.
    int stop = 0;
    while (stop < kHistorySize && entries[std::size_t(stop)] != value && !entries[std::size_t(stop)].isEmpty())
        ++stop;
    HistoryChange change{entries, stop < kHistorySize ? stop : kHistorySize - 1};
    // The copy runs from high to low so each entry is copied before the one below overwrites it.
    for (int k = change.shifted; k >= 1; --k)
        change.entries[std::size_t(k)] = change.entries[std::size_t(k - 1)];
    change.entries[0] = value;
    return change;
}

FileWrite writeHistoryChange(QStringView listName, int axis, int shifted, const QString& value, const QString& filePath)
{
    // Rejects a shift outside 0 to 4 before anything is read or written.
    if (shifted < 0 || shifted >= kHistorySize)
        return FileWrite::failed(QStringLiteral("no such history entry"));
    const QString section = axisSection(axis);
    // Each key moved is read before any write reaches it; the keys are
    // replaced together, so that no entry is ever found twice in the file.
    const ProfileSnapshot stored = ProfileSnapshot::read(filePath);
    std::vector<ProfileValue> values;
    // For example, shifted 2 gives key3 = stored key2, key2 = stored key1, then key1 = value.
    // Every source comes from the snapshot, so the order of the entries does not matter.
    for (int k = shifted; k >= 1; --k)
        values.push_back({section, historyKey(listName, k + 1), stored.value(section, historyKey(listName, k))});
    values.push_back({section, historyKey(listName, 1), value});
    return WriteIniValues(values, filePath);
}

} // namespace tarnix
