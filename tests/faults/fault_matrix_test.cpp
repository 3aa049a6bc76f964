// Every sequence that talks to the controller against every fault of the
// controller, on the simulator: the call ends within its time-outs, the
// component is not left busy, and it shows what the failure must leave (the
// messages, the connected flag, the positions recorded and shown); afterwards
// it works again with a sound controller. A table of the cells is printed at
// the end of the run.

#include "faultmatrix.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tarnix {
inline void PrintTo(const Message& m, std::ostream* out)
{
    *out << "{\"" << m.text.toStdString() << "\", title "
         << (m.title ? '"' + m.title->toStdString() + '"' : std::string("(application)")) << ", icon " << int(m.icon)
         << ", buttons " << int(m.buttons) << '}';
}
} // namespace tarnix

namespace tarnix::faults {
namespace {

// Beyond a cell's time-outs: only a hang goes past this.
constexpr double kHangMarginSeconds = 10.0;

// The outcome of each cell, printed as a table of rows and faults at the end.
std::map<std::pair<Row, Fault>, std::string>& outcomes()
{
    static std::map<std::pair<Row, Fault>, std::string> table;
    return table;
}

class TablePrinter : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (outcomes().empty())
            return;
        std::printf("\nFault matrix (seconds of the call; n/a: does not apply; FAIL: see above)\n%-11s", "");
        for (Fault fault : kFaults)
            std::printf(" %-8.8s", faultName(fault));
        std::printf("\n");
        for (Row row : kRows) {
            std::printf("%-11s", rowName(row));
            for (Fault fault : kFaults) {
                const auto found = outcomes().find({row, fault});
                std::printf(" %-8s", found == outcomes().end() ? "-" : found->second.c_str());
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    }
};

[[maybe_unused]] const auto* const kPrinter = ::testing::AddGlobalTestEnvironment(new TablePrinter);

void expectPosition(const PositionRule& rule, std::int32_t steps)
{
    switch (rule.kind) {
    case PositionRule::Exact:
        EXPECT_EQ(steps, rule.steps) << "position";
        break;
    case PositionRule::Zero:
        EXPECT_EQ(steps, 0) << "position without an answer";
        break;
    case PositionRule::Stopped:
        EXPECT_GE(steps, rule.steps) << "stopped position";
        EXPECT_LT(steps, rule.limit) << "stopped position";
        break;
    }
}

class FaultMatrix : public ::testing::TestWithParam<std::tuple<Row, Fault>> {};

TEST_P(FaultMatrix, LeavesWhatTheFailureDefines)
{
    const auto [row, fault] = GetParam();
    const Cell cell = cellFor(row, fault);
    if (!cell.applies()) {
        outcomes()[{row, fault}] = "n/a";
        GTEST_SKIP() << "does not apply: " << cell.notApplicable.toStdString();
    }
    const Observation seen = runCell(cell);
    outcomes()[{row, fault}] = "FAIL";
    ASSERT_TRUE(seen.staged) << seen.stagingError.toStdString();
    ASSERT_TRUE(seen.stagingError.isEmpty()) << seen.stagingError.toStdString();
    const Expectation& expected = cell.expected;

    EXPECT_LT(seen.wallSeconds, cell.budgetSeconds + kHangMarginSeconds) << "the call hung";
    EXPECT_FALSE(seen.busy) << "left busy";
    EXPECT_EQ(seen.connected, expected.connected) << "connected flag";
    EXPECT_EQ(seen.messages, expected.messages);
    if (expected.position) {
        expectPosition(*expected.position, seen.steps);
        if (expected.positionShown) {
            EXPECT_EQ(seen.positionShown, seen.positionExpectedShown) << "the display differs from the record";
        }
    }
    if (expected.handshake) {
        EXPECT_EQ(seen.handshake, expected.handshake);
    }
    if (expected.speed) {
        EXPECT_EQ(seen.speed, *expected.speed) << "speed read back";
        EXPECT_EQ(seen.speedShown, QString::number(seen.speed)) << "the speed list differs from the speed";
    }
    if (expected.zeroFlag) {
        EXPECT_EQ(seen.zeroFlag, *expected.zeroFlag) << "zero flag";
    }
    if (expected.historyHead) {
        EXPECT_EQ(seen.historyHead, *expected.historyHead) << "target history";
    }
    if (expected.currentPort) {
        EXPECT_EQ(seen.currentPort, *expected.currentPort) << "current port";
    }
    EXPECT_FALSE(seen.autoRunning) << "the run did not end";
    EXPECT_TRUE(seen.recovered) << "not usable with a sound controller: " << seen.recoveryError.toStdString();

    if (!HasFailure()) {
        char figure[16];
        std::snprintf(figure, sizeof figure, "ok %.1f", seen.wallSeconds);
        outcomes()[{row, fault}] = figure;
    }
    else
        std::printf("the call took %.3f s; commands the controller received: %s\n", seen.wallSeconds,
                    qPrintable(seen.commands.join(u' ')));
}

std::string cellName(const ::testing::TestParamInfo<std::tuple<Row, Fault>>& info)
{
    return std::string(rowName(std::get<0>(info.param))) + '_' + faultName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Cells, FaultMatrix, ::testing::Combine(::testing::ValuesIn(kRows), ::testing::ValuesIn(kFaults)),
                         cellName);

} // namespace
} // namespace tarnix::faults
