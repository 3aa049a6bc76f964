#pragma once
// What the component tests share: a component with a recording presenter and
// short time-outs, the message forms the component shows, a controller played
// in-process for exact bytes, parameter files, and the widgets by name.

#include "parameterfiles.h"
#include "recordingpresenter.h"
#include "scriptedchannel.h"
#include "simulatorprocess.h"

#include <tarnix/brellrun.h>

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tarnix::testing {

// Message with an information icon and an empty title (bad arguments).
Message informationMessage(const QString& text);
// "Unable to connect to serial port N.": no icon, title "Information".
Message connectionMessage(int port);
// The prompt of an unconfigured port.
Message setUpParametersMessage();

class ComponentTest : public ::testing::Test {
protected:
    ComponentTest();
    void TearDown() override;

    // The messages shown since the last check must be exactly these.
    void expectMessages(const QList<Message>& expected);

    template <typename Widget>
    Widget* widget(const QString& name) const
    {
        auto* found = component.findChild<Widget*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString text(const QString& lineEditName) const;
    QString labelText(const QString& labelName) const;

    // Puts a scripted controller in place of the port, answering the
    // handshake, "?V" with `speed`, the zero flags "H000000" and every
    // position query with "P+0"; returns it (owned by the component).
    ScriptedChannel* installScriptedController(int speed = 100);
    // Connects port `port` through the scripted controller with X configured
    // as a translation stage in millimetres; then forgets what was written.
    void connectScripted(ScriptedChannel* channel, int port = 3);

    RecordingPresenter presenter;
    QTemporaryDir folder; // parameter files of the scripted tests
    BrellRun component;
};

// The component against the controller simulator on a pseudo-terminal,
// registered as serial port kSimulatorPort in the simulator's own folder.
class SimulatorTest : public ComponentTest {
protected:
    static constexpr int kSimulatorPort = 5;

    void TearDown() override;
    // Starts the simulator with the options and makes its folder the component's.
    void startSimulator(const QStringList& options);
    // Writes the axes' parameter files into the simulator's folder, then connects.
    void connectWith(const std::vector<std::pair<int, AxisKeys>>& axes);
    // The commands the simulator received since the last call.
    QStringList newCommands();

    std::unique_ptr<SimulatorProcess> simulator;

private:
    qsizetype m_commandsSeen = 0;
};

} // namespace tarnix::testing
