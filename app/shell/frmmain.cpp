/*
 * Builds and runs the main window: menus, an icon toolbar, two floating panels and a status bar.
 * The manual panel holds the motion component, created by name; the auto-run panel holds the
 * auto-run widget. Menu items, toolbar buttons and the panels' close buttons all go through the
 * same commands (connectCommand, manualOperationCommand, autoRunCommand, languageCommand), and
 * these set the check marks themselves. Form_Load runs after construction: it loads the settings,
 * connects the chosen port and applies the language. An application-wide filter catches Esc, and
 * closing is refused while a run or the component is busy.
 */
#include "shell/frmmain.h"

#include "shell/connectcommand.h"
#include "shell/cooltoolbar.h"
#include "shell/messagebox.h"
#include "shell/panelplacement.h"
#include "shell/shelllog.h"
#include "shell/shelltexts.h"
#include "twips.h"

#include <tarnix/brellrun.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>
#include <initializer_list>

namespace orvane {
namespace {

// Window and strip, in twips.
constexpr int kWindowWidth = 17550;
constexpr int kWindowHeight = 9915;
constexpr int kStripHeight = 630;
constexpr int kStripBandMinHeight = 570;
constexpr int kStatusBarHeight = 285;
// Panels and the component inside the manual panel.
constexpr int kManualPanelWidth = 6420;
constexpr int kManualPanelHeight = 6495;
constexpr int kAutoRunPanelWidth = 14055;
constexpr int kAutoRunPanelHeight = 7875;
constexpr int kComponentLeft = 30;
constexpr int kComponentTop = 345;
constexpr int kToolbarPicturePixels = 32;
// Ports are numbered from 1: indices 0 and 1 are ports 1 and 2 on the menu's first level, and
// indices 2 to 15 (ports 3 to 16) sit in the submenu.
constexpr int kFirstOtherPort = 2;
constexpr int kLastOtherPort = 15;

QIcon picture(int image)
{
    // The image number picks the SVG resource, which is drawn at 32 by 32 pixels on a transparent
    // pixmap.
    QSvgRenderer renderer(QStringLiteral(":/toolbar/IMG%1.svg").arg(image));
    QPixmap pixmap(kToolbarPicturePixels, kToolbarPicturePixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    return QIcon(pixmap);
}

// A checkable item whose check mark only the commands set: the automatic
// toggle of a click is undone before the command runs.
QAction* commandAction(QObject* parent, const QString& name, QObject* receiver, std::function<void()> command)
{
    auto* action = new QAction(parent);
    action->setObjectName(name);
    action->setCheckable(true);
    QObject::connect(action, &QAction::triggered, receiver, [action, command = std::move(command)](bool checked) {
        // triggered passes the state after the automatic toggle; setting the opposite restores the
        // state before the click. The item then changes only when the command sets it, so a port
        // that fails to connect stays unchecked.
        action->setChecked(!checked);
        command();
    });
    return action;
}

void setFamily(QWidget* widget, const QString& family)
{
    QFont font = widget->font();
    font.setFamily(family);
    widget->setFont(font);
}

} // namespace

FrmMain::FrmMain(const QString& settingsFile, tarnix::MessagePresenter* presenter, QWidget* parent)
    : QMainWindow(parent), m_settingsFile(settingsFile), m_presenter(presenter)
{
    setObjectName(QStringLiteral("FrmMain"));
    if (m_presenter == nullptr) {
        m_ownPresenter = std::make_unique<tarnix::DefaultMessagePresenter>();
        m_presenter = m_ownPresenter.get();
    }
    // These let the two families used by applyTypeface fall back to the families listed when the
    // named one is missing.
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("AR PL UMing CN"),
                                                        QStringLiteral("Noto Serif CJK SC"),
                                                        QStringLiteral("Noto Sans CJK SC")});

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setAutoFillBackground(true);
    QPalette workspace = client->palette();
    // The work area behind the panels takes the palette's Dark colour.
    workspace.setColor(QPalette::Window, workspace.color(QPalette::Dark));
    client->setPalette(workspace);
    setCentralWidget(client);

    // The toolbar and the panels are placed in the central widget set above, and the status bar is
    // built after them.
    createMenus();
    createToolbar();
    createPanels();

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setMinimumHeight(tarnix::twipsToPixels(kStatusBarHeight));
    m_status = new QLabel(bar);
    m_status->setObjectName(QStringLiteral("StatusText"));
    bar->addWidget(m_status, 1);
    m_storageProblem = new QLabel(bar);
    m_storageProblem->setObjectName(QStringLiteral("StorageProblem"));
    m_storageProblem->hide();
    bar->addPermanentWidget(m_storageProblem);
    setStatusBar(bar);
    // The language routine gives the window itself a typeface, which its
    // children take unless they have their own: the menu, the toolbar and
    // the status bar keep the one they have now.
    for (QWidget* keeper : std::initializer_list<QWidget*>{menuBar(), m_toolbar, bar})
        setFamily(keeper, keeper->font().family());

    // The designed outer size; where the window manager adds a frame, the
    // placement of the panels takes the outer size as it then is.
    resize(tarnix::twipsToPixels(kWindowWidth), tarnix::twipsToPixels(kWindowHeight));
    // The window is centred on the primary screen's available area; without a screen it stays
    // where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // An application-wide filter sees key presses sent to any widget, so Esc is caught whichever
    // child has the focus.
    qApp->installEventFilter(this);
}

FrmMain::~FrmMain()
{
    // goingAway is sent first, while every member still exists.
    emit goingAway();
    qApp->removeEventFilter(this);
    // The component goes after this window's members: it must not keep a
    // presenter that goes with them.
    m_component->setMessagePresenter(nullptr);
}

void FrmMain::createMenus()
{
    QMenuBar* menus = menuBar();
    menus->setObjectName(QStringLiteral("MenuBar"));
    MnuFile = menus->addMenu(QString());
    MnuFile->setObjectName(QStringLiteral("MnuFile"));
    MnuExit = MnuFile->addAction(QString());
    MnuExit->setObjectName(QStringLiteral("MnuExit"));
    // Exit goes through close(), so it meets the same checks in closeEvent as closing the window's
    // frame.
    connect(MnuExit, &QAction::triggered, this, &QWidget::close);

    MnuConnect = menus->addMenu(QString());
    MnuConnect->setObjectName(QStringLiteral("MnuConnect"));
    // Item i connects port i + 1.
    for (int i = 0; i < 2; ++i) {
        MnuConnectCom[i] = commandAction(MnuConnect, QStringLiteral("MnuConnectCom_%1").arg(i), this,
                                         [this, i] { connectCommand(i); });
        MnuConnect->addAction(MnuConnectCom[i]);
    }
    MnuComOthers = MnuConnect->addMenu(QString());
    MnuComOthers->setObjectName(QStringLiteral("MnuComOthers"));
    // This array is filled only from index 2 to 15, the same index the other ports use, so
    // connectItem can address both arrays by the port index.
    for (int i = kFirstOtherPort; i <= kLastOtherPort; ++i) {
        MnuConnectComOther[i] = commandAction(MnuComOthers, QStringLiteral("MnuConnectComOther_%1").arg(i), this,
                                              [this, i] { connectCommand(i); });
        MnuComOthers->addAction(MnuConnectComOther[i]);
    }

    MnuExtend = menus->addMenu(QString());
    MnuExtend->setObjectName(QStringLiteral("MnuExtend"));
    MnuHandRun = commandAction(MnuExtend, QStringLiteral("MnuHandRun"), this, [this] { manualOperationCommand(); });
    MnuAutoRun = commandAction(MnuExtend, QStringLiteral("MnuAutoRun"), this, [this] { autoRunCommand(); });
    MnuExtend->addActions({MnuHandRun, MnuAutoRun});

    mnuLanguage = menus->addMenu(QString());
    mnuLanguage->setObjectName(QStringLiteral("mnuLanguage"));
    // The language number is 0 for the Chinese item and 1 for the English one, the values
    // Form_Load and languageCommand test.
    mnuChinese = commandAction(mnuLanguage, QStringLiteral("mnuChinese"), this, [this] { languageCommand(0); });
    mnuEnglish = commandAction(mnuLanguage, QStringLiteral("mnuEnglish"), this, [this] { languageCommand(1); });
    mnuLanguage->addActions({mnuChinese, mnuEnglish});
}

void FrmMain::createToolbar()
{
    m_strip = new QWidget(centralWidget());
    m_strip->setObjectName(QStringLiteral("CoolBar1"));
    // The strip spans the designed window width in pixels at the top of the work area.
    m_strip->setGeometry(0, 0, tarnix::twipsToPixels(kWindowWidth), tarnix::twipsToPixels(kStripHeight));
    m_strip->setAutoFillBackground(true);
    // The strip takes the window's palette, not the work area's dark one.
    m_strip->setPalette(palette());
    auto* layout = new QVBoxLayout(m_strip);
    layout->setContentsMargins(2, 0, 2, 0);
    m_toolbar = new QToolBar(m_strip);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMinimumHeight(tarnix::twipsToPixels(kStripBandMinHeight));
    m_toolbar->setIconSize({kToolbarPicturePixels, kToolbarPicturePixels});
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolbar->setMovable(false);
    layout->addWidget(m_toolbar);

    const auto button = [this](const QString& key, int image, bool checkable) {
        auto* action = new QAction(picture(image), QString(), m_toolbar);
        action->setObjectName(key);
        action->setCheckable(checkable);
        // The action's object name is its key; toolbarButtonClick dispatches on that key, and
        // MainLanguageConversion finds the actions by it.
        connect(action, &QAction::triggered, this, [this, action, key](bool checked) {
            if (action->isCheckable())
                action->setChecked(!checked); // the command decides whether the button stays pressed
            toolbarButtonClick(key);
        });
        m_toolbar->addAction(action);
    };
    // HandRun and AutoRun are checkable, and the connect and exit buttons are plain. The numbers
    // pick resource images, and HandRun's picture is swapped later by setHandRunImage.
    button(QStringLiteral("ConnectCom1"), 1, false);
    button(QStringLiteral("ConnectCom2"), 2, false);
    m_toolbar->addSeparator();
    button(QStringLiteral("HandRun"), 3, true);
    button(QStringLiteral("AutoRun"), 4, true);
    m_toolbar->addSeparator();
    button(QStringLiteral("ExitAll"), 7, false);
}

void FrmMain::createPanels()
{
    m_manualPanel = new CoolToolBar(kManualPanelWidth, kManualPanelHeight, centralWidget());
    m_manualPanel->setObjectName(QStringLiteral("CoolToolBar1"));
    m_manualPanel->hide();
    // The component is created by its registered name; the assert checks its class only in debug
    // builds.
    QWidget* control = tarnix::createControl(QStringLiteral("Tarnix.BrellRun"), m_manualPanel);
    m_component = qobject_cast<tarnix::BrellRun*>(control);
    Q_ASSERT(m_component != nullptr);
    m_component->setObjectName(QStringLiteral("BrellRun1"));
    m_component->move(tarnix::twipsToPixels(kComponentLeft), tarnix::twipsToPixels(kComponentTop));
    // The presenter set here is cleared again in the destructor.
    m_component->setMessagePresenter(m_presenter);
    connect(m_manualPanel, &CoolToolBar::CloseClick, this, &FrmMain::manualOperationCommand);

    m_autoRunPanel = new CoolToolBar(kAutoRunPanelWidth, kAutoRunPanelHeight, centralWidget());
    m_autoRunPanel->setObjectName(QStringLiteral("CoolToolBar2"));
    m_autoRunPanel->hide();
    // The auto-run widget receives references to the component and the presenter, so both must
    // exist before this line.
    m_autoRun = new autorun::AutoRunWidget(*m_component, *m_presenter, m_autoRunPanel);
    connect(m_autoRunPanel, &CoolToolBar::CloseClick, this, &FrmMain::autoRunCommand);
    // Focus entering the auto-run panel makes the widget refresh the positions it shows.
    connect(m_autoRunPanel, &CoolToolBar::GotFocus, m_autoRun, &autorun::AutoRunWidget::refreshPositions);
    connect(m_autoRun, &autorun::AutoRunWidget::backRequested, this, &FrmMain::autoRunCommand);
    // The auto-run widget can enable or disable the whole manual panel.
    connect(m_autoRun, &autorun::AutoRunWidget::manualPanelEnabled, m_manualPanel, &QWidget::setEnabled);
}

// ---------------------------------------------------------------- start-up

void FrmMain::Form_Load()
{
    m_manualPanel->SetStyle(CoolToolBar::kRaisedStyle);
    m_autoRunPanel->SetStyle(CoolToolBar::kRaisedStyle);
    // The manual panel is shown, placed and raised before the settings are read.
    ShowManualPanel(true);
    m_settings = LoadSettings(m_settingsFile);
    qCDebug(lcShell) << "settings" << m_settingsFile << "language" << m_settings.intAppLanguage << "port"
                     << m_settings.intComPort;
    // The check marks follow the loaded language before any caption is written.
    mnuChinese->setChecked(m_settings.intAppLanguage == 0);
    mnuEnglish->setChecked(m_settings.intAppLanguage != 0);
    m_component->setIntLanguage(m_settings.intAppLanguage);
    // m_savedPort keeps the port of the file, so saveSettings can write it back in place of a port
    // used only for this run.
    m_savedPort = m_settings.intComPort;
    // A port given for this run overrides the saved one. A resulting 0, or any value above 16,
    // connects nothing at start-up. Example: saved 2 and no override connects index 1.
    const int port = m_portForThisRun != 0 ? m_portForThisRun : m_settings.intComPort;
    if (port >= 1 && port <= kLastOtherPort + 1)
        connectCommand(port - 1);
    // The auto-run part starts after the connection attempt, then every caption is written in the
    // loaded language.
    m_autoRun->startUp(m_settings.intAppLanguage);
    MainLanguageConversion();
    // The run's high-resolution clock (std::chrono::steady_clock) needs no set-up.
}

// ------------------------------------------------------------- connection

QAction* FrmMain::connectItem(int index) const
{
    // Indices 0 and 1 address the first-level items, the others the submenu array at the same
    // index.
    return index < 2 ? MnuConnectCom[std::size_t(index)] : MnuConnectComOther[std::size_t(index)];
}

void FrmMain::setConnectItemChecked(int index, bool checked)
{
    if (QAction* item = connectItem(index))
        item->setChecked(checked);
}

void FrmMain::setHandRunImage(int image)
{
    m_handRunImage = image;
    if (auto* action = m_toolbar->findChild<QAction*>(QStringLiteral("HandRun")))
        action->setIcon(picture(image));
}

void FrmMain::connectCommand(int index)
{
    // Indices outside 0 to 15 are ignored silently.
    if (index < 0 || index > kLastOtherPort)
        return;
    const int port = index + 1;
    qCDebug(lcShell) << "connect command, port" << port;
    // The state is read afresh at each command and decideConnect maps it to one action. Example:
    // connected on port 2, a command for port 2 disconnects, for port 5 it is refused as a change
    // of port.
    const LinkState state{m_component->blnConnectStatus(), m_component->blnBusyStatus(), m_autoRun->running(),
                          m_component->intCurrentPort()};
    switch (decideConnect(state, port)) {
    case ConnectAction::RefuseDisconnectWhileRunning:
        showMessage(texts::kCannotDisconnect);
        return;
    case ConnectAction::RefuseChangeOfPort:
        showMessage(texts::kNoNeedToChangePort);
        return;
    case ConnectAction::RefuseWhileConnecting:
        showMessage(texts::kStillConnecting);
        return;
    case ConnectAction::Disconnect:
        qCDebug(lcShell) << "disconnect from port" << port;
        // Closing resets the HandRun picture to 3 and unchecks this port's item, and the status
        // then shows the component's last connection error.
        m_component->PortClose();
        setHandRunImage(3);
        setConnectItemChecked(index, false);
        refreshStatus();
        return;
    case ConnectAction::Connect:
        break;
    }

    // The status is emptied before the attempt, so a failure shows only its own reason.
    m_status->clear();
    // The outcome is read from blnConnectStatus as soon as PortOpen returns; port is at most 16
    // here, so the 16-bit cast keeps it.
    m_component->PortOpen(std::int16_t(port));
    qCDebug(lcShell) << "port" << port << (m_component->blnConnectStatus() ? "connected" : "not connected")
                     << m_component->lastConnectionError();
    if (m_component->blnConnectStatus()) {
        // Only a port that connected is stored and saved; a failed attempt leaves the settings as
        // they were.
        m_settings.intComPort = std::int16_t(port);
        // Picture 8 marks a connection and 3 its absence.
        setHandRunImage(8);
        setConnectItemChecked(index, true);
        // A connection on a port from 3 up also toggles the manual panel, through the command its
        // menu item uses.
        if (index >= kFirstOtherPort)
            manualOperationCommand();
        saveSettings();
    } else {
        setHandRunImage(3);
    }
    refreshStatus();
    UpdateAxisChoices();
    // connectionAttempted follows every attempt, successful or not, once the status and the axis
    // choices are updated; refusals and disconnects do not send it.
    emit connectionAttempted(port);
}

void FrmMain::saveSettings()
{
    ShellSettings saved = m_settings;
    // Example: the file holds port 1 and this run uses port 5; m_settings.intComPort becomes 5 on
    // connecting, but the file keeps 1.
    if (m_portForThisRun != 0)
        saved.intComPort = m_savedPort;
    // The outcome goes to reportWrite, which records the file's failure or clears it.
    reportWrite(m_settingsFile, SaveSettings(m_settingsFile, saved));
}

void FrmMain::UpdateAxisChoices() { m_autoRun->updateAxisChoices(); }

void FrmMain::setSimulatorPort(int port)
{
    m_simulatorPort = port;
    refreshStatus();
}

void FrmMain::refreshStatus()
{
    const bool inEnglish = english();
    // Problems set from outside and write failures keyed by file go into one label, hidden when
    // both lists are empty.
    QStringList problems = m_storageProblems;
    for (auto it = m_failedWrites.cbegin(); it != m_failedWrites.cend(); ++it)
        problems << it.key() + QStringLiteral(": ") + it.value();
    m_storageProblem->setVisible(!problems.isEmpty());
    if (!problems.isEmpty())
        m_storageProblem->setText(texts::cannotWrite(problems, inEnglish));
    if (m_component->blnConnectStatus()) {
        // While connected, the text only names the simulator, and only when the current port is
        // the simulator's. A simulator port of 0 never matches.
        const bool simulated = m_simulatorPort != 0 && m_component->intCurrentPort() == m_simulatorPort;
        m_status->setText(simulated ? texts::simulatorInUse(m_simulatorPort, inEnglish) : QString());
        return;
    }
    // Why the last attempt failed, in the language in force; empty after a
    // success or before any attempt.
    m_status->setText(m_component->lastConnectionError());
}

QString FrmMain::statusText() const { return m_status->text(); }

void FrmMain::setStatusText(const QString& text) { m_status->setText(text); }

void FrmMain::setStorageProblems(const QStringList& problems)
{
    m_storageProblems = problems;
    refreshStatus();
}

void FrmMain::reportWrite(const QString& filePath, const tarnix::FileWrite& written)
{
    if (written) {
        // A success for a file with no recorded failure changes nothing and skips the refresh;
        // clearing a recorded failure refreshes the status.
        if (m_failedWrites.remove(filePath) == 0)
            return;
    } else {
        qCWarning(lcShell) << "cannot write" << filePath << ":" << written.failure;
        m_failedWrites.insert(filePath, written.failure);
    }
    refreshStatus();
}

void FrmMain::showLinkLost()
{
    setHandRunImage(3);
    // The current port less one is the item's index.
    setConnectItemChecked(m_component->intCurrentPort() - 1, false);
}

// ------------------------------------------------------------------ panels

void FrmMain::showPanel(CoolToolBar* panel, bool show)
{
    qCDebug(lcShell) << "panel" << panel->objectName() << (show ? "shown" : "hidden");
    if (!show) {
        panel->hide();
        return;
    }
    panel->show();
    // The raised style is set again on every showing.
    panel->SetStyle(CoolToolBar::kRaisedStyle);
    const QRect outer = frameGeometry();
    // placePanel takes the outer window size, the strip's top and height and the panel's size, all
    // in twips. The outer frame includes any frame the window manager adds.
    const PanelPlace place = placePanel({tarnix::pixelsToTwips(outer.width()), tarnix::pixelsToTwips(outer.height()),
                                         tarnix::pixelsToTwips(m_strip->y()), tarnix::pixelsToTwips(m_strip->height()),
                                         double(panel->Width()), double(panel->Height())});
    panel->setTop(place.top);
    panel->setLeft(place.left);
    // The panel just shown goes above the other one.
    panel->raise();
}

void FrmMain::ShowManualPanel(bool show) { showPanel(m_manualPanel, show); }
void FrmMain::ShowAutoRunPanel(bool show) { showPanel(m_autoRunPanel, show); }

void FrmMain::manualOperationCommand()
{
    // isVisibleTo(this) tests the panel's own shown state relative to the window, so the toggle
    // does not depend on the window being on screen.
    const bool wasShown = m_manualPanel->isVisibleTo(this);
    ShowManualPanel(!wasShown);
    MnuHandRun->setChecked(!wasShown);
    // Both the menu item and the toolbar button take the new state, since the click's own toggle
    // was undone.
    m_toolbar->findChild<QAction*>(QStringLiteral("HandRun"))->setChecked(!wasShown);
}

void FrmMain::autoRunCommand()
{
    auto* button = m_toolbar->findChild<QAction*>(QStringLiteral("AutoRun"));
    // Showing is always allowed. Hiding is refused while a run is in progress, and the panel and
    // the check marks stay as they are.
    if (!m_autoRunPanel->isVisibleTo(this)) {
        ShowAutoRunPanel(true);
        MnuAutoRun->setChecked(true);
        button->setChecked(true);
        // The axis choices are refreshed each time the panel is shown.
        UpdateAxisChoices();
    } else if (m_autoRun->running()) {
        showMessage(texts::kStopProjectFirst);
    } else {
        ShowAutoRunPanel(false);
        MnuAutoRun->setChecked(false);
        button->setChecked(false);
    }
}

void FrmMain::toolbarButtonClick(const QString& key)
{
    if (key == u"ConnectCom1")
        connectCommand(0);
    else if (key == u"ConnectCom2")
        connectCommand(1);
    else if (key == u"HandRun")
        manualOperationCommand();
    else if (key == u"AutoRun")
        autoRunCommand();
    else if (key == u"ExitAll")
        close();
}

// -------------------------------------------------------------------- exit

void FrmMain::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open, whether the close came from the menu, the toolbar
    // or the window's frame.
    if (m_autoRun->running() || m_component->blnBusyStatus()) {
        showMessage(texts::kCannotExit);
        event->ignore();
        return;
    }
    if (!m_autoRun->saved()) {
        // Unsaved auto-run work asks a yes/no question; any answer but Yes keeps the window open.
        const auto answer = m_presenter->present(yesNoQuestion(texts::kExitUnsaved.in(english())), this);
        if (answer != tarnix::MessageAnswer::Yes) {
            event->ignore();
            return;
        }
    }
    qCDebug(lcShell) << "exit";
    // The port is closed before the window accepts the close.
    m_component->PortClose();
    event->accept();
}

// --------------------------------------------------------------- stopping

void FrmMain::stopMotion()
{
    qCDebug(lcShell) << "stop: Esc";
    // A run's own stop comes first; the component is stopped directly only when it is both
    // connected and busy. motionStopped is sent in every case.
    if (m_autoRun->running())
        m_autoRun->stop();
    else if (m_component->blnBusyStatus() && m_component->blnConnectStatus())
        m_component->StopRun();
    emit motionStopped();
}

bool FrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool moving = m_autoRun->running() || (m_component->blnBusyStatus() && m_component->blnConnectStatus());
        // Esc is taken only for widgets of this window and only while something moves; otherwise
        // the key goes on as usual. Returning true keeps it from the focused widget.
        if (widget != nullptr && widget->window() == this && moving) {
            stopMotion();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- language

bool FrmMain::english() const { return isEnglish(m_settings.intAppLanguage); }

void FrmMain::showMessage(const TextPair& text)
{
    qCDebug(lcShell) << "message" << text.english;
    // The message is shown in the language in force, through the presenter given or the window's
    // own.
    m_presenter->present(informationMessage(text.in(english())), this);
}

void FrmMain::languageCommand(std::int16_t language)
{
    // The menu passes only 0 or 1, so exactly one item ends up checked.
    mnuChinese->setChecked(language == 0);
    mnuEnglish->setChecked(language == 1);
    qCDebug(lcShell) << "language" << language;
    m_settings.intAppLanguage = language;
    m_component->setIntLanguage(language);
    // The settings are saved on each change of language, before the captions are rewritten.
    saveSettings();
    MainLanguageConversion();
}

void FrmMain::applyTypeface()
{
    const QString family = english() ? QStringLiteral("Arial") : QStringLiteral("宋体");
    setFamily(this, family);
    // The component and the toolbar strip keep their own fonts. Among the other widgets, only
    // buttons, line edits, combo boxes, labels and tables take the family.
    for (QWidget* widget : centralWidget()->findChildren<QWidget*>()) {
        if (widget == m_component || m_component->isAncestorOf(widget) || m_strip->isAncestorOf(widget)
            || widget == m_strip)
            continue;
        const bool carriesText = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget)
                                 || qobject_cast<QComboBox*>(widget) || qobject_cast<QLabel*>(widget)
                                 || qobject_cast<QTableWidget*>(widget);
        if (carriesText)
            setFamily(widget, family);
    }
    // The panels' captions live in labels on their caption bars, so they take the family through
    // the caption font.
    for (CoolToolBar* panel : {m_manualPanel, m_autoRunPanel}) {
        QFont font = panel->CaptionFont();
        font.setFamily(family);
        panel->setCaptionFont(font);
    }
}

void FrmMain::MainLanguageConversion()
{
    using namespace texts;
    const bool e = english();

    setWindowTitle(kWindowCaption.in(e));
    applyTypeface();

    MnuFile->setTitle(kMnuFile.in(e));
    MnuExit->setText(kMnuExit.in(e));
    MnuConnect->setTitle(kMnuConnect.in(e));
    MnuConnectCom[0]->setText(kMnuConnectCom1.in(e));
    MnuConnectCom[1]->setText(kMnuConnectCom2.in(e));
    MnuComOthers->setTitle(kMnuComOthers.in(e));
    for (int i = kFirstOtherPort; i <= kLastOtherPort; ++i)
        MnuConnectComOther[std::size_t(i)]->setText(otherPortCaption(i + 1, e));
    MnuExtend->setTitle(kMnuExtend.in(e));
    MnuHandRun->setText(kMnuHandRun.in(e));
    MnuAutoRun->setText(kMnuAutoRun.in(e));
    mnuLanguage->setTitle(kMnuLanguage.in(e));
    mnuChinese->setText(kMnuChinese.in(e));
    mnuEnglish->setText(kMnuEnglish.in(e));

    const std::pair<const char*, TextPair> tips[] = {{"ConnectCom1", kTipConnectCom1}, {"ConnectCom2", kTipConnectCom2},
                                                     {"HandRun", kTipHandRun},         {"AutoRun", kTipAutoRun},
                                                     {"ExitAll", kTipExitAll}};
    for (const auto& [key, tip] : tips)
        m_toolbar->findChild<QAction*>(QLatin1String(key))->setToolTip(tip.in(e));

    m_manualPanel->setCaption(kManualPanelCaption.in(e));
    m_autoRunPanel->setCaption(autorun::AutoRunWidget::caption(e));

    // The auto-run panel rewrites its own captions; it keeps its project.
    m_autoRun->setLanguage(m_settings.intAppLanguage);

    // The status is refreshed last, so its text is in the new language; languageApplied follows
    // once everything is rewritten.
    refreshStatus();
    emit languageApplied();
}

} // namespace orvane
