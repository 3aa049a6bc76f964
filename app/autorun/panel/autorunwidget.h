#pragma once
// The auto-run panel as one widget: its controls (AutoRunPanel), their
// captions in both languages, and their behaviour (AutoRunCommands: the
// project commands and the run engine over the component). A host window
// places it in a panel and talks to it through the few calls below.

#include "autorunpanel.h"

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

namespace tarnix {
class BrellRun;
class MessagePresenter;
} // namespace tarnix

namespace orvane::autorun {

class AutoRunCommands;
class FileDialogs;

// The run's state as the host asks about it.
struct AutoRunFlags {
    bool blnAutoRunning = false; // a run is in progress
    bool blnProjectSaved = false; // nothing the user entered is unsaved
    bool blnOpening = false; // a project file is being loaded into the panel
};

class AutoRunWidget final : public QWidget {
    Q_OBJECT
public:
    // Fills `parent` (the host's panel) with the controls at their designed
    // places. The run drives `component`; messages go through `messages`
    // (neither owned, both outlive this widget).
    AutoRunWidget(tarnix::BrellRun& component, tarnix::MessagePresenter& messages, QWidget* parent);
    ~AutoRunWidget() override;

    static QString caption(bool inEnglish);

    // --- What the host asks and tells.
    bool running() const { return m_flags.blnAutoRunning; }
    bool saved() const { return m_flags.blnProjectSaved; }
    // Stops a run as its Stop button does.
    void stop();
    // The start-up's part, after the automatic connection and before the
    // first setLanguage: the language in force, total cycles 5, every
    // available axis taking part, nothing to save.
    void startUp(std::int16_t language);
    // The captions in the language (0 Chinese, 1 English); the project stays.
    void setLanguage(std::int16_t language);
    // Axes whose stage type the connected component knows may take part.
    void updateAxisChoices();
    // The panel received the focus: the positions are read again.
    void refreshPositions();

    // --- For additions that build on the auto-run and for tests.
    std::int16_t language() const { return m_language; }
    AutoRunPanel& panel() { return m_panel; }
    AutoRunFlags& flags() { return m_flags; }
    AutoRunCommands& commands() const { return *m_commands; }
    tarnix::BrellRun& component() const { return m_component; }
    tarnix::MessagePresenter& messages() const { return m_messages; }
    FileDialogs& fileDialogs() const { return *m_dialogs; }
    // Not owned; null shows Qt's dialogs again.
    void setFileDialogs(FileDialogs* dialogs);

signals:
    // Back (CmdComeback) was clicked.
    void backRequested();
    // A run disables the manual panel while it moves and enables it after.
    void manualPanelEnabled(bool enabled);

private:
    tarnix::BrellRun& m_component;
    tarnix::MessagePresenter& m_messages;
    std::int16_t m_language = 0;
    // The language the captions are in: none before the first setLanguage.
    std::optional<bool> m_captionsEnglish;
    AutoRunFlags m_flags;
    AutoRunPanel m_panel;
    std::unique_ptr<FileDialogs> m_ownDialogs;
    FileDialogs* m_dialogs;
    AutoRunCommands* m_commands; // a child
};

} // namespace orvane::autorun
