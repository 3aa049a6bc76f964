/*
 * Defines, writes and checks the well-known content of each generation of the three saved files.
 * The parameter file changes piecemeal, since each generation saves one part of one axis, so its
 * expected state is a model built by replaying applySave for every generation up to g. That model
 * drives holdsParameters (fields, history and line count) and restoreParameters. Info.ini and the
 * project are saved whole from settingsAt and projectAt, so their checks compare the values read
 * back, or the bytes, directly. holdsGeneration rejects any file whose bytes do not end with CRLF
 * before the per-file check runs.
 */
#include "generations.h"

#include "logic/axes/parameterfile.h"
#include "projectfile.h"
#include "shell/settingsfile.h"

#include <QDir>
#include <QFile>

#include <set>
#include <vector>

namespace crashsafe {
namespace {

using tarnix::AxisRecord;

// ---- The parameter file ----
//
// Generation g saves one thing of axis (g / 3) % 2, in turn: its settings
// page (ten keys), an entry of its increment history (up to five keys moved)
// or its reference zero. Generation 0 stores the settings of the first axis.

constexpr int kParameterAxes = 2;
enum class ParameterSave { AxisSettings, HistoryEntry, ReferenceZero };

// Three generations in a row go to one axis and then the other axis takes the next three:
// generations 0 to 2 go to axis 0, 3 to 5 to axis 1, 6 to 8 to axis 0 again. Generation 7 gives
// axis (7 / 3) % 2 = 0 and save 7 % 3 = 1, a history entry.
int savedAxis(int generation) { return (generation / 3) % kParameterAxes; }
ParameterSave parameterSave(int generation) { return ParameterSave(generation % 3); }

// Every field is derived from the generation, so two generations differ. Generation 3 gives run
// unit 0, motor angle 1, pitch 3.25, ratio 4, subdivision 3, travel 2.5, zero 21, low travel 3 and
// high travel 4. High travel is always low travel plus one.
AxisRecord settingsOf(int generation)
{
    AxisRecord record;
    record.intObjectType = tarnix::GoniometerStage; // the type that stores every key
    record.intRunUnit = std::int16_t(generation % 3);
    record.MotorAngle = std::int16_t(generation % 2);
    record.Pitch = generation + 0.25;
    record.ChuanDongVal = std::int16_t(generation % 1000 + 1);
    record.XiFen = std::int16_t(generation % 4);
    record.dblTravel = generation * 0.5 + 1;
    record.lngZeroPos = 7 * generation;
    record.lngLowTravel = generation % 90;
    record.lngHighTravel = generation % 90 + 1;
    return record;
}
// For example, generation 4 records "4.5" in the history and generation 5 stores the reference
// zero -15.
QString historyValueOf(int generation) { return QStringLiteral("%1.5").arg(generation); }
std::int32_t referenceZeroOf(int generation) { return -3 * generation; }

// Positions start at 1, so position 1 is the history key's text followed by "1".
QString historyKey(int position) { return tarnix::kRelativeHistory.toString() + QString::number(position); }

// What the file holds of one axis after a generation.
struct AxisModel {
    // Counts the lines the axis section must hold, and tells restoreParameters which savers to
    // replay.
    std::set<QString> keys; // the keys written so far
    AxisRecord stored;      // the stored fields, reference zero included
    tarnix::HistoryEntries history;
};
using ParameterModel = std::array<AxisModel, kParameterAxes>;

// Applies the same save that writeParameters makes for this generation, but to the model instead
// of the file.
void applySave(ParameterModel& model, int generation)
{
    AxisModel& axis = model[std::size_t(savedAxis(generation))];
    switch (parameterSave(generation)) {
    case ParameterSave::AxisSettings:
        // A settings save replaces the whole stored record, its zero included, so it overrides an
        // earlier reference zero with 7 * g.
        axis.stored = settingsOf(generation);
        for (QStringView key : {tarnix::kTypeKey, tarnix::kRunUnitKey, tarnix::kMotorAngleKey, tarnix::kPitchKey,
                                tarnix::kChuanDongValKey, tarnix::kXiFenKey, tarnix::kTravelKey, tarnix::kZeroKey,
                                tarnix::kLowTravelKey, tarnix::kHighTravelKey})
            axis.keys.insert(key.toString());
        break;
    case ParameterSave::HistoryEntry: {
        // The model's own history decides what moves. A change that shifted two entries marks
        // positions 1 to 3 as written, because k runs from 0 to shifted inclusive.
        const tarnix::HistoryChange change = tarnix::recordInHistory(axis.history, historyValueOf(generation));
        axis.history = change.entries;
        for (int k = 0; k <= change.shifted; ++k)
            axis.keys.insert(historyKey(k + 1));
        break;
    }
    case ParameterSave::ReferenceZero:
        // Only the zero changes. The other fields keep what the last settings save left, or the
        // record's defaults if the axis never had one.
        axis.stored.lngZeroPos = referenceZeroOf(generation);
        axis.keys.insert(tarnix::kZeroKey.toString());
        break;
    }
}

// Models are built once, generation after generation.
const ParameterModel& parameterModelAt(int generation)
{
    // Lazily grown cache: models[i] is the state after generation i. Each new entry copies the
    // previous one and applies generation models.size(). Asking for generation 5 first builds 0 to
    // 5 in order.
    static std::vector<ParameterModel> models;
    while (int(models.size()) <= generation) {
        ParameterModel next = models.empty() ? ParameterModel{} : models.back();
        applySave(next, int(models.size()));
        models.push_back(next);
    }
    return models[std::size_t(generation)];
}

// Compares only the ten fields the file stores. Any other member of AxisRecord is ignored.
bool sameStoredFields(const AxisRecord& a, const AxisRecord& b)
{
    return a.intObjectType == b.intObjectType && a.intRunUnit == b.intRunUnit && a.MotorAngle == b.MotorAngle
        && a.Pitch == b.Pitch && a.ChuanDongVal == b.ChuanDongVal && a.XiFen == b.XiFen && a.dblTravel == b.dblTravel
        && a.lngZeroPos == b.lngZeroPos && a.lngLowTravel == b.lngLowTravel && a.lngHighTravel == b.lngHighTravel;
}

// Lines that are not blank: sections and keys.
int filledLines(const QByteArray& bytes)
{
    // Trimming makes blank lines, and a lone carriage return left by the CRLF split, count as
    // empty.
    int count = 0;
    for (const QByteArray& line : bytes.split('\n'))
        count += line.trimmed().isEmpty() ? 0 : 1;
    return count;
}

bool holdsParameters(const QByteArray& bytes, int generation)
{
    const ParameterModel& model = parameterModelAt(generation);
    const tarnix::ProfileSnapshot profile = tarnix::parseProfile(bytes);
    int lines = 0;
    for (int axis = 0; axis < kParameterAxes; ++axis) {
        const AxisModel& expected = model[std::size_t(axis)];
        AxisRecord read;
        // The file is rejected when readAxisFields gives a true result for this axis.
        if (tarnix::readAxisFields(read, axis, profile))
            return false;
        // The zero is taken straight from the axis section, so a reference zero saved without
        // settings is still compared.
        read.lngZeroPos = profile.value(tarnix::axisSection(axis), tarnix::kZeroKey).toInt();
        if (!sameStoredFields(read, expected.stored)
            || tarnix::readHistory(tarnix::kRelativeHistory, axis, profile) != expected.history)
            return false;
        // An axis contributes its section line plus one line per key written, and nothing if it
        // was never saved. After generation 0, axis 0 has ten keys and gives 11 lines, axis 1
        // gives 0, so 11 lines are expected. The exact count rejects any extra or duplicated line.
        lines += expected.keys.empty() ? 0 : 1 + int(expected.keys.size());
    }
    return filledLines(bytes) == lines;
}

// Uses one product saver per generation, chosen by the same rule as applySave.
bool writeParameters(const QString& path, int generation)
{
    const int axis = savedAxis(generation);
    switch (parameterSave(generation)) {
    case ParameterSave::AxisSettings:
        return tarnix::writeAxisFields(settingsOf(generation), axis, path);
    case ParameterSave::HistoryEntry: {
        // As the manual page records a value: the stored list, then the change.
        const QString value = historyValueOf(generation);
        // The history comes from the file on disk, not from the model, so the shifted count is
        // what the product would compute from the stored list.
        const auto change
            = tarnix::recordInHistory(tarnix::readHistory(tarnix::kRelativeHistory, axis, path), value);
        return tarnix::writeHistoryChange(tarnix::kRelativeHistory, axis, change.shifted, value, path);
    }
    case ParameterSave::ReferenceZero:
        return tarnix::writeReferenceZero(referenceZeroOf(generation), axis, path);
    }
    return false;
}

// Rebuilds the model's state with the product savers after the file was removed. The settings
// saver is used if the type key was ever written, since the stored record already carries the
// latest zero. Otherwise the reference zero is written alone if it was saved. Then each history
// position written so far is set directly. It stops at the first failed write.
bool restoreParameters(const QString& path, int generation)
{
    const ParameterModel& model = parameterModelAt(generation);
    for (int axis = 0; axis < kParameterAxes; ++axis) {
        const AxisModel& saved = model[std::size_t(axis)];
        bool written = true;
        if (saved.keys.count(tarnix::kTypeKey.toString()))
            written = tarnix::writeAxisFields(saved.stored, axis, path);
        else if (saved.keys.count(tarnix::kZeroKey.toString()))
            written = tarnix::writeReferenceZero(saved.stored.lngZeroPos, axis, path);
        for (int k = 0; k < tarnix::kHistorySize && written; ++k) {
            if (saved.keys.count(historyKey(k + 1)))
                written = tarnix::WriteIniValue(tarnix::axisSection(axis), historyKey(k + 1),
                                                saved.history[std::size_t(k)], path);
        }
        if (!written)
            return false;
    }
    return true;
}

// ---- Info.ini ----

orvane::ShellSettings settingsAt(int generation)
{
    // Generation 2 gives language 2 and COM port 20002.
    return {std::int16_t(generation), std::int16_t(20000 + generation)};
}

// The values are read back through LoadSettings from the path, while the line count uses the raw
// bytes: two section lines plus two key lines make 4.
bool holdsSettings(const QByteArray& bytes, const QString& path, int generation)
{
    const orvane::ShellSettings read = orvane::LoadSettings(path);
    const orvane::ShellSettings expected = settingsAt(generation);
    // Two sections of one key each.
    return read.intAppLanguage == expected.intAppLanguage && read.intComPort == expected.intComPort
        && filledLines(bytes) == 4;
}

// ---- The auto-run project ----

orvane::autorun::AutoRunProject projectAt(int generation)
{
    using namespace orvane::autorun;
    AutoRunProject project;
    for (int axis = 0; axis < kAxisCount; ++axis) {
        // One character per axis, taken from bit `axis` of the generation: generation 5 (binary
        // 101) gives '1', '0', '1' for the first three axes.
        project.strAxisFlags += (generation >> axis) & 1 ? u'1' : u'0';
        // Generation 2 gives axis 1 the start position "21.5".
        project.strStartPos[std::size_t(axis)] = QStringLiteral("%1.5").arg(generation * 10 + axis);
        project.strUnit[std::size_t(axis)] = QString::number((generation + axis) % 3);
    }
    project.strTotalCycles = QString::number(generation + 1);
    // Ranges from 1 to 40 steps: generation 41 gives 2 steps.
    const int steps = 1 + generation % 40; // files of several sizes
    project.strStepCount = QString::number(steps);
    // Sizes the step arrays before the loop fills each column.
    project.resizeSteps(steps);
    for (int s = 0; s < steps; ++s) {
        const auto at = std::size_t(s);
        // The step's axis cycles through all axes, shifted by the generation.
        project.strSteps[StepAxis][at] = QString::number((generation + s) % kAxisCount);
        project.strSteps[StepDisplacement][at] = QString::number(generation + s);
        project.strSteps[StepSpeed][at] = QString::number(s % 10 + 1);
        project.strSteps[StepDelay][at] = QString::number(s);
        project.strSteps[StepRunningTime][at] = QString::number(generation);
    }
    return project;
}

// The reader keeps each line's leading line feed in its texts, so the bytes
// are what is compared; the reader must still take the file.
bool holdsProject(const QByteArray& bytes, int generation)
{
    return bytes == orvane::autorun::projectFileText(projectAt(generation))
        && orvane::autorun::readProjectFile(bytes, QString());
}

QString pathOf(SavedFile file, const QString& folder) { return QDir(folder).filePath(fileName(file)); }

} // namespace

// Names the parameter file of port 1.
QString fileName(SavedFile file)
{
    switch (file) {
    case SavedFile::Parameters:
        return tarnix::parameterFileName(1);
    case SavedFile::Settings:
        return QStringLiteral("Info.ini");
    case SavedFile::Project:
        return QStringLiteral("Run.arp");
    }
    return {};
}

char fileTag(SavedFile file)
{
    switch (file) {
    case SavedFile::Parameters:
        return 'P';
    case SavedFile::Settings:
        return 'I';
    case SavedFile::Project:
        return 'A';
    }
    return '?';
}

bool writeGeneration(SavedFile file, int generation, const QString& folder)
{
    const QString path = pathOf(file, folder);
    switch (file) {
    case SavedFile::Parameters:
        return writeParameters(path, generation);
    case SavedFile::Settings:
        return orvane::SaveSettings(path, settingsAt(generation));
    case SavedFile::Project:
        // The project's whole text is built first and then handed to writeFileAtomically.
        return orvane::autorun::writeFileAtomically(path, orvane::autorun::projectFileText(projectAt(generation)));
    }
    return false;
}

QByteArray fileBytes(SavedFile file, const QString& folder)
{
    // A missing or unreadable file gives empty bytes, which holdsGeneration then rejects because
    // they do not end with CRLF.
    QFile in(pathOf(file, folder));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

bool holdsGeneration(SavedFile file, int generation, const QString& folder)
{
    const QByteArray bytes = fileBytes(file, folder);
    // A file cut off inside its last line fails here, before any parsing.
    if (!bytes.endsWith("\r\n"))
        return false;
    switch (file) {
    case SavedFile::Parameters:
        return holdsParameters(bytes, generation);
    case SavedFile::Settings:
        return holdsSettings(bytes, pathOf(file, folder), generation);
    case SavedFile::Project:
        return holdsProject(bytes, generation);
    }
    return false;
}

bool restoreGeneration(SavedFile file, int generation, const QString& folder)
{
    const QString path = pathOf(file, folder);
    // Removing the file first means the parameter savers, which write single keys into an existing
    // file, start from nothing and keep no line of the torn file. The other two files are
    // rewritten whole.
    QFile::remove(path);
    if (file == SavedFile::Parameters)
        return restoreParameters(path, generation);
    return writeGeneration(file, generation, folder);
}

} // namespace crashsafe
