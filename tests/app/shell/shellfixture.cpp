/*
 * Provides the shared shell test fixture. createWindow builds the window against Info.ini in the
 * test's temporary folder, gives its link short time-outs and, when asked, runs start-up.
 * startSimulator writes axis parameter files beside the component and records the port so that
 * TearDown can release the simulators and delete those files. Messages the window shows collect in
 * the recording presenter; expectMessages compares them and then empties it.
 */
#include "shellfixture.h"

#include "profilefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimeZone>

namespace orvane::testing {

tarnix::Message information(const QString& text)
{
    return {text, QString(), tarnix::MessageIcon::Information, tarnix::MessageButtons::Ok};
}

QString componentFolder() { return QCoreApplication::applicationDirPath(); }

QDateTime backdate(const QString& filePath)
{
    // A fixed UTC instant, so the caller can compare it with the file's later modification time.
    const QDateTime longAgo(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    QFile file(filePath);
    // This is an expectation, not an assertion: the date is returned even if the time could not be
    // set, and the test goes on.
    EXPECT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    return longAgo;
}

void ShellTest::TearDown()
{
    // Marking the project saved and not running lets the window close without the unsaved-work
    // question or the refusal while running.
    if (window) {
        window->autoRun().flags().blnProjectSaved = true;
        window->autoRun().flags().blnAutoRunning = false;
        window.reset();
    }
    // The window is destroyed before the simulators are released, so its link still has a
    // controller behind it while it closes.
    simulators.clear();
    // Each port's parameter file is removed, including those of simulators that failed to start; a
    // port listed twice only retries a removal.
    for (int port : configuredPorts)
        QFile::remove(QDir(componentFolder()).filePath(QStringLiteral("BrellParameter%1.ini").arg(port)));
}

QString ShellTest::infoPath() const { return settingsFolder.filePath(QStringLiteral("Info.ini")); }

void ShellTest::writeInfo(const QString& section, const QString& key, const QString& value)
{
    ASSERT_TRUE(tarnix::WriteIniValue(section, key, value, infoPath()));
}

void ShellTest::writeEnglishWithoutPort()
{
    writeInfo("Set Language", "Language", "1");
    writeInfo("Port", "Com", "0");
}

QString ShellTest::readInfo(const QString& section, const QString& key) const
{
    return tarnix::ReadIniValue(section, key, infoPath());
}

FrmMain& ShellTest::createWindow(bool load, tarnix::MessagePresenter* messages)
{
    // Messages go to the caller's presenter when one is given; otherwise they go to the fixture's
    // recording presenter.
    window = std::make_unique<FrmMain>(infoPath(), messages ? messages : &presenter);
    // The handshake and reply time-outs are kept short so that a missing controller fails quickly,
    // while the motion reply is allowed a long move.
    tarnix::LinkTimeouts timeouts;
    timeouts.connectHandshake = 0.5;
    timeouts.handshake = 0.5;
    timeouts.lineReply = 1.0;
    timeouts.motionReply = 60.0;
    timeouts.stopPause = 0.1;
    window->BrellRun1()->setLinkTimeouts(timeouts);
    if (load)
        window->Form_Load();
    return *window;
}

SimulatorProcess& ShellTest::startSimulator(int port, const QStringList& options,
                                            std::vector<std::pair<int, AxisKeys>> axes)
{
    // With no axes given, axis 0 becomes a translation stage in millimetres and axis 1 a
    // goniometer in degrees.
    if (axes.empty())
        axes = {{0, tarnix::testing::translationStageInMillimetres()}, {1, tarnix::testing::goniometerInDegrees(0)}};
    for (const auto& [axis, keys] : axes)
        tarnix::testing::writeAxisParameters(componentFolder(), port, axis, keys);
    // The port is recorded before the start, so TearDown removes its files whatever the start
    // does.
    configuredPorts.push_back(port);
    auto simulator = std::make_unique<SimulatorProcess>(port, options);
    simulator->registerIn(componentFolder());
    QString reason;
    // A failed start is reported with its reason but does not stop the test, and the simulator is
    // still kept and returned.
    EXPECT_TRUE(simulator->start(&reason)) << reason.toStdString();
    simulators.push_back(std::move(simulator));
    return *simulators.back();
}

QAction* ShellTest::action(const QString& name) const
{
    auto* found = window->findChild<QAction*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

void ShellTest::expectMessages(const QList<tarnix::Message>& expected)
{
    // A count mismatch returns at once and leaves the shown messages uncleared.
    ASSERT_EQ(presenter.shown.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(presenter.shown[i], expected[i]) << presenter.shown[i].text.toStdString();
    // Clearing lets the next call check only messages shown after this one.
    presenter.shown.clear();
}

} // namespace orvane::testing
