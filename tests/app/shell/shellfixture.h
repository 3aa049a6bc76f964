#pragma once
// What the shell tests share: a main window with a recording presenter,
// Info.ini in a temporary folder, short link time-outs, the controller
// simulator registered beside the test's copy of the component library, and
// the window's items by name.

#include "parameterfiles.h"
#include "recordingpresenter.h"
#include "simulatorprocess.h"

#include "autorunpanel.h"
#include "shell/cooltoolbar.h"
#include "shell/frmmain.h"

#include <tarnix/brellrun.h>

#include <QAction>
#include <QDateTime>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace orvane::testing {

using tarnix::testing::AxisKeys;
using tarnix::testing::RecordingPresenter;
using tarnix::testing::SimulatorProcess;

tarnix::Message information(const QString& text);

class ShellTest : public ::testing::Test {
protected:
    // Closing a window in a test must not end the (absent) event loop.
    ShellTest() { QGuiApplication::setQuitOnLastWindowClosed(false); }
    void TearDown() override;

    QString infoPath() const;
    // Writes keys of Info.ini: {section, key, value}.
    void writeInfo(const QString& section, const QString& key, const QString& value);
    QString readInfo(const QString& section, const QString& key) const;
    // Info.ini of English and port 0: start-up connects nowhere.
    void writeEnglishWithoutPort();

    // Creates the window with short time-outs; `load` runs the start-up.
    // Its messages go to `messages` when given, else to the recording presenter.
    FrmMain& createWindow(bool load = true, tarnix::MessagePresenter* messages = nullptr);

    // A simulator on the port, registered beside the component, with the
    // axes configured in the port's parameter file (X translation stage, Y
    // goniometer stage when `axes` is empty).
    SimulatorProcess& startSimulator(int port, const QStringList& options = {},
                                     std::vector<std::pair<int, AxisKeys>> axes = {});

    QAction* action(const QString& name) const;
    void expectMessages(const QList<tarnix::Message>& expected);

    QTemporaryDir settingsFolder;
    RecordingPresenter presenter;
    std::unique_ptr<FrmMain> window;
    std::vector<std::unique_ptr<SimulatorProcess>> simulators;
    std::vector<int> configuredPorts;
};

// The folder of the component library the tests load.
QString componentFolder();

// Sets the file's modification time to a day long past and returns it, so
// that a later look tells whether the file was written again.
QDateTime backdate(const QString& filePath);

} // namespace orvane::testing
