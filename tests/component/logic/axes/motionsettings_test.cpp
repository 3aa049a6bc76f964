/*
 * Tests the per-axis motion settings: backlash, approach direction and an optional low and high
 * soft limit, kept in a motion file named by port. Settings are written either as raw bytes or
 * through writeAxisMotion, then read back through a fresh ProfileSnapshot with readAxisMotion.
 * readAxisMotion checks them against the stage's travel range and returns the motion together with
 * a list of problems. A damaged or refused value is dropped and named as a problem.
 * motionProblemText turns a problem into English or Chinese text that starts with the axis name.
 */
#include "logic/axes/motionsettings.h"

#include "parameterfilename.h"
#include "profilefile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarnix {
namespace {

    // Default travel of 0 to 100 that read() checks against unless a case gives its own. The ends
    // themselves are accepted, as the last check of the travel test shows.
    constexpr TravelRange kTravel{0.0, 100.0};

// Takes the backlash first because most cases vary only that. Approach falls back to FromBelow and
// both soft limits to none, which is what a read yields once the limits are dropped.
AxisMotion motionOf(double backlash, Approach approach = Approach::FromBelow, std::optional<double> low = {},
                    std::optional<double> high = {})
{
    return {backlash, approach, low, high};
}

// Sets only kind and axis and leaves key, text and values at their defaults. That is enough for
// the axis-prefix checks in the text test.
MotionProblem problemOf(MotionProblem::Kind kind, int axis)
{
    MotionProblem p;
    p.kind = kind;
    p.axis = axis;
    return p;
}

    // Each test gets its own temporary folder. file() is the motion file of port 1 inside it, so
    // no test sees another's file.
    class MotionFileTest : public ::testing::Test {
    protected:
        QString file() const { return dir.path() + u'/' + motionFileName(1); }

        // WriteOnly truncates, so each call replaces the whole file. A failed ASSERT here returns
        // from this helper only, not from the calling test.
        void writeRaw(const QByteArray& bytes) const
        {
            QFile out(file());
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }

        // Builds a new snapshot from disk on every call, so each read sees the latest write.
        AxisMotionRead read(int axis, const std::optional<TravelRange>& travel = kTravel) const
        {
            return readAxisMotion(ProfileSnapshot::read(file()), axis, travel);
        }

        QTemporaryDir dir;
    };

    TEST(MotionFileName, LiesBesideTheParameterFile)
    {
        // The port number is appended to the name with no padding.
        EXPECT_EQ(motionFileName(3), QStringLiteral("BrellMotion3.ini"));
    }

    TEST_F(MotionFileTest, MissingFileOrSectionIsUnsetWithoutProblems)
    {
        // With no file at all, the motion equals a default AxisMotion, counts as unset and brings
        // no problems.
        const AxisMotionRead missing = read(0);
        EXPECT_TRUE(missing.motion.isUnset());
        EXPECT_EQ(missing.motion, AxisMotion{});
        EXPECT_TRUE(missing.problems.empty());

        // Axis index n maps to section Dimension(n+1). A section only for axis 1 therefore leaves
        // axis 0 unset and silent.
        writeRaw("[Dimension2]\r\nBacklash=0.05\r\n");
        EXPECT_TRUE(read(0).motion.isUnset());
        EXPECT_TRUE(read(0).problems.empty());
    }

    TEST_F(MotionFileTest, WrittenSettingsReadBackAndOtherAxesAndLinesStay)
    {
        // A comment line and a foreign key in Dimension1 must both survive the writes below.
        writeRaw("; kept\r\n[Dimension1]\r\nOther=1\r\n");
        const AxisMotion motion{0.025, Approach::FromAbove, 10.5, std::nullopt};
        ASSERT_TRUE(writeAxisMotion(motion, 1, file()));
        // Writing an unset motion to axis 0 must still leave that section's Other key in place, as
        // checked below.
        ASSERT_TRUE(writeAxisMotion(AxisMotion{}, 0, file()));

        const AxisMotionRead back = read(1);
        EXPECT_EQ(back.motion, motion);
        EXPECT_TRUE(back.problems.empty());
        EXPECT_TRUE(read(0).motion.isUnset());
        const ProfileSnapshot profile = ProfileSnapshot::read(file());
        EXPECT_EQ(profile.value(u"Dimension1", u"Other"), QStringLiteral("1"));
        EXPECT_EQ(profile.value(u"Dimension2", u"SoftHigh"), QString());
        // FromAbove is stored as the word "above".
        EXPECT_EQ(profile.value(u"Dimension2", u"Approach"), QStringLiteral("above"));

        // A number no text could give back is not written, and the file stays.
        EXPECT_FALSE(writeAxisMotion(motionOf(std::numeric_limits<double>::infinity()), 1, file()));
        // After the refused write, axis 1 still reads the earlier motion, so the refusal left the
        // file as it was.
        EXPECT_EQ(read(1).motion, motion);
    }

    TEST_F(MotionFileTest, WriteToAnUnwritableFolderFails)
    {
        // The "missing" folder is never created, so the write has nowhere to go and reports false.
        EXPECT_FALSE(writeAxisMotion(motionOf(0.1), 0, dir.path() + QStringLiteral("/missing/") + motionFileName(1)));
    }

    // Damaged values are not used, each is named, and a soft-limit pair with a
    // damaged half is dropped whole.
    TEST_F(MotionFileTest, DamagedValuesAreNotUsedAndNamed)
    {
        // Text after the section header, the motion it should read as, and the problem kinds
        // expected in that order.
        struct Case {
            const char* section;
            AxisMotion expected;
            std::vector<MotionProblem::Kind> kinds;
        };
        // A bad backlash reads 0 and keeps valid limits. A damaged SoftLow drops SoftHigh with it.
        // nan and the overflowing 1e999 each count as NotANumber. An unknown approach falls back
        // to FromBelow. Padding and a capital letter are accepted, and an empty SoftHigh is absent
        // with no problem.
        const std::vector<Case> cases{
            {"Backlash=abc\r\nSoftLow=5\r\nSoftHigh=50\r\n", {0.0, Approach::FromBelow, 5.0, 50.0},
                {MotionProblem::NotANumber}},
            {"Backlash=0.1\r\nSoftLow=5x\r\nSoftHigh=50\r\n", motionOf(0.1), {MotionProblem::NotANumber}},
            {"SoftLow=nan\r\nSoftHigh=1e999\r\n", {}, {MotionProblem::NotANumber, MotionProblem::NotANumber}},
            {"Backlash=0.1\r\nApproach=sideways\r\n", motionOf(0.1), {MotionProblem::UnknownApproach}},
            {"Backlash=0.1\r\nApproach= Above \r\nSoftHigh=\r\n", motionOf(0.1, Approach::FromAbove), {}},
        };
        // Each case overwrites the file. SCOPED_TRACE names the section in any failure message.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.section);
            writeRaw(QByteArray("[Dimension1]\r\n") + c.section);
            const AxisMotionRead got = read(0);
            EXPECT_EQ(got.motion, c.expected);
            std::vector<MotionProblem::Kind> kinds;
            for (const MotionProblem& p : got.problems)
                kinds.push_back(p.kind);
            EXPECT_EQ(kinds, c.kinds);
        }
    }

    // Values the travel refuses are not used: a refused backlash reads 0,
    // refused soft limits read none, both of them.
    TEST_F(MotionFileTest, ValuesTheTravelRefusesAreNotUsed)
    {
        struct Case {
            const char* section;
            std::optional<TravelRange> travel;
            AxisMotion expected;
            MotionProblem::Kind kind;
        };
        // In order: a low limit below the travel or a high one past it drops both limits. Equal
        // limits give LowNotBelowHigh. A negative backlash reads 0 yet keeps a lone SoftHigh. An
        // endless stage with only one limit gives EndlessNeedsBoth. Offset travel refuses -12
        // below -10.
        const std::vector<Case> cases{
            {"SoftLow=-1\r\nSoftHigh=50\r\n", kTravel, {}, MotionProblem::OutsideTravel},
            {"SoftLow=5\r\nSoftHigh=100.5\r\n", kTravel, {}, MotionProblem::OutsideTravel},
            {"SoftLow=50\r\nSoftHigh=50\r\n", kTravel, {}, MotionProblem::LowNotBelowHigh},
            {"Backlash=-0.1\r\nSoftHigh=50\r\n", kTravel, {0.0, Approach::FromBelow, std::nullopt, 50.0},
                MotionProblem::NegativeBacklash},
            {"SoftLow=-10\r\n", std::nullopt, {}, MotionProblem::EndlessNeedsBoth},
            {"SoftLow=-12\r\nSoftHigh=12\r\n", TravelRange{-10.0, 15.0}, {}, MotionProblem::OutsideTravel},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.section);
            writeRaw(QByteArray("[Dimension1]\r\n") + c.section);
            const AxisMotionRead got = read(0, c.travel);
            EXPECT_EQ(got.motion, c.expected);
            // Each refused case names exactly one problem.
            ASSERT_EQ(got.problems.size(), 1u);
            EXPECT_EQ(got.problems[0].kind, c.kind);
        }
        // Both limits on an endless stage, and the ends of the travel themselves, are
        // kept.
        writeRaw("[Dimension1]\r\nSoftLow=-370\r\nSoftHigh=10\r\n");
        // Without a travel, limits such as -370 are kept because there is no range to check them
        // against.
        EXPECT_EQ(read(0, std::nullopt).motion, (AxisMotion{0.0, Approach::FromBelow, -370.0, 10.0}));
        writeRaw("[Dimension1]\r\nSoftLow=0\r\nSoftHigh=100\r\n");
        EXPECT_TRUE(read(0).problems.empty());
    }

    TEST(MotionProblemText, NamesAxisLimitAndValueInBothLanguages)
    {
        // Axis 1 of kind OutsideTravel, with key SoftHigh and value 120; both texts name the axis
        // as Y and show the travel as "0 to 100".
        const MotionProblem outside{
            MotionProblem::OutsideTravel, 1, QStringLiteral("SoftHigh"), {}, 120.0, 0.0, kTravel};
        EXPECT_EQ(motionProblemText(outside, true),
            QStringLiteral("Y-Axis: the high soft limit 120 lies outside the "
                           "stage's travel (0 to 100)."));
        EXPECT_EQ(motionProblemText(outside, false), QStringLiteral("Y轴：软上限 120 超出位移台行程（0 至 100）。"));
        // Axis 0 is named X. The damaged text is quoted, and the key is named as it stands in the
        // file.
        MotionProblem damaged = problemOf(MotionProblem::NotANumber, 0);
        damaged.key = QStringLiteral("Backlash");
        damaged.text = QStringLiteral("abc");
        EXPECT_EQ(motionProblemText(damaged, true),
            QStringLiteral("X-Axis: the value \"abc\" of Backlash in the "
                           "motion settings is no number; it is not used."));
        // Axis index 5 is named T2. Each remaining kind must start with that prefix in both
        // languages.
        for (const auto kind : {MotionProblem::NegativeBacklash, MotionProblem::UnknownApproach,
                 MotionProblem::LowNotBelowHigh, MotionProblem::EndlessNeedsBoth}) {
            const MotionProblem p = problemOf(kind, 5);
            EXPECT_TRUE(motionProblemText(p, true).startsWith(QStringLiteral("T2-Axis: ")));
            EXPECT_TRUE(motionProblemText(p, false).startsWith(QStringLiteral("T2轴：")));
        }
    }

} // namespace
} // namespace tarnix
