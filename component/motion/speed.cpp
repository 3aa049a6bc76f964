// Speed: one speed number 0 to 255 for all axes. After every change the
// number is read back from the controller rather than trusted.

#include "brellrun_p.h"

#include "common/displayformats.h"
#include "componenttexts.h"
#include "motion/manualpage.h"

#include <QComboBox>
#include <QLabel>

namespace tarnix {
namespace {
constexpr int kHighestSpeedNumber = 255;
} // namespace

void BrellRun::ChangeSpeed(std::int16_t intNumber)
{
    // The range is checked before the busy flag, so an out-of-range number is reported even during
    // a move. An in-range number during a move is dropped silently.
    if (intNumber < 0 || intNumber > kHighestSpeedNumber) {
        d->show(MessageId::SpeedNumberRange);
        return;
    }
    if (d->blnBusyStatus)
        return;
    BusyScope busy(d->blnBusyStatus);
    try {
        d->link.Exchange(protocol::setSpeedCommand(intNumber), protocol::LineReply, d->link.timeouts().lineReply);
        d->QuerySpeed();
    } catch (const std::exception&) {
        // A closed port or an unreadable answer ends the change unreported.
    }
}

void BrellRun::Private::QuerySpeed()
{
    link.Exchange(protocol::speedQueryCommand(), protocol::LineReply, link.timeouts().lineReply);
    // intSpeed, not the requested number, is what every page then shows.
    intSpeed = replyNumber16();
    for (int axis = 0; axis < kAxes; ++axis) {
        AxisRecord& record = axes[std::size_t(axis)];
        // Axes with no stage get dblSpeed -1, and their page's list and label are left untouched.
        if (!hasStage(record.intObjectType)) {
            record.dblSpeed = -1;
            continue;
        }
        ManualPage* page = manualPages[std::size_t(axis)];
        // The entry is found by its text. If no entry reads as the speed, findText gives -1 and
        // the list's selection is cleared.
        page->cboSpeed->setCurrentIndex(page->cboSpeed->findText(QString::number(intSpeed)));
        // A stage whose running unit lies outside 0 to 2 still gets its list selection but keeps
        // its previous dblSpeed and label.
        if (record.intRunUnit < MillimetreUnit || record.intRunUnit > StepUnit)
            continue;
        record.dblSpeed = speedInAxisUnit(intSpeed, record.intRunUnit, record.dblMinDisplace);
        // Two lines: the number above its unit.
        page->lblSpeedDisplay->setText(paddedThreeDecimals(record.dblSpeed) + QStringLiteral("\r\n")
                                       + speedUnitText(record.intRunUnit, english()));
    }
}

// Acts only when connected and idle. Without axis settings it asks for them instead. With nothing
// chosen in the list it says so and puts the focus on the list. Otherwise the chosen entry's text,
// read as a number, goes to ChangeSpeed.
void BrellRun::Private::speedListClicked(int axis)
{
    try {
        if (!blnConnectStatus || blnBusyStatus)
            return;
        if (!blnParameterFlag) {
            PromptAxisSettings();
            return;
        }
        QComboBox* list = manualPages[std::size_t(axis)]->cboSpeed;
        if (list->currentIndex() < 0) {
            show(MessageId::SpeedFromList);
            list->setFocus();
            return;
        }
        q->ChangeSpeed(std::int16_t(list->currentText().toInt()));
    } catch (const std::exception&) {
    }
}

} // namespace tarnix
