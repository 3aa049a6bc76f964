#pragma once
// The auto-run of the main window: puts the step table editor MSFlexGrid1 in
// the panel and gives the panel's widgets their commands — New Project, the
// unit choice, participation, Save, Open, Run, Pause, Stop, Back — over the
// project record, the checks, the project file and the run engine. The
// window keeps its run flags in step (blnAutoRunning, blnProjectSaved,
// blnOpening), so its exit, connect command and Esc know about a run.

#include "autorunengine.h"
#include "brellrundevice.h"
#include "filedialogs.h"

#include "shell/autorunhooks.h"

#include <QObject>
#include <memory>

namespace orvane {
class FrmMain;
struct AutoRunPanel;
} // namespace orvane

namespace orvane::autorun {

class StepTableEditor;

class AutoRunCommands final : public QObject, private AutoRunHooks {
    Q_OBJECT
public:
    // A child of the window. File dialogs go through `dialogs` (not owned);
    // null shows Qt's dialogs.
    explicit AutoRunCommands(FrmMain& window, FileDialogs* dialogs = nullptr);
    ~AutoRunCommands() override;

    // The commands, as their buttons and boxes raise them.
    void NewProject();
    void unitChoice(int axis);
    void participation(int axis);
    void SaveProject();
    void OpenProject();
    // Open without the dialog, as a script asks for it: the file at `path`
    // into the record and the panel. False when it was refused (messages
    // shown).
    bool openProjectFile(const QString& path);

    // The project check of the panel: messages, focus, and the record.
    bool checkProject();

    StepTableEditor& table() const { return *m_table; }
    AutoRunEngine& engine() { return m_engine; }
    const AutoRunProject& record() const { return m_record; }

private:
    class PanelView;

    void unitChosen(int axis) override { unitChoice(axis); }
    void panelFocused() override;

    int language() const;
    bool takesPart(int axis) const;
    QStringList takingPartCaptions() const;
    void show(const tarnix::Message& message);
    void selectUnit(int axis, int position);

    FrmMain& m_window;
    AutoRunPanel& m_panel;
    StepTableEditor* m_table;
    std::unique_ptr<FileDialogs> m_ownDialogs;
    FileDialogs* m_dialogs;
    AutoRunProject m_record;
    BrellRunDevice m_device;
    std::unique_ptr<PanelView> m_view;
    AutoRunEngine m_engine;
    // The name the file dialogs last held.
    QString m_lastFileName;
};

} // namespace orvane::autorun
