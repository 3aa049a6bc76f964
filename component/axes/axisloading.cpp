// Loading the axis records of the connected port and the settings prompt.

#include "brellrun_p.h"

#include "axes/parameterfile.h"
#include "axes/settingspage.h"
#include "motion/manualpage.h"

#include <QComboBox>
#include <QTabWidget>

namespace tarnix {
namespace {

// Clears the box, adds the entries in order and selects the first.
void fillHistoryBox(QComboBox* box, const HistoryEntries& entries)
{
    box->clear();
    for (const QString& entry : entries)
        box->addItem(entry);
    box->setCurrentIndex(0);
}

} // namespace

// For each axis in turn, reads its fields from the port's parameter file, fills both history
// boxes, shows the record and stores its minimum displacement. An out-of-range field or a record
// with no displacement per step throws SequenceError naming the axis counted from 1, so the axes
// after it stay unread.
void BrellRun::Private::LoadAxisParameters()
{
    const QString file = parameterFile();
    for (int axis = 0; axis < kAxes; ++axis) {
        AxisRecord& record = axes[std::size_t(axis)];
        if (const auto failure = readAxisFields(record, axis, file))
            throw SequenceError(QStringLiteral("the value of \"%1\" of axis %2 is out of range")
                                    .arg(failure->key)
                                    .arg(axis + 1)
                                    .toStdString());
        ManualPage* page = manualPages[std::size_t(axis)];
        fillHistoryBox(page->CboRelativePos, readHistory(kRelativeHistory, axis, file));
        fillHistoryBox(page->CboAbsolutePos, readHistory(kAbsoluteHistory, axis, file));
        // Shown before dblMinDisplace is set, so the settings page gets the record as read from
        // the file.
        ShowAxisParameters(axis);
        const MinDisplaceResult minimum = minimumDisplacement(record);
        if (minimum.failure)
            throw SequenceError(
                QStringLiteral("the parameters of axis %1 give no displacement per step").arg(axis + 1).toStdString());
        record.dblMinDisplace = minimum.value;
    }
}

void BrellRun::Private::ShowAxisParameters(int axis)
{
    settingsPages[std::size_t(axis)]->showAxisParameters(axes[std::size_t(axis)]);
}

// Hides the manual tab set and shows the settings tab set on its first page at the top-left
// corner, then shows the setup message.
void BrellRun::Private::PromptAxisSettings()
{
    SSTab1->hide();
    SSTab2->setCurrentIndex(0);
    SSTab2->move(0, 0);
    SSTab2->show();
    show(MessageId::SetUpParameters);
}

} // namespace tarnix
