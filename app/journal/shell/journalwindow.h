#pragma once
// The motion journal in the main window: the items "Motion log" and
// "Position plot" of the Function menu with their floating panels, the
// journal fed by the component's announcements, the trust marks, the
// reconnection, and the CSV export through the file dialogs.

#include "journal/logic/motionjournal.h"
#include "journal/logic/reconnectpolicy.h"

#include <QObject>
#include <memory>

class QAction;

namespace orvane {
class CoolToolBar;
class FrmMain;
} // namespace orvane

namespace orvane::autorun {
class FileDialogs;
}

namespace orvane::journal {

class ComponentDevice;
class MotionLogPanel;
class PositionPlotPanel;
class Reconnection;
class TrustMarks;

class JournalWindow final : public QObject {
    Q_OBJECT
public:
    struct Setup {
        QString folder;                   // the application's folder: logs/ and PositionTrust.ini
        autorun::FileDialogs* dialogs = nullptr; // not owned; null shows Qt's dialogs
        ReconnectPolicy::Timing reconnect{};
        MotionJournal::Reader logReader{}; // empty: the log files are read as they are
        QString stateFolder = {};         // logs/ here instead, when given
    };

    // A child of the window.
    JournalWindow(FrmMain& window, const Setup& setup);
    ~JournalWindow() override;

    // The commands of the two menu items: show or hide their panel.
    void motionLogCommand();
    void positionPlotCommand();
    // "Export CSV…" of the log panel.
    void exportCsv();

    MotionJournal& journal() { return *m_journal; }
    CoolToolBar* logPanel() const { return m_logPanel; }
    CoolToolBar* plotPanel() const { return m_plotPanel; }
    MotionLogPanel& logView() const { return *m_logView; }
    PositionPlotPanel& plotView() const { return *m_plotView; }
    TrustMarks& marks() const { return *m_marks; }
    Reconnection& reconnection() const { return *m_reconnection; }

private:
    void createMenuItems();
    void createPanels();
    void connectComponent();
    void applyLanguage();
    bool english() const;
    void togglePanel(CoolToolBar* panel, QAction* item);

    FrmMain& m_window;
    std::unique_ptr<ComponentDevice> m_device;
    std::unique_ptr<MotionJournal> m_journal;
    std::unique_ptr<autorun::FileDialogs> m_ownDialogs;
    autorun::FileDialogs* m_dialogs;
    QAction* MnuMotionLog = nullptr;
    QAction* MnuPositionPlot = nullptr;
    CoolToolBar* m_logPanel = nullptr;
    CoolToolBar* m_plotPanel = nullptr;
    MotionLogPanel* m_logView = nullptr;
    PositionPlotPanel* m_plotView = nullptr;
    TrustMarks* m_marks = nullptr;
    Reconnection* m_reconnection = nullptr;
};

} // namespace orvane::journal
