#pragma once
// The main window: the menu, the toolbar strip, the status bar, the manual
// panel holding the component BrellRun1 and the auto-run panel; start-up,
// Info.ini, the connect commands, the exit, and the language routine.

#include "autorun/panel/autorunwidget.h"
#include "shell/settingsfile.h"

#include <QMainWindow>
#include <QMap>
#include <array>
#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace tarnix {
class BrellRun;
class MessagePresenter;
struct Bilingual;
} // namespace tarnix

namespace orvane {

using TextPair = tarnix::Bilingual;
class CoolToolBar;

class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    // `settingsFile` is the path of Info.ini. Messages go through `presenter`
    // (not owned); null shows Qt message boxes.
    explicit FrmMain(const QString& settingsFile, tarnix::MessagePresenter* presenter = nullptr,
                     QWidget* parent = nullptr);
    ~FrmMain() override;

    // Start-up, in order: panel styles, the manual panel, Info.ini, language,
    // automatic connection, axis rows, captions.
    void Form_Load();

    // Commands of the menu and the toolbar.
    void connectCommand(int index); // port index + 1; 0 and 1 from MnuConnectCom, 2 to 15 from the submenu
    void manualOperationCommand();
    void autoRunCommand();
    void languageCommand(std::int16_t language); // 0 Chinese, 1 English
    void toolbarButtonClick(const QString& key);

    void ShowManualPanel(bool show);
    void ShowAutoRunPanel(bool show);
    // Shows (placed as the two panels are) or hides another floating panel.
    void showPanel(CoolToolBar* panel, bool show);
    void UpdateAxisChoices();
    void MainLanguageConversion();

    // Stops whatever moves: the auto-run through its Stop button, a move of
    // the component through StopRun. Esc anywhere in the window does this.
    void stopMotion();

    std::int16_t intAppLanguage() const { return m_settings.intAppLanguage; }
    std::int16_t intComPort() const { return m_settings.intComPort; }
    // The port this run connects to at start instead of the saved one (0:
    // the saved one). Info.ini then keeps its saved port all through the run.
    void setPortForThisRun(int port) { m_portForThisRun = port; }
    tarnix::BrellRun* BrellRun1() const { return m_component; }
    CoolToolBar* CoolToolBar1() const { return m_manualPanel; }
    CoolToolBar* CoolToolBar2() const { return m_autoRunPanel; }
    // The auto-run panel's content: its controls, captions and behaviour.
    autorun::AutoRunWidget& autoRun() const { return *m_autoRun; }
    tarnix::MessagePresenter& messages() const { return *m_presenter; }
    QWidget* CoolBar1() const { return m_strip; }
    // The picture of toolbar button 4: 3 grey, 8 coloured (connected).
    int handRunImage() const { return m_handRunImage; }
    QString statusText() const;

    // The component lost its device: as after a disconnection, button 4
    // shows image 3 and the port's item loses its check mark; intComPort and
    // Info.ini stay.
    void showLinkLost();
    void setStatusText(const QString& text);
    // Places the application cannot write (each "path: the system's
    // reason"), said in the status bar beside its other text for as long as
    // the window is open, in the language in force.
    void setStorageProblems(const QStringList& problems);
    // How a write of the file went: a failure joins the storage problems
    // ("path: the system's reason") until a later write of the file succeeds.
    void reportWrite(const QString& filePath, const tarnix::FileWrite& written);

signals:
    // The language routine has rewritten the window's captions: additions
    // rewrite theirs.
    void languageApplied();
    // Esc stopped a motion (stopMotion ran).
    void motionStopped();
    // The window is being destroyed, everything in it still whole: additions
    // that read it finish their work now (their own end comes later, among
    // the window's children, when some of those are gone already).
    void goingAway();
    // A connect command tried the port (1 to 16) and the status bar shows how it went.
    void connectionAttempted(int port);

public:
    // The simulator serves this port (0: none); the status bar says so while connected on it.
    void setSimulatorPort(int port);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void createToolbar();
    void createPanels();
    void showMessage(const TextPair& text);
    bool english() const;
    void setHandRunImage(int image);
    void setConnectItemChecked(int index, bool checked);
    QAction* connectItem(int index) const;
    void refreshStatus();
    // Info.ini with the settings in force, the saved port kept in a run on
    // a port of its own.
    void saveSettings();
    void applyTypeface();

    QString m_settingsFile;
    std::unique_ptr<tarnix::MessagePresenter> m_ownPresenter;
    tarnix::MessagePresenter* m_presenter;
    ShellSettings m_settings;
    int m_portForThisRun = 0;
    std::int16_t m_savedPort = 0;
    int m_simulatorPort = 0;
    int m_handRunImage = 3;

    QWidget* m_strip = nullptr;
    QToolBar* m_toolbar = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_storageProblem = nullptr;
    QStringList m_storageProblems;
    QMap<QString, QString> m_failedWrites; // file → the system's reason
    CoolToolBar* m_manualPanel = nullptr;
    CoolToolBar* m_autoRunPanel = nullptr;
    tarnix::BrellRun* m_component = nullptr;
    autorun::AutoRunWidget* m_autoRun = nullptr;

    QMenu* MnuFile = nullptr;
    QAction* MnuExit = nullptr;
    QMenu* MnuConnect = nullptr;
    std::array<QAction*, 2> MnuConnectCom{};
    QMenu* MnuComOthers = nullptr;
    std::array<QAction*, 16> MnuConnectComOther{}; // indexes 2 to 15
    QMenu* MnuExtend = nullptr;
    QAction* MnuHandRun = nullptr;
    QAction* MnuAutoRun = nullptr;
    QMenu* mnuLanguage = nullptr;
    QAction* mnuChinese = nullptr;
    QAction* mnuEnglish = nullptr;
};

} // namespace orvane
