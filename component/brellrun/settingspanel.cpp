// The parameter settings panel: opening it with the settings button, the
// page-change check, leaving a box whose text is checked, Apply, Done and
// Exit. The rules are those of logic/axes/axissettings.h and the controller stores
// an applied page; here the pages are read, shown and kept track of.

#include "brellrun_p.h"

#include "pages/settingspage.h"
#include "pages/manualpage.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace tarnix {

namespace {

// The boxes whose text is checked when the focus leaves them.
constexpr std::array kBoxesCheckedOnLeaving{SettingsBox::Travel, SettingsBox::LowTravel, SettingsBox::HighTravel,
                                            SettingsBox::Pitch, SettingsBox::ChuanDong};

} // namespace

void BrellRun::Private::connectSettingsPanel()
{
    for (int axis = 0; axis < kAxisCount; ++axis) {
        connect(manualPages[std::size_t(axis)]->CmdPara, &QPushButton::clicked, q,
                [this] { settingsButtonClicked(); });
        SettingsPage* page = settingsPages[std::size_t(axis)];
        connect(page, &SettingsPage::leavingBox, q,
                [this, axis](QComboBox* box) { leavingSettingsBox(axis, box); });
        connect(page->CmdApply, &QPushButton::clicked, q, [this, axis] { applyClicked(axis); });
        connect(page->CmdFinish, &QPushButton::clicked, q, [this, axis] { doneClicked(axis); });
        connect(page->CmdExit, &QPushButton::clicked, q, [this, axis] {
            if (!focusKeptByRefusedBox(axis))
                leaveSettings();
        });
    }
    settingsPageShown = SSTab2->currentIndex();
    connect(SSTab2, &QTabWidget::currentChanged, q, [this](int page) { settingsPageChanged(page); });
}

void BrellRun::Private::settingsButtonClicked()
{
    if (!controller->blnConnectStatus()) {
        controller->show(MessageId::NotConnected);
        return;
    }
    if (controller->blnBusyStatus()) {
        controller->show(MessageId::DeviceBusy);
        return;
    }
    SSTab1->hide();
    const int page = SSTab1->currentIndex();
    if (SSTab2->isTabEnabled(page))
        SSTab2->setCurrentIndex(page);
    SSTab2->move(0, 0);
    SSTab2->show();
    blnPageConfirmed.fill(true);
    blnPageApplied.fill(false);
    // Without any configured axis, Done applies at least the first page.
    if (!controller->blnParameterFlag())
        blnPageConfirmed[0] = false;
}

void BrellRun::Private::settingsPageChanged(int page)
{
    const int left = std::exchange(settingsPageShown, page);
    if (left < 0 || left >= kAxisCount)
        return;
    checkPageChange(left);
    // The box that held the focus went with its page: that is leaving it, and
    // a box that refuses its text brings its page back and keeps the focus.
    QComboBox* hidden = settingsPages[std::size_t(left)]->takeBoxLeftByHiding();
    if (hidden == nullptr || settingsPageRestoring)
        return;
    const auto refusal = leavingRefusal(left, hidden);
    if (!refusal)
        return;
    const QPointer<QComboBox> box(hidden);
    settingsPageRestoring = true;
    SSTab2->setCurrentIndex(left);
    settingsPageRestoring = false;
    refuseLeaving(*refusal, box);
}

void BrellRun::Private::checkPageChange(int axis)
{
    // Only ever unconfirms: a page that matches its record again keeps an
    // earlier difference in mind.
    if (pageDiffersFromRecord(settingsPages[std::size_t(axis)]->values(), controller->axis(axis)))
        blnPageConfirmed[std::size_t(axis)] = false;
}

void BrellRun::Private::leavingSettingsBox(int axis, QComboBox* box)
{
    if (const auto refusal = leavingRefusal(axis, box))
        refuseLeaving(*refusal, box);
}

std::optional<MessageId> BrellRun::Private::leavingRefusal(int axis, const QComboBox* box) const
{
    if (!box)
        return std::nullopt;
    const auto which = settingsPages[std::size_t(axis)]->boxKind(box);
    if (!which)
        return std::nullopt;
    return leavingBoxRefusal(*which, box->currentText());
}

void BrellRun::Private::refuseLeaving(MessageId refusal, QComboBox* box)
{
    const QPointer<QComboBox> guard(box);
    controller->show(refusal);
    if (guard)
        guard->setFocus();
}

bool BrellRun::Private::focusKeptByRefusedBox(int axis) const
{
    // A click on a button of the page takes the focus from a box first; when
    // the box refused to let it go, the click does nothing.
    const SettingsPage* page = settingsPages[std::size_t(axis)];
    return std::any_of(kBoxesCheckedOnLeaving.begin(), kBoxesCheckedOnLeaving.end(), [page](SettingsBox which) {
        const QComboBox* box = page->box(which);
        return box->hasFocus() && leavingBoxRefusal(which, box->currentText()).has_value();
    });
}

BrellRun::Private::PageApplied BrellRun::Private::applySettingsPage(int axis)
{
    checkPageChange(axis);
    if (blnPageConfirmed[std::size_t(axis)])
        return {ApplyOutcome::NothingToApply};
    SettingsPage* page = settingsPages[std::size_t(axis)];
    const auto checked = checkApply(page->values());
    if (const auto* refusal = std::get_if<SettingsRefusal>(&checked)) {
        const QPointer<QComboBox> box(page->box(refusal->box));
        controller->show(refusal->message);
        if (box)
            box->setFocus();
        return {ApplyOutcome::Refused, box};
    }
    const bool saved = controller->applyAxisSettings(axis, std::get<AxisSettings>(checked));
    blnPageConfirmed[std::size_t(axis)] = true;
    blnPageApplied[std::size_t(axis)] = true;
    blnApplyFailed = false;
    return {saved ? ApplyOutcome::Applied : ApplyOutcome::AppliedNotSaved};
}

void BrellRun::Private::applyClicked(int axis)
{
    if (focusKeptByRefusedBox(axis))
        return;
    if (applySettingsPage(axis).outcome == ApplyOutcome::AppliedNotSaved)
        controller->show(MessageId::ParametersNotSaved);
}

void BrellRun::Private::doneClicked(int axis)
{
    if (focusKeptByRefusedBox(axis))
        return;
    const bool anyStage = std::any_of(settingsPages.begin(), settingsPages.end(), [](const SettingsPage* page) {
        return page->values().stageType > NoStage;
    });
    if (!anyStage) {
        controller->show(MessageId::NoAxisSetUp);
        return;
    }
    checkPageChange(axis);
    bool toldNotSaved = false;
    for (int k = 0; k < kAxisCount; ++k) {
        if (blnPageConfirmed[std::size_t(k)])
            continue;
        blnApplyFailed = true;
        const PageApplied applied = applySettingsPage(k);
        // One unwritable file is told once, however many pages it refused.
        if (applied.outcome == ApplyOutcome::AppliedNotSaved && !toldNotSaved) {
            controller->show(MessageId::ParametersNotSaved);
            toldNotSaved = true;
        }
        if (blnApplyFailed) {
            // The user sees the page that failed, its box holding the focus.
            const QPointer<QComboBox> box(applied.refusedBox);
            SSTab2->setCurrentIndex(k);
            if (box)
                box->setFocus();
            return;
        }
    }
    leaveSettings();
}

void BrellRun::Private::leaveSettings()
{
    if (std::any_of(blnPageApplied.begin(), blnPageApplied.end(), [](bool applied) { return applied; })) {
        // The reconnection reloads every record and refills every page. It
        // waits for the controller, and the component may be gone after it.
        const QPointer<BrellRun> alive(q);
        StageController* c = controller;
        c->PortClose();
        c->PortOpen(c->intCurrentPort());
        if (!alive)
            return;
    }
    SSTab2->hide();
    const int page = SSTab2->currentIndex();
    if (SSTab1->isTabEnabled(page))
        SSTab1->setCurrentIndex(page);
    SSTab1->move(0, 0);
    SSTab1->show();
}

} // namespace tarnix
