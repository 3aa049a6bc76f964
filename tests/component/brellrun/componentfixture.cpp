/*
 * Shared fixture code: each test's component reports its messages to a recording presenter and
 * waits only briefly for the link, and TearDown fails the test if any shown message was not
 * claimed through expectMessages. A scripted channel is handed to the component, which owns it,
 * while the test keeps a raw pointer; connectScripted then sets the parameter folder, writes axis
 * X's file and opens the port, in that order, before clearing what the connection wrote.
 * SimulatorTest closes the port before destroying the simulator process, and newCommands remembers
 * how many logged commands it has already returned.
 */
#include "componentfixture.h"

#include "brellrun/componenttesting.h"
#include "logic/link/serialportmap.h"
#include "profilefile.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace tarnix::testing {

Message informationMessage(const QString& text)
{
    // The empty title distinguishes these argument refusals from the connection and set-up
    // prompts.
    return Message{text, QString(), MessageIcon::Information, MessageButtons::Ok};
}

Message connectionMessage(int port)
{
    return Message{QStringLiteral("Unable to connect to serial port %1.").arg(port), QStringLiteral("Information"),
                   MessageIcon::None, MessageButtons::Ok};
}

Message setUpParametersMessage()
{
    return Message{QStringLiteral("Please set up the parameters for motorized translation stage firstly."),
                   QStringLiteral("Information:"), MessageIcon::None, MessageButtons::Ok};
}

ComponentTest::ComponentTest()
{
    component.setMessagePresenter(&presenter);
    // Short waits keep unanswered requests brief; the motion reply waits longest, since moves take
    // time.
    component.setLinkTimeouts(
        {.connectHandshake = 1.0, .handshake = 0.5, .lineReply = 0.5, .motionReply = 20.0, .stopPause = 0.2});
}

void ComponentTest::TearDown()
{
    // A message still recorded at the end means some test did not claim it; the first one is
    // printed.
    EXPECT_TRUE(presenter.shown.isEmpty()) << "unexpected message: "
                                           << presenter.shown.value(0).text.toStdString();
}

void ComponentTest::expectMessages(const QList<Message>& expected)
{
    // Takes the recorded messages and empties the record, so later checks and TearDown see only
    // newer ones.
    const QList<Message> shown = std::exchange(presenter.shown, {});
    // On a count mismatch the item comparison is skipped; value(0) yields an empty Message when
    // nothing was shown.
    ASSERT_EQ(shown.size(), expected.size()) << "first shown: " << shown.value(0).text.toStdString();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].text, expected[i].text);
        EXPECT_EQ(shown[i].title, expected[i].title) << shown[i].text.toStdString();
        EXPECT_EQ(shown[i].icon, expected[i].icon) << shown[i].text.toStdString();
        EXPECT_EQ(shown[i].buttons, expected[i].buttons) << shown[i].text.toStdString();
    }
}

QString ComponentTest::text(const QString& lineEditName) const
{
    const auto* box = widget<QLineEdit>(lineEditName);
    // widget() has already recorded a failure for an unknown name; the empty result lets the test
    // carry on.
    return box ? box->text() : QString();
}

QString ComponentTest::labelText(const QString& labelName) const
{
    const auto* label = widget<QLabel>(labelName);
    return label ? label->text() : QString();
}

ScriptedChannel* ComponentTest::installScriptedController(int speed)
{
    auto channel = std::make_unique<ScriptedChannel>();
    // Kept before the move, since ownership passes to the component with the channel.
    ScriptedChannel* raw = channel.get();
    raw->answerAsIdleController(speed);
    installSerialChannel(component, std::move(channel));
    return raw;
}

void ComponentTest::connectScripted(ScriptedChannel* channel, int port)
{
    // The folder must be set and the file written before PortOpen, which loads parameters while
    // connecting.
    component.setFileFolder(folder.path());
    writeAxisParameters(folder.path(), port, 0, translationStageInMillimetres());
    component.PortOpen(std::int16_t(port));
    // These assertions end only this helper on failure; the calling test continues.
    ASSERT_TRUE(component.blnConnectStatus());
    ASSERT_TRUE(component.blnParameterFlag());
    // Tests then compare only the bytes their own calls write.
    channel->written.clear();
}

} // namespace tarnix::testing

namespace tarnix::testing {

void SimulatorTest::TearDown()
{
    // The port is closed while the simulator still runs, then the base check on unclaimed messages
    // follows.
    component.PortClose();
    simulator.reset();
    ComponentTest::TearDown();
}

void SimulatorTest::startSimulator(const QStringList& options)
{
    simulator = std::make_unique<SimulatorProcess>(kSimulatorPort, options);
    QString reason;
    // The simulator reports why it could not start through `reason`.
    ASSERT_TRUE(simulator->start(&reason)) << reason.toStdString();
    component.setFileFolder(simulator->folder());
}

void SimulatorTest::connectWith(const std::vector<std::pair<int, AxisKeys>>& axes)
{
    for (const auto& [axis, keys] : axes)
        writeAxisParameters(simulator->folder(), kSimulatorPort, axis, keys);
    component.PortOpen(kSimulatorPort);
    ASSERT_TRUE(component.blnConnectStatus()) << component.lastConnectionError().toStdString();
}

QStringList SimulatorTest::newCommands()
{
    const QStringList all = simulator->loggedCommands();
    // Only the commands beyond those already returned are new; the running count is then moved to
    // the end.
    const QStringList fresh = all.mid(m_commandsSeen);
    m_commandsSeen = all.size();
    return fresh;
}

} // namespace tarnix::testing
