// The manual pages' handlers: each one hands the user's action to the
// controller. A handler whose call can wait touches its widgets afterwards
// only through a guard, since the component may be gone by then.

#include "brellrun_p.h"

#include "pages/listboxes.h"
#include "pages/manualpage.h"
#include "pages/settingspage.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace tarnix {

namespace {

// Runs a button's action on the text of its box; gives the box the focus
// when the text was refused, if the box is still there.
void runFromBox(QComboBox* box, const std::function<StageController::BoxFocus(const QString&)>& action)
{
    const QPointer<QComboBox> guard(box);
    if (action(box->currentText()) == StageController::BoxFocus::ToBox && guard)
        box->setFocus();
}

// A refused text becomes "0" and the box gets the focus; the message box
// lets events run, so the component may be gone after it.
void refuseBoxText(QComboBox* box, bool refused)
{
    const QPointer<QComboBox> guard(box);
    if (refused && guard) {
        setBoxText(box, QStringLiteral("0"));
        box->setFocus();
    }
}

} // namespace

void BrellRun::Private::connectManualPage(int axis)
{
    // The controller is the context of every connection: a page that ends
    // a jog while the component is being destroyed reaches no one.
    StageController* c = controller;
    ManualPage* page = manualPages[std::size_t(axis)];
    const auto index = std::int16_t(axis);

    connect(page, &ManualPage::jogPressed, c,
            [c, index](JogDirection direction, bool leftButton) { c->jogPressed(index, direction, leftButton); });
    connect(page, &ManualPage::jogReleased, c, [c] { c->jogReleased(); });

    QComboBox* increment = page->CboRelativePos;
    QComboBox* target = page->CboAbsolutePos;
    connect(page->CmdRelativeSub, &QPushButton::clicked, c, [c, index, increment] {
        runFromBox(increment, [c, index](const QString& text) {
            return c->moveByIncrement(index, JogDirection::Down, text);
        });
    });
    connect(page->CmdRelativeAdd, &QPushButton::clicked, c, [c, index, increment] {
        runFromBox(increment, [c, index](const QString& text) {
            return c->moveByIncrement(index, JogDirection::Up, text);
        });
    });
    connect(page->CmdAbsoluteRun, &QPushButton::clicked, c, [c, index, target] {
        runFromBox(target, [c, index](const QString& text) { return c->moveToTarget(index, text); });
    });
    connect(increment->lineEdit(), &QLineEdit::textEdited, c, [c, increment](const QString& text) {
        refuseBoxText(increment, c->incrementTextRefused(text));
    });
    connect(target->lineEdit(), &QLineEdit::textEdited, c, [c, index, target](const QString& text) {
        refuseBoxText(target, c->targetTextRefused(index, text));
    });

    connect(page->CmdStopRun, &QPushButton::clicked, c, [c] { c->StopRun(); });
    connect(page->CmdToZero, &QPushButton::clicked, c, [this, c, index] {
        // The stage type the settings page shows, not the stored one.
        c->returnToZero(index, selectionOf(settingsPages[std::size_t(index)]->CboObjectType));
    });
    connect(page->CmdZeroPort, &QPushButton::clicked, c, [c, index] { c->setZeroHere(index); });
    connect(page->CmdUnZeroPos, &QPushButton::clicked, c, [c, index] { c->cancelZero(index); });
}

void BrellRun::Private::connectManualAnnouncements()
{
    StageController* c = controller;
    connect(c, &StageController::historyRecorded, q,
            [this](int axis, const QString& listName) { showHistory(axis, listName); });
    connect(c, &StageController::motionAreasEnabled, q, [this](bool enabled) { enableMotionAreas(enabled); });
    connect(c, &StageController::travelRowsRequested, q,
            [this](int axis, bool referenceZero) { showTravelRows(axis, referenceZero); });
}

void BrellRun::Private::showHistory(int axis, const QString& listName)
{
    ManualPage* page = manualPages[std::size_t(axis)];
    QComboBox* box = listName == kAbsoluteHistory ? page->CboAbsolutePos : page->CboRelativePos;
    const HistoryEntries& entries = controller->history(listName, axis);
    fillList(box, QStringList(entries.begin(), entries.end()));
    setSelection(box, 0);
}

void BrellRun::Private::enableMotionAreas(bool enabled)
{
    for (ManualPage* page : manualPages) {
        page->Picture1->setEnabled(enabled);
        page->Frame2->setEnabled(enabled);
    }
}

void BrellRun::Private::showTravelRows(int axis, bool referenceZero)
{
    showSettings(axis);
    SettingsPage* page = settingsPages[std::size_t(axis)];
    if (referenceZero)
        page->showReferenceZeroTravelRows();
    else
        page->showTravelWithoutReferenceZero();
}

} // namespace tarnix
