#pragma once
// Inside of BrellRun: the headless controller and the pages that show it.
// The published members delegate to the controller; the pages only show
// what the controller announces and call it on user actions.

#include <tarnix/brellrun.h>

#include "controllerlimits.h"
#include "logic/controller/stagecontroller.h"
#include "logic/controller/componentmessages.h"
#include "pages/axisdisplay.h"

#include <array>
#include <optional>

class QComboBox;
class QTabWidget;

namespace tarnix {

class ManualPage;
class SettingsPage;

// Not exported: only the published members leave the library.
struct Q_DECL_HIDDEN BrellRun::Private {
    explicit Private(BrellRun* owner);

    BrellRun* q;
    // Owned; released (not deleted) when the component goes, since a call
    // of the component may still wait inside it.
    StageController* controller = nullptr;

    QTabWidget* SSTab1 = nullptr;
    QTabWidget* SSTab2 = nullptr;
    std::array<ManualPage*, kAxisCount> manualPages{};
    std::array<SettingsPage*, kAxisCount> settingsPages{};
    // The form the speed display of each axis shows now, so a language
    // change can show the same speed in the other language.
    std::array<SpeedForm, kAxisCount> speedForms{};

    // Settings panel bookkeeping.
    std::array<bool, kAxisCount> blnPageConfirmed{};
    std::array<bool, kAxisCount> blnPageApplied{};
    bool blnApplyFailed = false;

    DefaultMessagePresenter defaultPresenter;
    MessagePresenter* presenter = &defaultPresenter;

    bool english() const { return controller->english(); }

    // Creation and language (brellrun.cpp).
    void createPages();
    void connectController();
    void connectMotionAnnouncements(); // motionannouncements.cpp
    void ComponentLanguageConversion();

    // What the pages show of the controller's announcements (pagefilling.cpp).
    void showLoadedAxis(int axis);
    void fillManualPagesAfterConnection();
    void showPosition(int axis);
    // The position display's tooltip names the axis's soft limits and backlash.
    void showMotionSettings(int axis);
    void showSpeed();
    void showSpeedAfterLanguageChange(int axis);
    void startAnimation(int axis);
    void animationTick(int axis);
    void showSettings(int axis);
    void speedListPicked(int axis);

    // The manual pages' buttons and boxes, and what the pages show of the
    // manual actions (manualpanel.cpp).
    void connectManualPage(int axis);
    void connectManualAnnouncements();
    void showHistory(int axis, const QString& listName);
    void enableMotionAreas(bool enabled);
    void showTravelRows(int axis, bool referenceZero);

    // The settings panel: opening, the page-change check, leaving a checked
    // box, Apply, Done and Exit (settingspanel.cpp).
    enum class ApplyOutcome { NothingToApply, Refused, Applied, AppliedNotSaved };
    struct PageApplied {
        ApplyOutcome outcome;
        QComboBox* refusedBox = nullptr;
    };
    // The page the settings tab set shows, so that a page change knows the
    // page that was left.
    int settingsPageShown = 0;
    // A page change is being taken back: the page it showed is not left.
    bool settingsPageRestoring = false;
    void connectSettingsPanel();
    void settingsButtonClicked();
    void settingsPageChanged(int page);
    void checkPageChange(int axis);
    void leavingSettingsBox(int axis, QComboBox* box);
    std::optional<MessageId> leavingRefusal(int axis, const QComboBox* box) const;
    void refuseLeaving(MessageId refusal, QComboBox* box);
    bool focusKeptByRefusedBox(int axis) const;
    PageApplied applySettingsPage(int axis);
    void applyClicked(int axis);
    void doneClicked(int axis);
    void leaveSettings();
};

} // namespace tarnix
