/*
 * Drives the window's auto-run panel and engine for remote requests. The panel's command object is
 * looked up by name on each call. Each operation opens a RoutedMessages::Capture, so messages the
 * panel would show go into the answer. open and run read those messages to build a refusal with a
 * reason code. run blocks inside the engine's Run, and a zero-delay timer that fires within that
 * wait reports that the run began.
 */
#include "remoteautorun.h"

#include "autoruncommands.h"
#include "remotetexts.h"

#include "autorun/logic/projectfile.h"
#include "autorunpanel.h"
#include "shell/frmmain.h"
#include "shell/shelltexts.h"

#include <tarnix/brellrun.h>

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

namespace orvane::remote {

AutoRunControl::AutoRunControl(FrmMain& window, RoutedMessages& messages) : m_window(window), m_messages(messages) { }

autorun::AutoRunCommands* AutoRunControl::commands() const
{
    // Null when the window has no such child; every operation then does nothing or refuses.
    return m_window.findChild<autorun::AutoRunCommands*>(QStringLiteral("AutoRunCommands"));
}

Refusal AutoRunControl::open(const QString& path)
{
    const RoutedMessages::Capture messages(m_messages);
    // Opened: the empty refusal means success.
    if (commands() != nullptr && commands()->openProjectFile(path))
        return {};
    // The panel says only that it failed; the answer says why too.
    const bool english = orvane::isEnglish(m_window.intAppLanguage());
    const QFileInfo file(path);
    QJsonObject why;
    QString words;
    int line = 0;
    // Checked in this order: missing, unreadable or a directory, then not readable as a project,
    // with the failing line. If all of these pass, words stays empty and the answer is the panel's
    // message alone.
    if (!file.exists()) {
        why.insert(QStringLiteral("why"), QStringLiteral("missing"));
        words = texts::kProjectMissing.in(english);
    } else if (!file.isReadable() || file.isDir()) {
        why.insert(QStringLiteral("why"), QStringLiteral("not-readable"));
        words = texts::kProjectNotReadable.in(english);
    } else if (!autorun::readProjectFile(autorun::readWholeFile(path), path, &line)) {
        why.insert(QStringLiteral("why"), QStringLiteral("not-a-project"));
        why.insert(QStringLiteral("line"), line);
        words = texts::kProjectNotAProject.in(english).arg(line);
    }
    const QString shown = messages.first();
    // For a missing file the text is the panel's first message, a space, then the missing text,
    // with why {"why":"missing"}.
    return {QStringLiteral("project-open"), words.isEmpty() ? shown : shown + u' ' + words, why};
}

Refusal AutoRunControl::check(const RoutedMessages::Capture& messages)
{
    // With no panel, or a passing check, the refusal is empty.
    if (commands() == nullptr || commands()->checkProject())
        return {};
    // A table without steps fails the check without a message of its own.
    const QString text = messages.texts().isEmpty() ? texts::kProjectHasNoSteps.in(orvane::isEnglish(m_window.intAppLanguage()))
                                                     : messages.texts().constLast();
    return {QStringLiteral("project-check"), text};
}

Refusal AutoRunControl::validate()
{
    const RoutedMessages::Capture messages(m_messages);
    return check(messages);
}

RunEnd AutoRunControl::run(const std::function<void()>& started)
{
    autorun::AutoRunCommands* auto_ = commands();
    // Without a panel the refusal has its reason but an empty text.
    if (auto_ == nullptr)
        return {{QStringLiteral("project-check"), QString()}, false, {}, {}};
    autorun::AutoRunEngine& engine = auto_->engine();
    const tarnix::BrellRun& component = *m_window.BrellRun1();
    const RoutedMessages::Capture messages(m_messages);

    // The engine's own refusals come first, in its order; then the panel's
    // check, told apart here so that its message is the refusal.
    QString reason = !component.blnConnectStatus() ? QStringLiteral("not-connected")
                     : component.blnBusyStatus()   ? QStringLiteral("busy")
                     : engine.blnAutoRunning()     ? QStringLiteral("project-running")
                                                   : QString();
    if (reason.isEmpty()) {
        // The panel's check runs only when no engine-side reason was found.
        if (Refusal refused = check(messages))
            return {refused, false, messages.texts(), {}};
    }
    // The run is under way once it waits for its first move or delay: this
    // timer fires in that wait, never after run() has returned.
    bool began = false;
    QTimer underWay;
    underWay.setSingleShot(true);
    // The lambda captures locals by reference, which holds because the timer dies at the end of
    // this call.
    QObject::connect(&underWay, &QTimer::timeout, [&] {
        if (engine.blnAutoRunning()) {
            began = true;
            started();
        }
    });
    // A zero timeout fires on the first pass of an event loop, which is the engine's wait inside
    // Run.
    underWay.start(0);
    engine.Run();

    RunEnd end;
    end.messages = messages.texts();
    // The stop flag is read after Run returns, so it tells whether the run was stopped.
    end.stopped = engine.blnStopRequest();
    end.runTime = m_window.autoRun().panel().LblRunTime->text();
    if (!began) {
        // Refused before it moved: by the engine's checks, or by the travel
        // range (whose message precedes the run's closing one).
        if (reason.isEmpty() && !end.messages.isEmpty() && end.messages.size() > 1)
            reason = QStringLiteral("project-range");
        if (!reason.isEmpty())
            end.refusal = {reason, messages.first()};
    }
    return end;
}

bool AutoRunControl::running() const { return commands() != nullptr && commands()->engine().blnAutoRunning(); }
bool AutoRunControl::paused() const { return commands() != nullptr && commands()->engine().blnPauseRequest(); }

void AutoRunControl::togglePause()
{
    if (commands() != nullptr)
        commands()->engine().Pause();
}

void AutoRunControl::stop()
{
    if (commands() != nullptr)
        commands()->engine().Stop();
}

ProjectStatus AutoRunControl::status() const
{
    const AutoRunPanel& p = m_window.autoRun().panel();
    ProjectStatus s;
    s.name = p.TxtProjectName->text();
    s.running = running();
    s.paused = paused();
    // The counters are parsed from the panel's text; text that is not a number gives 0.
    s.cycle = p.TxtStepDisplay->text().toInt();
    s.step = p.TxtStepDisplayA->text().toInt();
    s.repetition = p.TxtStepDisplayB->text().toInt();
    for (std::size_t bar = 0; bar < 3; ++bar)
        s.percent[bar] = p.ProgressBar1[bar]->value();
    s.runTime = p.LblRunTime->text();
    return s;
}

} // namespace orvane::remote
