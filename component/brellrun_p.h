#pragma once
// Inside of BrellRun: its state, its link and its pages. The published
// members live in BrellRun; the internal operations of each subsystem are
// members of this struct, defined in the subsystem's own file.

#include <tarnix/brellrun.h>

#include "axes/axisrecord.h"
#include "componentmessages.h"
#include "link/controllerlink.h"
#include "link/protocol.h"

#include <QTimer>
#include <array>

class QTabWidget;

namespace tarnix {

class ManualPage;
class SettingsPage;

inline constexpr int kAxes = protocol::kAxisCount;

// Ends a command sequence early: a number out of range in a reply, a
// parameter file whose values make the axis impossible. Each sequence
// catches it (with LinkError) by its own failure rule.
class SequenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BrellRun::Private {
    explicit Private(BrellRun* owner);

    BrellRun* q;
    ControllerLink link;
    std::array<AxisRecord, kAxes> axes{};

    bool blnConnectStatus = false;
    bool blnBusyStatus = false;
    bool blnParameterFlag = false;
    std::int16_t intCurrentPort = 0;
    std::int16_t intSpeed = 0;
    std::int16_t intLanguage = 1;

    // Position animation during a move or a homing.
    QTimer Timer1;
    std::int16_t intAnimatedAxis = 0;

    QTabWidget* SSTab1 = nullptr;
    QTabWidget* SSTab2 = nullptr;
    std::array<ManualPage*, kAxes> manualPages{};
    std::array<SettingsPage*, kAxes> settingsPages{};

    // Settings panel bookkeeping.
    std::array<bool, kAxes> blnPageConfirmed{};
    std::array<bool, kAxes> blnPageApplied{};
    bool blnApplyFailed = false;

    DefaultMessagePresenter defaultPresenter;
    MessagePresenter* presenter = &defaultPresenter;

    bool english() const { return intLanguage == 1; }
    MessageAnswer show(MessageId id, const QString& argument = {}) const;
    // The index check of every indexed member: shows the index message when
    // the index is not 0 to 5.
    bool checkIndex(std::int16_t index) const;
    QString parameterFile() const;
    // ReplyNumber of the buffer of the last exchange; SequenceError when it
    // does not fit.
    std::int32_t replyNumber() const;
    std::int16_t replyNumber16() const;
    QString lastConnectionError;

    // Creation and language (brellrun.cpp).
    void createPages();
    void ComponentLanguageConversion();

    // Connection (link/connection.cpp).
    void fillManualPagesAfterConnection();

    // Parameters (axes/axisloading.cpp).
    void LoadAxisParameters();
    void PromptAxisSettings();
    void ShowAxisParameters(int axis);

    // Moves (motion/moves.cpp).
    void QueryPosition(int axis);
    void showPosition(int axis);
    void startAnimation(int axis);
    void stopAnimation();
    void animationTick();

    // Speed (motion/speed.cpp).
    void QuerySpeed();
    void speedListClicked(int axis);

    // Homing (motion/homing.cpp).
    void SendHome(int axis, int mode);
    void QueryZeroFlags();
};

} // namespace tarnix
