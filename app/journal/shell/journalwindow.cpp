/*
 * Builds the journal's part of the main window. A ComponentDevice over the window's BrellRun feeds
 * a MotionJournal, whose model and trace fill two floating panels toggled by two checkable items
 * in MnuExtend. The constructor's order matters: the panels exist before the trust marks, which
 * draw on the plot, and before the component is connected, whose slot refreshes the marks. The
 * reconnection exists before applyLanguage, which reaches it.
 */
#include "journalwindow.h"

#include "componentdevice.h"
#include "reconnection.h"
#include "trustmarks.h"

#include "journal/logic/journallog.h"
#include "journal/logic/journaltexts.h"
#include "journal/logic/motioncsv.h"
#include "journal/views/motionlogpanel.h"
#include "journal/views/positionplotpanel.h"

#include "filedialogs.h"
#include "qtfiledialogs.h"

#include "profilefile.h"
#include "shell/cooltoolbar.h"
#include "shell/frmmain.h"
#include "shell/messagebox.h"
#include "twips.h"

#include <tarnix/brellrun.h>

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QMenu>

namespace orvane::journal {
namespace {

// Panels, in twips: the log as wide as the auto-run panel, the plot a little narrower.
constexpr int kLogPanelWidth = 14055;
constexpr int kLogPanelHeight = 6495;
constexpr int kPlotPanelWidth = 11520;
constexpr int kPlotPanelHeight = 6495;
// Inset of the content from each panel edge and below the caption bar; for the log, 14055 − 2 × 30
// = 13995 twips of content width.
constexpr int kContentMargin = 30;

const QString kLogFolder = QStringLiteral("logs");
const QString kTrustFile = QStringLiteral("PositionTrust.ini");

MotionJournal::Places journalPlaces(const JournalWindow::Setup& setup)
{
    MotionJournal::Places places;
    // Logs go under the state folder when one is given, else under the settings folder; the trust
    // file stays in the settings folder either way.
    places.logFolder = QDir(setup.stateFolder.isEmpty() ? setup.folder : setup.stateFolder).filePath(kLogFolder);
    places.trustFile = QDir(setup.folder).filePath(kTrustFile);
    places.reader = setup.logReader;
    return places;
}

} // namespace

// Members are built in declaration order, so the device exists before the journal that reads it.
// Own dialogs are made only when Setup gives none, so m_dialogs points at one or the other.
JournalWindow::JournalWindow(FrmMain& window, const Setup& setup)
    : QObject(&window)
    , m_window(window)
    , m_device(std::make_unique<ComponentDevice>(*window.BrellRun1()))
    , m_journal(std::make_unique<MotionJournal>(*m_device, journalPlaces(setup)))
    , m_ownDialogs(setup.dialogs ? nullptr : std::make_unique<autorun::QtFileDialogs>(&window))
    , m_dialogs(setup.dialogs ? setup.dialogs : m_ownDialogs.get())
{
    setObjectName(QStringLiteral("MotionJournal"));
    createMenuItems();
    createPanels();
    // Needs the plot view made by createPanels, and must exist before connectComponent, whose
    // positionsRead slot calls its refresh.
    m_marks = new TrustMarks(window, m_journal->trust(), *m_plotView);
    m_reconnection = new Reconnection(window, *m_journal, setup.reconnect);
    connectComponent();
    connect(&window, &FrmMain::languageApplied, this, &JournalWindow::applyLanguage);
    // Run once here so texts carry the current language from the start; later changes arrive
    // through languageApplied.
    applyLanguage();
}

JournalWindow::~JournalWindow() = default;

bool JournalWindow::english() const { return isEnglish(m_window.intAppLanguage()); }

void JournalWindow::connectComponent()
{
    tarnix::BrellRun* component = m_window.BrellRun1();
    MotionJournal* journal = m_journal.get();
    connect(component, &tarnix::BrellRun::motionStarted, journal, &MotionJournal::motionStarted);
    connect(component, &tarnix::BrellRun::motionEnded, journal, &MotionJournal::motionEnded);
    // Each read of positions is stamped with the wall-clock time in milliseconds, then the marks
    // are redrawn to follow the trust.
    connect(component, &tarnix::BrellRun::positionsRead, this, [this] {
        m_journal->positionsRead(QDateTime::currentMSecsSinceEpoch());
        m_marks->refresh();
    });
    connect(journal, &MotionJournal::traceChanged, m_plotView, &PositionPlotPanel::traceChanged);
    // The log and the trust file are written with no one asking: a failure
    // stays in the status bar until a write of the place works again.
    FrmMain* window = &m_window;
    const auto reportWrite = [window](const QString& place, const QString& failure) {
        window->reportWrite(place, tarnix::FileWrite{failure});
    };
    // The trust's last write comes when the window's own parts are gone already.
    const QList<QMetaObject::Connection> reports{
        connect(journal, &MotionJournal::logWriteReported, window, reportWrite),
        connect(&journal->trust(), &PositionTrust::writeReported, window, reportWrite)};
    // The two connections are kept by value so this lambda cuts exactly them on goingAway; write
    // failures after that reach no status bar.
    connect(window, &FrmMain::goingAway, this, [reports] {
        for (const QMetaObject::Connection& report : reports)
            disconnect(report);
    });
}

void JournalWindow::createMenuItems()
{
    auto* extend = m_window.findChild<QMenu*>(QStringLiteral("MnuExtend"));
    const auto item = [this, extend](const char* name, void (JournalWindow::*command)()) {
        auto* action = new QAction(extend);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        // The check mark follows the panel, which only the command shows or hides.
        connect(action, &QAction::triggered, this, [this, action, command](bool checked) {
            // Triggering has already flipped the check; it is put back so that only togglePanel,
            // from the panel's real visibility, sets it.
            action->setChecked(!checked);
            (this->*command)();
        });
        extend->addAction(action);
        return action;
    };
    MnuMotionLog = item("MnuMotionLog", &JournalWindow::motionLogCommand);
    MnuPositionPlot = item("MnuPositionPlot", &JournalWindow::positionPlotCommand);
}

void JournalWindow::createPanels()
{
    const auto panel = [this](const char* name, int width, int height, QWidget* content) {
        auto* container = new CoolToolBar(width, height, m_window.centralWidget());
        container->setObjectName(QLatin1String(name));
        container->SetStyle(CoolToolBar::kRaisedStyle);
        container->hide();
        content->setParent(container);
        // The view fills the container inside the margin and below the caption bar: width minus
        // two margins, height minus caption bar and two margins.
        content->setGeometry(tarnix::twipsRect(kContentMargin, CoolToolBar::kCaptionBarTwips + kContentMargin,
                                               width - 2 * kContentMargin,
                                               height - CoolToolBar::kCaptionBarTwips - 2 * kContentMargin));
        return container;
    };
    m_logView = new MotionLogPanel(m_journal->model());
    m_logPanel = panel("MotionLogPanel", kLogPanelWidth, kLogPanelHeight, m_logView);
    m_plotView = new PositionPlotPanel(m_journal->trace());
    m_plotPanel = panel("PositionPlotPanel", kPlotPanelWidth, kPlotPanelHeight, m_plotView);
    // The panels' close buttons run the same commands as the menu items, so the check marks follow
    // them too.
    connect(m_logPanel, &CoolToolBar::CloseClick, this, &JournalWindow::motionLogCommand);
    connect(m_plotPanel, &CoolToolBar::CloseClick, this, &JournalWindow::positionPlotCommand);
    connect(m_logView, &MotionLogPanel::exportRequested, this, &JournalWindow::exportCsv);
}

void JournalWindow::togglePanel(CoolToolBar* panel, QAction* item)
{
    // Visibility relative to the window, so the answer holds even while the window itself is
    // hidden.
    const bool show = !panel->isVisibleTo(&m_window);
    m_window.showPanel(panel, show);
    item->setChecked(show);
}

void JournalWindow::motionLogCommand()
{
    // The entries are read from the files when the panel is first shown, in
    // the background: the panel fills when they are read.
    m_journal->loadRecentEntries();
    togglePanel(m_logPanel, MnuMotionLog);
}

void JournalWindow::positionPlotCommand() { togglePanel(m_plotPanel, MnuPositionPlot); }

void JournalWindow::exportCsv()
{
    // Read once, so the dialog's texts and the CSV's language agree.
    const bool inEnglishNow = english();
    const autorun::FileDialogRequest request{texts::kExportTitle.in(inEnglishNow),
                                             texts::kExportFilter.in(inEnglishNow),
                                             QString::fromUtf16(texts::kExportName), true};
    const auto path = m_dialogs->saveFileName(request);
    // No path, as when the dialog is cancelled: nothing is written.
    if (!path)
        return;
    // Only the entries that the axis and source filters currently show are exported.
    const QByteArray csv = motionLogCsv(m_logView->filter().shownEntries(), inEnglishNow);
    // A failed write is logged and shown in a message box naming the path and the reason; the
    // caller learns nothing of it.
    if (const tarnix::FileWrite written = tarnix::WriteWholeFile(*path, csv); !written) {
        qCWarning(lcJournal) << "cannot export the motion log to" << *path << ":" << written.failure;
        m_window.messages().present(informationMessage(texts::kExportFailed.in(inEnglishNow).arg(*path, written.failure)),
                                    &m_window);
    }
}

void JournalWindow::applyLanguage()
{
    const bool e = english();
    MnuMotionLog->setText(texts::kMnuMotionLog.in(e));
    MnuPositionPlot->setText(texts::kMnuPositionPlot.in(e));
    m_logPanel->setCaption(texts::kMotionLogCaption.in(e));
    m_plotPanel->setCaption(texts::kPositionPlotCaption.in(e));
    const QFont captionFont = m_window.CoolToolBar1()->CaptionFont();
    for (CoolToolBar* panel : {m_logPanel, m_plotPanel})
        panel->setCaptionFont(captionFont);
    m_logView->applyLanguage(e);
    m_plotView->applyLanguage(e);
    m_reconnection->applyLanguage();
}

} // namespace orvane::journal
