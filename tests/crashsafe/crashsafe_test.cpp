// Writers killed with SIGKILL at random moments of their saves leave every
// file holding its old content or its new one, whole, and leave no temporary
// files piling up beside it; the lock a killed writer leaves is taken over.

#include "generations.h"
#include "writerprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

namespace crashsafe {
namespace {

constexpr int kWritesPerFile = 1000;
// Guards that only catch a hang: a writer that found a lock of a killed
// writer holding no process id waits some seconds before taking it over.
constexpr int kHangGuardMs = 60000;

struct Announcement {
    int generation = 0;
    SavedFile file = SavedFile::Parameters;
};

std::vector<Announcement> announcements(const std::string& output)
{
    std::vector<Announcement> saves;
    std::istringstream lines(output);
    int generation = 0;
    char tag = 0;
    while (lines >> generation >> tag) {
        for (SavedFile file : kSavedFiles) {
            if (fileTag(file) == tag)
                saves.push_back({generation, file});
        }
    }
    return saves;
}

std::size_t indexOf(SavedFile file) { return std::size_t(file); }

// What a kill left beside the files.
struct Leftovers {
    std::array<std::set<QString>, kSavedFiles.size()> temporaries;
    std::array<bool, kSavedFiles.size()> lock{};
    // the guard QLockFile puts beside a lock while taking it over
    std::array<bool, kSavedFiles.size()> takeoverGuard{};
    QStringList strays; // names that belong to no file
};

Leftovers leftoversIn(const QString& folder)
{
    Leftovers found;
    const auto names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool known = false;
        for (SavedFile file : kSavedFiles) {
            const QString own = fileName(file);
            if (name == own) {
                known = true;
            } else if (name == own + ".lock") {
                found.lock[indexOf(file)] = known = true;
            } else if (name == own + ".lock.rmlock") {
                found.takeoverGuard[indexOf(file)] = known = true;
            } else if (name.startsWith(own + '.')) {
                found.temporaries[indexOf(file)].insert(name);
                known = true;
            }
        }
        if (!known)
            found.strays << name;
    }
    return found;
}

std::string namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name).join(' ').toStdString();
}

bool runsToCompletion(const QString& folder, int first, int last)
{
    WriterProcess writer({folder.toStdString(), std::to_string(first), std::to_string(last)});
    return writer.started() && writer.awaitExit(kHangGuardMs) == 0;
}

struct FileTally {
    int attempts = 0;
    int torn = 0;
    int temporariesAfterKills = 0;
    int piledUp = 0; // temporaries that outlived a later write of their file
    int locksAfterKills = 0;
};

// A kill is the same on any file system, but putting data on a disk is slow
// on some machines: the files go to memory where the machine has such a
// folder, so that a thousand saves of each file stay cheap.
QTemporaryDir scratchFolder()
{
    const QString memory = QStringLiteral("/dev/shm");
    const QFileInfo info(memory);
    if (info.isDir() && info.isWritable())
        return QTemporaryDir(memory + QStringLiteral("/crashsafe-XXXXXX"));
    return QTemporaryDir();
}

unsigned seedOfRun()
{
    if (const char* given = std::getenv("CRASHSAFE_SEED"))
        return unsigned(std::strtoul(given, nullptr, 10));
    return std::random_device{}();
}

TEST(CrashSafeFiles, KilledWritersLeaveOldOrNewFilesAndNoPileOfTemporaries)
{
    const unsigned seed = seedOfRun();
    std::cout << "seed " << seed << " (CRASHSAFE_SEED repeats the delays)" << std::endl;
    std::mt19937 random(seed);
    // Kills land from just after the writer's first announcement to some
    // generations later; nearly all of its time goes into saves.
    std::uniform_int_distribution<int> delayUs(0, 75000);

    QTemporaryDir dir = scratchFolder();
    const QString folder = dir.path();
    ASSERT_TRUE(runsToCompletion(folder, 0, 0));
    std::array<int, kSavedFiles.size()> held{}; // the generation each file holds
    std::array<FileTally, kSavedFiles.size()> tally;
    Leftovers before;
    int kills = 0;
    int next = 1;
    const auto enoughAttempts = [&] {
        for (const FileTally& t : tally) {
            if (t.attempts < kWritesPerFile)
                return false;
        }
        return true;
    };

    while (!enoughAttempts()) {
        ASSERT_LT(kills, 20 * kWritesPerFile) << "the writers make no progress";
        WriterProcess writer({folder.toStdString(), std::to_string(next)});
        ASSERT_TRUE(writer.started());
        ASSERT_TRUE(writer.awaitOutput(kHangGuardMs)) << "the writer hangs before its first save";
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        const bool killed = writer.kill();
        ++kills;

        const std::vector<Announcement> saves = announcements(writer.output());
        ASSERT_TRUE(killed && !saves.empty()) << "the writer failed a save after: " << writer.output();
        const Leftovers now = leftoversIn(folder);
        EXPECT_TRUE(now.strays.isEmpty()) << now.strays.join(' ').toStdString();
        for (SavedFile file : kSavedFiles) {
            const std::size_t f = indexOf(file);
            FileTally& t = tally[f];
            std::vector<int> written; // generations whose save of the file began
            for (const Announcement& save : saves) {
                if (save.file == file)
                    written.push_back(save.generation);
            }
            t.attempts += int(written.size());
            // The save announced last may have been cut short: the file holds
            // its generation or what the file held before that save.
            const int newest = written.empty() ? held[f] : written.back();
            const int older = written.size() >= 2 ? written[written.size() - 2] : held[f];
            if (holdsGeneration(file, newest, folder)) {
                held[f] = newest;
            } else if (holdsGeneration(file, older, folder)) {
                held[f] = older;
            } else {
                ++t.torn;
                ADD_FAILURE() << fileName(file).toStdString() << " torn after a kill in generation " << newest
                              << " (neither it nor generation " << older << "):\n"
                              << fileBytes(file, folder).toStdString();
                ASSERT_TRUE(restoreGeneration(file, older, folder));
                held[f] = older;
            }

            // A save that began and was followed by another announcement has
            // ended; it must have removed whatever an earlier kill left.
            const bool savedWhole = !written.empty()
                && !(saves.back().file == file && saves.back().generation == written.front() && written.size() == 1);
            int piled = std::max(0, int(now.temporaries[f].size()) - 1);
            if (savedWhole) {
                for (const QString& name : before.temporaries[f])
                    piled += now.temporaries[f].count(name) ? 1 : 0;
                piled += before.takeoverGuard[f] && now.takeoverGuard[f] ? 1 : 0;
            }
            if (piled > 0)
                std::cout << "piled up after generation " << newest << ": " << namesIn(folder) << '\n';
            t.piledUp += piled;
            t.temporariesAfterKills += int(now.temporaries[f].size());
            t.locksAfterKills += now.lock[f] ? 1 : 0;
        }
        before = now;
        next = saves.back().generation; // the interrupted generation is saved again
    }

    // A last writer that is not killed takes over every lock, removes every
    // temporary file and saves its generation whole.
    ASSERT_TRUE(runsToCompletion(folder, next, next));
    for (SavedFile file : kSavedFiles)
        EXPECT_TRUE(holdsGeneration(file, next, folder)) << fileName(file).toStdString();
    EXPECT_EQ(namesIn(folder), "BrellParameter1.ini Info.ini Run.arp");

    std::cout << kills << " kills, " << next << " generations\n";
    for (SavedFile file : kSavedFiles) {
        const FileTally& t = tally[indexOf(file)];
        std::cout << fileName(file).toStdString() << ": " << t.attempts << " writes attempted, " << t.torn
                  << " torn, " << t.temporariesAfterKills << " temporaries and " << t.locksAfterKills
                  << " locks found after kills, " << t.piledUp << " temporaries piled up\n";
        EXPECT_EQ(t.torn, 0) << fileName(file).toStdString();
        EXPECT_EQ(t.piledUp, 0) << fileName(file).toStdString();
    }
}

// The lock of a writer killed while holding it names a process that is gone;
// one killed between making the lock file and writing its name leaves it
// empty. Neither keeps the next writer out for good.
TEST(CrashSafeFiles, LocksLeftByKilledWritersAreTakenOver)
{
    QTemporaryDir dir = scratchFolder();
    const QString folder = dir.path();
    ASSERT_TRUE(runsToCompletion(folder, 0, 0));
    {
        WriterProcess holder({"--hold-locks", folder.toStdString()});
        ASSERT_TRUE(holder.awaitOutput(kHangGuardMs));
        ASSERT_EQ(holder.output(), "locked\n");
    } // killed with the locks held
    for (SavedFile file : kSavedFiles)
        ASSERT_TRUE(QFile::exists(QDir(folder).filePath(fileName(file) + ".lock")));
    ASSERT_TRUE(runsToCompletion(folder, 1, 1));
    EXPECT_EQ(namesIn(folder), "BrellParameter1.ini Info.ini Run.arp");

    // Taking over a lock is itself guarded by a lock file; a writer killed
    // after removing the old lock but before releasing that guard leaves the
    // guard alone, naming a process that is gone.
    {
        WriterProcess holder({"--hold-locks", folder.toStdString()});
        ASSERT_TRUE(holder.awaitOutput(kHangGuardMs));
    }
    for (SavedFile file : kSavedFiles) {
        const QString lock = QDir(folder).filePath(fileName(file) + ".lock");
        ASSERT_TRUE(QFile::rename(lock, lock + ".rmlock"));
    }
    ASSERT_TRUE(runsToCompletion(folder, 1, 1));
    EXPECT_EQ(namesIn(folder), "BrellParameter1.ini Info.ini Run.arp");

    for (SavedFile file : kSavedFiles) {
        QFile empty(QDir(folder).filePath(fileName(file) + ".lock"));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(runsToCompletion(folder, 2, 2));
    for (SavedFile file : kSavedFiles)
        EXPECT_TRUE(holdsGeneration(file, 2, folder)) << fileName(file).toStdString();
    EXPECT_EQ(namesIn(folder), "BrellParameter1.ini Info.ini Run.arp");
}

} // namespace
} // namespace crashsafe
