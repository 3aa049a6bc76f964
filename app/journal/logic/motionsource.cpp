/*
 * Builds and reads the source tags of motion reports. projectSource and scriptSource write the
 * "project …" and "script …" texts, sourceKind sorts any tag into one of four kinds by its whole
 * text or leading word, and projectPlace parses a project tag back into its name, cycle, step and
 * repetition. Cycle 0 is written and read in the "initial position" form.
 */
#include "motionsource.h"

#include <QRegularExpression>
#include <tarnix/motionreport.h>

namespace orvane::journal {
namespace {

const QString kProjectWord = QStringLiteral("project ");
const QString kScriptWord = QStringLiteral("script ");
const QString kInitialPosition = QStringLiteral(" initial position");

} // namespace

QString projectSource(const ProjectPlace& place)
{
    // Cycle 0 leaves out step and repetition: {"A", 0, 3, 1} becomes "project A initial position",
    // and reading it back gives step and repetition 0.
    if (place.cycle == 0)
        return kProjectWord + place.project + kInitialPosition;
    return kProjectWord + place.project
        + QStringLiteral(" cycle %1 step %2 repetition %3").arg(place.cycle).arg(place.step).arg(place.repetition);
}

QString scriptSource(const QString& process) { return kScriptWord + process; }

QString scriptSource(qint64 pid, const QString& note)
{
    const QString process = QString::number(pid);
    // A pid of 21307 with the note "raster" gives "script 21307 raster"; an empty note leaves no
    // trailing blank.
    return scriptSource(note.isEmpty() ? process : process + u' ' + note);
}

SourceKind sourceKind(const QString& source)
{
    if (source == QLatin1String(tarnix::kManualSource))
        return SourceKind::Manual;
    if (source.startsWith(kProjectWord))
        return SourceKind::Project;
    if (source.startsWith(kScriptWord))
        return SourceKind::Script;
    // Any tag that is neither "manual" nor starts with a known word, an empty one included, counts
    // as Host.
    return SourceKind::Host;
}

std::optional<ProjectPlace> projectPlace(const QString& source)
{
    if (!source.startsWith(kProjectWord))
        return std::nullopt;
    // The name may hold blanks and digits: the place is read from the end.
    static const QRegularExpression place(QStringLiteral("^project (.*) cycle (\\d+) step (\\d+) repetition (\\d+)$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    if (const auto match = place.match(source); match.hasMatch())
        return ProjectPlace{match.captured(1), match.captured(2).toInt(), match.captured(3).toInt(),
                            match.captured(4).toInt()};
    // "project Scan 2 initial position" gives the name "Scan 2" with cycle 0, taken between the
    // leading word and the fixed ending.
    if (source.endsWith(kInitialPosition))
        return ProjectPlace{source.mid(kProjectWord.size(), source.size() - kProjectWord.size() - kInitialPosition.size())};
    return std::nullopt;
}

} // namespace orvane::journal
