// Motion through operations: answered at once, progress while it runs, its
// end pushed and waited for; time-outs leave it running, cancels stop it;
// one motion at a time; refusals carry the window's text and a stable code.

#include "serverfixture.h"

#include <QJsonArray>

namespace orvane::remote::testing {
namespace {

using Operations_ = ServerFixture;

// Builds the params of axis.move: the axis as a letter, one amount under the given key ("by" or
// "to"), and a "unit" only when one is passed, so a null unit leaves the key out altogether.
QJsonObject move(const char* axis, const char* key, double amount, const char* unit = nullptr)
{
    QJsonObject params{{QStringLiteral("axis"), QLatin1String(axis)}, {QLatin1String(key), amount}};
    if (unit)
        params.insert(QStringLiteral("unit"), QLatin1String(unit));
    return params;
}

// The call's answer carries only the op id; progress and the end come later as notifications tied
// to that id, so the test reads them in order after the answer.
TEST_F(Operations_, AMoveAnswersAtOnceReportsProgressAndEndsWhereTheControllerSays)
{
    auto o = owner();
    const QJsonObject answer = o->call(QStringLiteral("axis.move"), move("X", "by", 1.5));
    ASSERT_EQ(errorCode(answer), 0);
    const int op = resultOf(answer).value(QLatin1String("op")).toInt();

    const QJsonObject progress = paramsOf(o->notification(QStringLiteral("op.progress")));
    EXPECT_EQ(progress.value(QLatin1String("op")).toInt(), op);
    EXPECT_EQ(progress.value(QLatin1String("target")).toDouble(), 1.5);
    const QJsonObject done = paramsOf(o->notification(QStringLiteral("op.done")));
    EXPECT_EQ(done.value(QLatin1String("outcome")).toString(), QLatin1String("done"));
    EXPECT_DOUBLE_EQ(done.value(QLatin1String("position")).toDouble(), 1.5);
    // 600 steps is 1.5 mm at the 0.0025 mm step that the estimate test below relies on.
    EXPECT_EQ(done.value(QLatin1String("steps")).toInt(), 600);
    // The fake device records each controller command as text; filtering on "runPos" shows that
    // exactly one position move was sent, for axis 0 by 1.5.
    onServer([&] { EXPECT_EQ(device->calls.filter(QStringLiteral("runPos")), QStringList{QStringLiteral("runPos 0 1.5")}); });
    // Waiting for an operation that has ended answers at once.
    EXPECT_EQ(resultOf(o->call(QStringLiteral("op.wait"), {{QStringLiteral("op"), op}})), done);
}

// The cases run in order on one owner, and later ones depend on where earlier ones left the axis,
// so they cannot be reordered freely.
TEST_F(Operations_, TargetsAndUnitsBecomeTheRightCommand)
{
    struct Case {
        QJsonObject params;
        QString call;
    };
    // Short moves keep the loop quick; Z starts at 1000 steps, so a "by" target and a "to" target
    // give different commands.
    onServer([&] {
        device->moveMilliseconds = 10;
        device->axes[2].steps = 1000;
    });
    // The last case names axis 1 by its number and gives no unit, and it still becomes a runPos
    // command, unlike Z, whose own unit gives runStep.
    const Case cases[] = {
        {move("Z", "by", 200), QStringLiteral("runStep 2 200")},               // the axis's own unit (steps)
        {move("Z", "to", 900), QStringLiteral("runStep 2 -300")},              // from 1200 after the first
        {move("Z", "by", 0.5, "deg"), QStringLiteral("runPos 2 0.5")},
        {move("X", "to", 400, "step"), QStringLiteral("runStep 0 400")},
        {{{QStringLiteral("axis"), 1}, {QStringLiteral("by"), -90}}, QStringLiteral("runPos 1 -90")},
    };
    auto o = owner();
    for (const Case& k : cases) {
        // Clearing the record before each case leaves the filter below only this move's command.
        onServer([&] { device->calls.clear(); });
        ASSERT_EQ(errorCode(o->call(QStringLiteral("axis.move"), k.params)), 0);
        // Waiting for op.done before the next case keeps it from being refused as busy, and lets Z
        // settle before a "to" target is worked out from its position.
        ASSERT_TRUE(o->notification(QStringLiteral("op.done")));
        onServer([&] { EXPECT_EQ(device->calls.filter(QStringLiteral("run")), QStringList{k.call}); });
    }
}

TEST_F(Operations_, AWaitThatTimesOutLeavesTheMoveRunningAndACancelStopsIt)
{
    // A five-second move is far longer than the 0.2 wait below, so the wait has to expire while
    // the motion is still under way.
    onServer([&] { device->moveMilliseconds = 5000; });
    auto o = owner();
    const int op = resultOf(o->call(QStringLiteral("axis.move"), move("X", "by", 2))).value(QLatin1String("op")).toInt();
    const QJsonObject late = o->call(QStringLiteral("op.wait"), {{QStringLiteral("op"), op}, {QStringLiteral("timeout"), 0.2}});
    // 1031 is the wait's time-out; the busy check just after it shows that timing out did not stop
    // the move.
    EXPECT_EQ(errorCode(late), 1031);
    onServer([&] { EXPECT_TRUE(device->isBusy); });
    EXPECT_EQ(resultOf(o->call(QStringLiteral("op.cancel"), {{QStringLiteral("op"), op}})).value(QLatin1String("stopped")),
              QJsonValue(true));
    const QJsonObject done = paramsOf(o->notification(QStringLiteral("op.done")));
    EXPECT_EQ(done.value(QLatin1String("outcome")).toString(), QLatin1String("stopped"));
    EXPECT_EQ(done.value(QLatin1String("reason")).toString(), QLatin1String("cancelled"));
    // The fake counts stop commands; exactly one shows the cancel sent a single stop.
    onServer([&] { EXPECT_EQ(device->stops, 1); });
    // No operation was given the id 999 here, so the wait is refused with 1030 instead of waiting.
    EXPECT_EQ(errorCode(o->call(QStringLiteral("op.wait"), {{QStringLiteral("op"), 999}})), 1030);
}

// op.cancel answers once the operation has ended: op.done comes first, the
// axis stands where the controller says, and the next move is taken.
TEST_F(Operations_, ACancelAnswersOnceTheOperationHasEnded)
{
    // A one-minute move can only end inside this test through the cancel.
    onServer([&] { device->moveMilliseconds = 60000; });
    auto o = owner();
    const int op = resultOf(o->call(QStringLiteral("axis.move"), move("X", "by", 2))).value(QLatin1String("op")).toInt();
    // Waiting until the device really is in motion makes the cancel hit a running move, not one
    // that has yet to start.
    ASSERT_TRUE(eventually([this] { return device->isBusy; }));
    // Sent raw with the id "cancel" instead of through call, so nextLine sees the lines in the
    // order the server wrote them and the test can check that op.done comes before the answer.
    o->sendRaw(QStringLiteral(R"({"jsonrpc":"2.0","id":"cancel","method":"op.cancel","params":{"op":%1}})")
                   .arg(op).toUtf8() + '\n');
    std::optional<QJsonObject> line;
    // Progress notifications may still arrive before the end; they are skipped, and the first
    // other line must be op.done.
    while ((line = o->nextLine(10000)) && line->value(QLatin1String("method")) == QLatin1String("op.progress")) { }
    ASSERT_TRUE(line);
    EXPECT_EQ(line->value(QLatin1String("method")).toString(), QLatin1String("op.done"));
    const QJsonObject done = line->value(QLatin1String("params")).toObject();
    EXPECT_EQ(done.value(QLatin1String("outcome")).toString(), QLatin1String("stopped"));
    // The line right after op.done must be the cancel's answer, identified by its string id.
    const auto answer = o->nextLine(10000);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->value(QLatin1String("id")).toString(), QLatin1String("cancel"));
    EXPECT_EQ(resultOf(*answer).value(QLatin1String("stopped")), QJsonValue(true));
    // Shortened so the follow-up move ends quickly; its being accepted shows the cancelled move no
    // longer holds the device.
    onServer([&] { device->moveMilliseconds = 10; });
    EXPECT_EQ(errorCode(o->call(QStringLiteral("axis.move"), move("X", "by", 1))), 0);
}

// The component's report of the motion is the operation's end: a failure is
// never done, and a position that could not be read back is not given.
TEST_F(Operations_, AMotionTheComponentFailedEndsFailedWithItsReasonAndWords)
{
    // Each case gives the end the fake device will report (outcome, reason, text, whether the
    // position was read back) and the outcome the server must pass on.
    struct Case {
        MotionEnd end;
        const char* outcome;
    };
    const Case cases[] = {
        {{MotionEnd::Outcome::Failed, QStringLiteral("controller-error"),
          QStringLiteral("the controller answered an error: ERR1"), true},
         "failed"},
        {{MotionEnd::Outcome::Failed, QStringLiteral("device-lost"), QStringLiteral("the device went away"), false},
         "failed"},
        {{MotionEnd::Outcome::Failed, QStringLiteral("no-answer"), QStringLiteral("no answer from the controller"), false},
         "failed"},
        {{MotionEnd::Outcome::Stopped, {}, {}, true}, "stopped"},
    };
    // 120 steps and 0.3 are what an end with the position read back must report as steps and
    // position.
    onServer([&] {
        device->moveMilliseconds = 10;
        device->axes[0].steps = 120;
        device->axes[0].position = 0.3;
    });
    auto o = owner();
    for (const Case& k : cases) {
        onServer([&] { device->failure = k.end; });
        // Moves and homing must end through the same report, so each case runs both methods.
        for (const char* method : {"axis.move", "axis.home"}) {
            const QJsonObject params = QLatin1String(method) == u"axis.move"
                                           ? move("X", "by", 1)
                                           : QJsonObject{{QStringLiteral("axis"), QStringLiteral("X")}};
            ASSERT_EQ(errorCode(o->call(QLatin1String(method), params)), 0);
            const QJsonObject done = paramsOf(o->notification(QStringLiteral("op.done")));
            EXPECT_EQ(done.value(QLatin1String("outcome")).toString(), QLatin1String(k.outcome)) << method;
            EXPECT_EQ(done.value(QLatin1String("reason")).toString(),
                      k.end.reason.isEmpty() ? QStringLiteral("stopped") : k.end.reason);
            EXPECT_EQ(done.value(QLatin1String("message")).toString(), k.end.text);
            EXPECT_EQ(done.value(QLatin1String("position_read")).toBool(), k.end.positionRead);
            EXPECT_EQ(done.value(QLatin1String("steps")), k.end.positionRead ? QJsonValue(120) : QJsonValue());
            EXPECT_EQ(done.value(QLatin1String("position")), k.end.positionRead ? QJsonValue(0.3) : QJsonValue());
            // The failure is set again after each method so the next method runs with the same
            // end.
            onServer([&] { device->failure = k.end; });
        }
    }
}

// A project's moves (and the manual page's) are the component's motion: reads
// and events show them as a script's.
TEST_F(Operations_, AMotionNoScriptAskedForIsShownWithItsEstimate)
{
    // A reader, not the owner, subscribes, so the motion is seen from a client that started none.
    auto reader = client();
    ASSERT_EQ(errorCode(reader->call(QStringLiteral("subscribe"), {{QStringLiteral("topics"), QJsonArray{QStringLiteral("state")}}})), 0);
    // This stands for a motion the program started on its own: a running project, a busy device,
    // and a motion under way on axis 0 towards 4000 steps, begun one second ago.
    onServer([&] {
        project->isRunning = true;
        device->isBusy = true;
        device->underWay = MotionUnderWay{0, false, 4000, std::chrono::steady_clock::now() - std::chrono::seconds(1)};
    });
    const QJsonObject read = resultOf(reader->call(QStringLiteral("axis.read"), {{QStringLiteral("axis"), QStringLiteral("X")}}));
    EXPECT_TRUE(read.value(QLatin1String("moving")).toBool());
    // 7.7 mm/s of 0.0025 mm steps for at least a second: 3080 steps of 4000.
    EXPECT_GE(read.value(QLatin1String("estimated_steps")).toDouble(), 3080.0);
    // The estimate never passes the motion's 4000-step target however long it has run.
    EXPECT_LE(read.value(QLatin1String("estimated_steps")).toDouble(), 4000.0);
    // The estimated position is the estimated steps times the 0.0025 mm step, so the two must
    // agree exactly.
    EXPECT_DOUBLE_EQ(read.value(QLatin1String("estimated_position")).toDouble(),
                     read.value(QLatin1String("estimated_steps")).toDouble() * 0.0025);
    std::optional<QJsonObject> state;
    // State events are read until one names X as the moving axis; if none comes in time,
    // notification gives nothing and the check below fails.
    while ((state = reader->notification(QStringLiteral("event.state")))
           && paramsOf(state).value(QLatin1String("moving_axis")) != QLatin1String("X")) { }
    EXPECT_TRUE(state);
    // The motion is taken away again so TearDown's wait for an idle device and project can
    // succeed.
    onServer([&] {
        device->underWay.reset();
        device->isBusy = false;
        project->isRunning = false;
    });
}

// Without a time-out a wait lasts until the operation ends, and so does one
// with a time-out longer than any timer holds: none of them fails early.
TEST_F(Operations_, AWaitWithoutATimeOutOrWithAVeryLongOneLastsUntilTheEnd)
{
    // 800 ms ends well within each 5000 ms nextLine below, so a wait that lasts until the end
    // still gets its answer in time.
    onServer([&] { device->moveMilliseconds = 800; });
    auto o = owner();
    auto waiter = client();
    const int op = resultOf(o->call(QStringLiteral("axis.move"), move("X", "by", 2))).value(QLatin1String("op")).toInt();
    const QByteArray timeouts[] = {"", R"(,"timeout":null)", R"(,"timeout":3e6)", R"(,"timeout":1e12)", R"(,"timeout":1e300)"};
    // The ids 100 to 104 keep the five waits apart; all are sent before any answer is read, so
    // they wait side by side on one operation.
    for (std::size_t i = 0; i < std::size(timeouts); ++i)
        waiter->sendRaw(R"({"jsonrpc":"2.0","id":)" + QByteArray::number(qulonglong(100 + i))
                        + R"(,"method":"op.wait","params":{"op":)" + QByteArray::number(op) + timeouts[i] + "}}\n");
    // Answers are not matched to ids: each of the five must simply be a success with the outcome
    // done.
    for (std::size_t answered = 0; answered < std::size(timeouts); ++answered) {
        const auto answer = waiter->nextLine(5000);
        ASSERT_TRUE(answer);
        EXPECT_EQ(errorCode(*answer), 0) << errorMessage(*answer).toStdString();
        EXPECT_EQ(resultOf(*answer).value(QLatin1String("outcome")).toString(), QLatin1String("done"));
    }
}

TEST_F(Operations_, OneMotionAtATimeAndStopsFromAnyone)
{
    onServer([&] { device->moveMilliseconds = 5000; });
    auto o = owner();
    auto other = client();
    ASSERT_EQ(errorCode(o->call(QStringLiteral("axis.move"), move("X", "by", 2))), 0);
    // Refused as the window refuses, with its busy text.
    const QJsonObject busy = o->call(QStringLiteral("axis.move"), move("X", "by", 1));
    EXPECT_EQ(errorCode(busy), 1021);
    EXPECT_EQ(errorMessage(busy), QLatin1String("The device is busy, Please terminate after use."));
    // Setting the speed counts as motion too and is refused as busy while the move runs.
    EXPECT_EQ(errorCode(o->call(QStringLiteral("speed.set"), {{QStringLiteral("number"), 10}})), 1021);
    // The stops below need the move actually running on the device.
    ASSERT_TRUE(eventually([this] { return device->isBusy; }));
    // A stop of another axis leaves the move; one of X, from a reader, stops it.
    EXPECT_EQ(resultOf(other->call(QStringLiteral("axis.stop"), {{QStringLiteral("axis"), QStringLiteral("Y")}}))
                  .value(QLatin1String("stopped")),
              QJsonValue(false));
    EXPECT_EQ(resultOf(other->call(QStringLiteral("axis.stop"), {{QStringLiteral("axis"), QStringLiteral("X")}}))
                  .value(QLatin1String("stopped")),
              QJsonValue(true));
    EXPECT_EQ(paramsOf(o->notification(QStringLiteral("op.done"))).value(QLatin1String("outcome")).toString(),
              QLatin1String("stopped"));
    // Once the move has ended nothing is left to stop, so stop.all reports false.
    EXPECT_EQ(resultOf(other->call(QStringLiteral("stop.all"))).value(QLatin1String("stopped")), QJsonValue(false));
}

TEST_F(Operations_, RefusalsCarryTheWindowsTextAndAStableCode)
{
    // A refusal put on the fake device is what its checks give back; the server turns the reason
    // into a code and passes reason and text through.
    struct Case {
        Refusal refusal;
        int code;
    };
    // Targets outside the travel map to 1023, values of the wrong kind to 1024, no connection to
    // 1020 and a busy device to 1021.
    const Case cases[] = {
        {{QStringLiteral("below-zero"), QStringLiteral("The target is smaller than zero position.")}, 1023},
        {{QStringLiteral("beyond-positive-travel"), QStringLiteral("larger")}, 1023},
        {{QStringLiteral("soft-limit"), QStringLiteral("beyond the high soft limit")}, 1023},
        {{QStringLiteral("not-whole"), QStringLiteral("The step is only an integer.")}, 1024},
        {{QStringLiteral("unit"), QStringLiteral("can't be degree")}, 1024},
        {{QStringLiteral("not-connected"), QStringLiteral("Please connect to serial port first.")}, 1020},
        {{QStringLiteral("busy"), QStringLiteral("The device is busy")}, 1021},
    };
    auto o = owner();
    for (const Case& k : cases) {
        onServer([&] { device->refusal = k.refusal; });
        const QJsonObject answer = o->call(QStringLiteral("axis.move"), move("X", "to", 5));
        EXPECT_EQ(errorCode(answer), k.code) << k.refusal.reason.toStdString();
        EXPECT_EQ(errorReason(answer), k.refusal.reason);
        EXPECT_EQ(errorMessage(answer), k.refusal.text);
    }
    // With no refusal left, the remaining calls fail in the server's own checks: T1, which hello
    // reports as not configured, gets 1022, and an overlarge amount, a missing amount or an
    // unknown unit get -32602.
    onServer([&] { device->refusal.reset(); });
    EXPECT_EQ(errorCode(o->call(QStringLiteral("axis.move"), move("T1", "by", 1))), 1022);
    EXPECT_EQ(errorCode(o->call(QStringLiteral("axis.move"), move("X", "by", 1e300))), -32602);
    EXPECT_EQ(errorCode(o->call(QStringLiteral("axis.move"), {{QStringLiteral("axis"), 0}})), -32602);
    EXPECT_EQ(errorCode(o->call(QStringLiteral("axis.move"), move("X", "by", 1, "inch"))), -32602);
    // None of the refused calls reached the device as a run command.
    onServer([&] { EXPECT_TRUE(device->calls.filter(QStringLiteral("run")).isEmpty()); });
}

TEST_F(Operations_, AControllerThatDoesNotAnswerFailsTheMoveWithoutSendingIt)
{
    // The fake controller gives no answer to anything sent to it.
    onServer([&] { device->answers = false; });
    auto o = owner();
    // The move is still accepted; the failure arrives later as the operation's end.
    ASSERT_EQ(errorCode(o->call(QStringLiteral("axis.move"), move("X", "by", 1))), 0);
    const QJsonObject done = paramsOf(o->notification(QStringLiteral("op.done")));
    EXPECT_EQ(done.value(QLatin1String("outcome")).toString(), QLatin1String("failed"));
    EXPECT_EQ(done.value(QLatin1String("reason")).toString(), QLatin1String("no-answer"));
    // The move command itself was never sent to the silent controller.
    onServer([&] { EXPECT_TRUE(device->calls.filter(QStringLiteral("run")).isEmpty()); });
}

TEST_F(Operations_, SpeedAndReferenceZeroGoThroughTheComponentsOwnChecks)
{
    auto o = owner();
    // A speed in range is taken and echoed back.
    EXPECT_EQ(resultOf(o->call(QStringLiteral("speed.set"), {{QStringLiteral("number"), 42}})).value(QLatin1String("number")),
              QJsonValue(42));
    // 256 is refused by the component's own range check, with the reason "speed-range" under code
    // 1024.
    const QJsonObject refused = o->call(QStringLiteral("speed.set"), {{QStringLiteral("number"), 256}});
    EXPECT_EQ(errorCode(refused), 1024);
    EXPECT_EQ(errorReason(refused), QLatin1String("speed-range"));
    // Setting a reference zero on X is refused by the component with 1024.
    EXPECT_EQ(errorCode(o->call(QStringLiteral("zero.set"), {{QStringLiteral("axis"), QStringLiteral("X")}})), 1024);
    const QJsonObject z = resultOf(o->call(QStringLiteral("zero.set"), {{QStringLiteral("axis"), QStringLiteral("Z")},
                                                                       {QStringLiteral("low"), 10},
                                                                       {QStringLiteral("high"), 15}}));
    // Z stands at 1000 steps here, so that becomes the reference zero; the low limit of 10 comes
    // back as -10.
    EXPECT_EQ(z.value(QLatin1String("reference_zero")).toInt(), 1000); // where it stands
    EXPECT_EQ(z.value(QLatin1String("limits")).toObject().value(QLatin1String("low")).toDouble(), -10.0);
    // Cancelling the reference zero puts it back to 0.
    EXPECT_EQ(resultOf(o->call(QStringLiteral("zero.cancel"), {{QStringLiteral("axis"), QStringLiteral("Z")}}))
                  .value(QLatin1String("reference_zero")),
              QJsonValue(0));
}

TEST_F(Operations_, HomingIsAnOperationToo)
{
    // X starts away from zero, at 800 steps, so homing has somewhere to go.
    onServer([&] { device->axes[0].steps = 800; });
    auto o = owner();
    ASSERT_EQ(errorCode(o->call(QStringLiteral("axis.home"), {{QStringLiteral("axis"), QStringLiteral("X")},
                                                               {QStringLiteral("mode"), 1}})),
              0);
    const QJsonObject done = paramsOf(o->notification(QStringLiteral("op.done")));
    EXPECT_EQ(done.value(QLatin1String("outcome")).toString(), QLatin1String("done"));
    // The homing command carries the axis index and the requested mode: axis 0, mode 1.
    onServer([&] { EXPECT_EQ(device->calls.filter(QStringLiteral("runZero")), QStringList{QStringLiteral("runZero 0 1")}); });
    // Mode 2 is refused as invalid params, while mode 1 above was taken.
    EXPECT_EQ(errorCode(o->call(QStringLiteral("axis.home"), {{QStringLiteral("axis"), 0}, {QStringLiteral("mode"), 2}})),
              -32602);
}

// As the window's manual panel is disabled then: no motion starts while a
// project runs, paused or not, whether a script or the window started it.
TEST_F(Operations_, NoMotionStartsWhileAProjectRuns)
{
    // A 20-second run keeps the project running through every check that follows.
    onServer([&] { project->runMilliseconds = 20000; });
    auto o = owner();
    const std::pair<const char*, QJsonObject> requests[] = {
        {"axis.move", move("X", "by", 1)},
        {"axis.home", {{QStringLiteral("axis"), QStringLiteral("X")}}},
        {"speed.set", {{QStringLiteral("number"), 10}}},
        {"zero.set", {{QStringLiteral("axis"), QStringLiteral("Z")}}},
        {"zero.cancel", {{QStringLiteral("axis"), QStringLiteral("Z")}}},
    };
    // Every request that would move or change the device must be refused with 1021, the reason
    // "project-running" and some text, named by method and phase on failure.
    const auto allRefused = [&](const char* when) {
        for (const auto& [method, params] : requests) {
            const QJsonObject answer = o->call(QLatin1String(method), params);
            EXPECT_EQ(errorCode(answer), 1021) << method << " " << when;
            EXPECT_EQ(errorReason(answer), QLatin1String("project-running")) << method << " " << when;
            EXPECT_FALSE(errorMessage(answer).isEmpty());
        }
    };
    ASSERT_EQ(errorCode(o->call(QStringLiteral("project.run"))), 0);
    allRefused("running");
    ASSERT_EQ(errorCode(o->call(QStringLiteral("project.pause"))), 0);
    allRefused("paused");
    ASSERT_EQ(errorCode(o->call(QStringLiteral("project.stop"))), 0);
    // Waiting for the project event makes sure the stop has taken effect before the window's own
    // run is set.
    ASSERT_TRUE(o->notification(QStringLiteral("event.project")));

    onServer([&] { project->isRunning = true; }); // the window's own run
    allRefused("run by the window");
    onServer([&] { project->isRunning = false; });
    // Once the project has ended the same requests are taken again.
    EXPECT_EQ(errorCode(o->call(QStringLiteral("zero.cancel"), {{QStringLiteral("axis"), QStringLiteral("Z")}})), 0);
    ASSERT_EQ(errorCode(o->call(QStringLiteral("axis.move"), move("X", "by", 1))), 0);
    EXPECT_TRUE(o->notification(QStringLiteral("op.done")));
    // Exactly one run command: only the final move reached the device, none of the refused ones.
    onServer([&] { EXPECT_EQ(device->calls.filter(QStringLiteral("run")).size(), 1); });
}

} // namespace
} // namespace orvane::remote::testing
