#pragma once
// Small rules of the auto-run panel that need no widgets: which unit list
// entry a typed text selects, which steps of an opened file the table shows,
// and the file dialogs' filter in Qt's form.

#include "projectfile.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace orvane::autorun {

// The list position a unit list stands on: the entry whose text is shown,
// or -1 when the shown text (typed into the editable list) is no entry.
int unitListPosition(const QString& shownText, const QStringList& entries);

// The steps of an opened file that the table shows, in file order: those
// whose axis name (in the language) is the caption of a loaded axis. Each is
// the axis name and the four stored texts.
std::vector<std::array<QString, 5>> stepsToShow(const ProjectFileContent& content, const QStringList& loadedCaptions,
                                                int language);

// "Auto Run Project(*.arp)|*.arp" as Qt writes it: each description with its
// patterns in brackets, "Auto Run Project(*.arp) (*.arp)"; pairs joined by ";;".
QString qtFileFilter(const QString& filter);

} // namespace orvane::autorun
