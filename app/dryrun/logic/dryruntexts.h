#pragma once
// Every text of the dry run, in English (language 1) and Simplified Chinese
// (any other): the button, the dialog DlgDryRun with the report, the
// refusals, and the remaining time of a real run.

#include "dryrun.h"

#include <tarnix/messagepresenter.h>

#include <QDateTime>
#include <QString>

namespace orvane::dryrun {

// The report as the dialog shows it: a caption and a value per row.
struct ReportTexts {
    QString verdict;
    QString duration;
    QString travel; // one line per axis
    QString commands;
    QString rehearsal;
};

struct DialogCaptions {
    QString title;
    QString verdict, duration, travel, commands, rehearsal;
    QString stop, close;
};

QString dryRunButtonCaption(int language);
DialogCaptions dialogCaptions(int language);

// Before the rehearsal has ended: the estimate, and where the rehearsal is.
ReportTexts reportTexts(const DryRunReport& report, int language);
QString rehearsingText(const RunPoint& point, int language);
// While the rehearsal has not ended.
QString pendingText(int language);
// Where a run was: "at cycle 1, procedure 2, running time 3".
QString reachedText(const RunPoint& point, int language);
QString findingText(const Finding& finding, int language);
// Steps × the minimum displacement, exactly when it fits, without trailing zeros.
QString travelInUnit(Count steps, double minDisplace);

// Why a dry run does not start.
tarnix::Message notConnectedMessage(int language);
tarnix::Message busyMessage(int language);
tarnix::Message runningMessage(int language);
tarnix::Message dryRunUnderWayMessage(int language);

// The displays beside the progress bars during a run.
QString remainingText(Count seconds, int language);
// The clock time of the end; the date too when it is not today.
QString expectedEndText(const QDateTime& now, Count secondsFromNow, int language);

} // namespace orvane::dryrun
