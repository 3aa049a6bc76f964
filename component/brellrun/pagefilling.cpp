// What the pages show of the controller's announcements.

#include "brellrun_p.h"

#include "pages/componenttexts.h"
#include "pages/manualpage.h"
#include "pages/settingspage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

namespace tarnix {
namespace {
// Six dots and three blanks, nine characters: animationTick turns them round one character per
// tick, so the text repeats after nine ticks.
const QString kAnimationText = QStringLiteral("......   ");

// The box is cleared first, so entries never pile up across calls; with no entries there is
// nothing to select and the box stays empty.
void fillHistoryBox(QComboBox* box, const HistoryEntries& entries)
{
    box->clear();
    for (const QString& entry : entries)
        box->addItem(entry);
    box->setCurrentIndex(0);
}
} // namespace

// Both history lists of the axis's manual page are refilled from the controller before its
// settings page shows the record.
void BrellRun::Private::showLoadedAxis(int axis)
{
    ManualPage* page = manualPages[std::size_t(axis)];
    fillHistoryBox(page->CboRelativePos, controller->history(kRelativeHistory, axis));
    fillHistoryBox(page->CboAbsolutePos, controller->history(kAbsoluteHistory, axis));
    // The controller has normalised the record already; the page gets a copy.
    AxisRecord shown = controller->axis(axis);
    settingsPages[std::size_t(axis)]->showAxisParameters(shown);
}

// Each tab is enabled only when its axis has a stage. A configured axis whose position or speed
// text cannot be formed keeps its old labels, and its speed form is not recorded.
void BrellRun::Private::fillManualPagesAfterConnection()
{
    const bool inEnglish = english();
    for (int axis = 0; axis < kAxisCount; ++axis) {
        const AxisRecord& record = controller->axis(axis);
        ManualPage* page = manualPages[std::size_t(axis)];
        const bool configured = hasStage(record.intObjectType);
        SSTab1->setTabEnabled(axis, configured);
        if (!configured)
            continue;
        // The controller's speed number is used directly as the list index.
        page->cboSpeed->setCurrentIndex(controller->intSpeed());
        const auto position = connectedPositionText(record);
        const auto speed = speedText(record, SpeedForm::AtConnection, inEnglish);
        if (!position || !speed)
            continue;
        const QString unit = unitText(record.intRunUnit, inEnglish);
        page->TxtPosDisplay->setText(*position);
        page->TxtPosUnit->setText(unit);
        page->lblRelativeUnit->setText(unit);
        page->lblAbsoluteUnit->setText(unit);
        page->lblSpeedDisplay->setText(*speed);
        // Remembered so that a language change redraws the speed in the same form.
        speedForms[std::size_t(axis)] = SpeedForm::AtConnection;
    }
    // The first configured axis becomes the visible tab; with none configured the current tab is
    // left as it was.
    for (int axis = 0; axis < kAxisCount; ++axis) {
        if (hasStage(controller->axis(axis).intObjectType)) {
            SSTab1->setCurrentIndex(axis);
            break;
        }
    }
}

void BrellRun::Private::showPosition(int axis)
{
    manualPages[std::size_t(axis)]->TxtPosDisplay->setText(positionText(controller->axis(axis)));
}

void BrellRun::Private::showSpeed()
{
    const QString number = QString::number(controller->intSpeed());
    for (int axis = 0; axis < kAxisCount; ++axis) {
        const AxisRecord& record = controller->axis(axis);
        if (!hasStage(record.intObjectType))
            continue;
        ManualPage* page = manualPages[std::size_t(axis)];
        // findText gives -1 when no item reads the speed number, and that index clears the
        // selection.
        page->cboSpeed->setCurrentIndex(page->cboSpeed->findText(number));
        if (const auto text = speedText(record, SpeedForm::AfterChange, english())) {
            page->lblSpeedDisplay->setText(*text);
            speedForms[std::size_t(axis)] = SpeedForm::AfterChange;
        }
    }
}

void BrellRun::Private::showSpeedAfterLanguageChange(int axis)
{
    // The language routine wrote a fixed sample; a configured axis of a
    // connected component knows its real speed.
    const AxisRecord& record = controller->axis(axis);
    // A disconnected component or an axis without a stage keeps the sample the language routine
    // wrote.
    if (!controller->blnConnectStatus() || !hasStage(record.intObjectType))
        return;
    if (const auto text = speedText(record, speedForms[std::size_t(axis)], english()))
        manualPages[std::size_t(axis)]->lblSpeedDisplay->setText(*text);
}

void BrellRun::Private::startAnimation(int axis)
{
    manualPages[std::size_t(axis)]->showAnimationText(kAnimationText);
}

void BrellRun::Private::animationTick(int axis)
{
    // The last character moves to the front: the full stops run across. A
    // tick that would leave the text as it is touches nothing.
    ManualPage* page = manualPages[std::size_t(axis)];
    const QString text = page->TxtPosDisplay->text();
    // For example, "......   " becomes " ......  ". An empty text, or one made of a single
    // repeated character, comes out unchanged.
    const QString moved = text.isEmpty() ? text : text.right(1) + text.chopped(1);
    if (moved != text)
        page->showAnimationText(moved);
}

void BrellRun::Private::showSettings(int axis)
{
    // The manual tabs and the settings tabs take turns at the top-left corner; only one set is
    // shown at a time.
    SSTab1->hide();
    SSTab2->setCurrentIndex(axis);
    SSTab2->move(0, 0);
    SSTab2->show();
}

void BrellRun::Private::speedListPicked(int axis)
{
    QComboBox* list = manualPages[std::size_t(axis)]->cboSpeed;
    // QPointer becomes null if the combo box is destroyed while the controller handles the pick.
    const QPointer<QComboBox> guard(list);
    // The pick may wait for the controller; the component may be gone after it.
    if (controller->speedPicked(list->currentIndex()) && guard)
        list->setFocus();
}

} // namespace tarnix
