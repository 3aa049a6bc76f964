/*
 * Widget-free panel rules: the list position of a typed unit text, the steps of an opened file
 * whose axis is loaded, and a pipe-separated filter turned into Qt's form.
 */
#include "panelrules.h"

namespace orvane::autorun {

int unitListPosition(const QString& shownText, const QStringList& entries)
{
    // Exact, case-sensitive match of the whole text; the first position wins on duplicates.
    return int(entries.indexOf(shownText));
}

std::vector<std::array<QString, 5>> stepsToShow(const ProjectFileContent& content, const QStringList& loadedCaptions,
                                                int language)
{
    std::vector<std::array<QString, 5>> shown;
    const AutoRunProject& record = content.record;
    // Bounded by both the axis list and the stored steps, so neither is indexed past its end.
    for (std::size_t s = 0; s < content.stepAxes.size() && int(s) < record.stepsHeld(); ++s) {
        const QString name = AxisName(content.stepAxes[s], language);
        if (name.isEmpty() || !loadedCaptions.contains(name))
            continue;
        shown.push_back({name, record.strSteps[StepDisplacement][s], record.strSteps[StepSpeed][s],
                         record.strSteps[StepDelay][s], record.strSteps[StepRunningTime][s]});
    }
    return shown;
}

QString qtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList pairs;
    // Pieces pair up as description then patterns; an odd last piece is dropped, and "*.a;*.b"
    // becomes "(*.a *.b)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        pairs << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
    return pairs.join(QStringLiteral(";;"));
}

} // namespace orvane::autorun
