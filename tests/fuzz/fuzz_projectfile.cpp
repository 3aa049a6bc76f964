// The project-file reader on any bytes, and the writer's text of what it read
// read back again.

#include "fuzzcheck.h"

#include "numbertext.h"
#include "projectfile.h"

#include <QString>

using namespace orvane::autorun;

namespace {

// The fields that begin a line after the first: the LF of the CR LF before
// them stands at their start once read.
std::vector<QString*> lineStarts(AutoRunProject& record)
{
    std::vector<QString*> starts{&record.strStartPos[0], &record.strUnit[0], &record.strStepCount};
    for (QString& axis : record.strSteps[StepAxis])
        starts.push_back(&axis);
    return starts;
}

void checkContent(const ProjectFileContent& content, const QString& path)
{
    const AutoRunProject& record = content.record;
    FUZZ_CHECK(record.strProjectName == path);
    const auto steps = wholeText32(record.strStepCount);
    FUZZ_CHECK(steps && *steps >= 0 && *steps == record.stepsHeld());
    FUZZ_CHECK(content.stepAxes.size() == std::size_t(*steps));
    for (const auto& field : record.strSteps)
        FUZZ_CHECK(field.size() == std::size_t(*steps));
    FUZZ_CHECK(wholeText32(record.strTotalCycles) == content.totalCycles);
    for (int axis = 0; axis < kAxisCount; ++axis) {
        if (!record.axisFlagged(axis))
            continue;
        FUZZ_CHECK(content.units[std::size_t(axis)] >= 0 && content.units[std::size_t(axis)] <= 2);
        FUZZ_CHECK(isNumber(content.startTexts[std::size_t(axis)]));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = QStringLiteral("/projects/fuzz.arp");
    const std::optional<ProjectFileContent> first = readProjectFile(bytes, path);
    if (!first)
        return 0;
    checkContent(*first, path);

    // Written as the panel holds it (no LF of a line end in front of a line's
    // first field) and read again: the same record, each such field behind
    // the LF its line end puts there, and the same values.
    AutoRunProject expected = first->record;
    AutoRunProject written = first->record;
    for (QString* field : lineStarts(expected)) {
        if (!field->startsWith(u'\n'))
            field->prepend(u'\n');
    }
    for (QString* field : lineStarts(written)) {
        if (field->startsWith(u'\n'))
            field->remove(0, 1);
    }
    const std::optional<ProjectFileContent> second = readProjectFile(projectFileText(written), path);
    FUZZ_CHECK(second.has_value());
    FUZZ_CHECK(second->record == expected);
    FUZZ_CHECK(second->units == first->units);
    FUZZ_CHECK(second->startTexts == first->startTexts);
    FUZZ_CHECK(second->totalCycles == first->totalCycles);
    FUZZ_CHECK(second->stepAxes == first->stepAxes);
    return 0;
}
