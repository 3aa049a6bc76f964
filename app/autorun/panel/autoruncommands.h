#pragma once
// The behaviour of the auto-run panel: gives the panel's widgets their
// commands — New Project, the unit choice, participation, Save, Open, Run,
// Pause, Stop, Back — over the project record, the checks, the project file
// and the run engine, and keeps the panel's run flags in step
// (blnAutoRunning, blnProjectSaved, blnOpening).

#include "autorunengine.h"
#include "brellrundevice.h"
#include "filedialogs.h"

#include <QObject>
#include <memory>

namespace orvane {
struct AutoRunPanel;
} // namespace orvane

namespace orvane::autorun {

class AutoRunWidget;
class StepTableEditor;
struct AutoRunFlags;

class AutoRunCommands final : public QObject {
    Q_OBJECT
public:
    // A child of the panel's widget, whose controls it wires.
    explicit AutoRunCommands(AutoRunWidget& widget);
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

    int language() const;
    bool takesPart(int axis) const;
    QStringList takingPartCaptions() const;
    void show(const tarnix::Message& message);
    void selectUnit(int axis, int position);

    AutoRunWidget& m_widget;
    AutoRunPanel& m_panel;
    AutoRunFlags& m_flags;
    StepTableEditor* m_table;
    AutoRunProject m_record;
    BrellRunDevice m_device;
    std::unique_ptr<PanelView> m_view;
    AutoRunEngine m_engine;
    // The name the file dialogs last held.
    QString m_lastFileName;
};

} // namespace orvane::autorun
