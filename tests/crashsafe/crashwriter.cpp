// The writer the crash test kills: it saves generation after generation of
// the three files and announces each save on its standard output before it
// begins, so that the test knows which saves a kill may have interrupted.
//
//   crashsafe_writer <folder> <first generation> [<last generation>]
//       saves the generations (without a last one, until it is killed);
//       prints "<generation> <file letter>" before each save
//   crashsafe_writer --hold-locks <folder>
//       takes the lock of each file as its writers do, prints "locked" and
//       waits to be killed with the locks held

#include "generations.h"

#include <QDir>
#include <QLockFile>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Straight to the pipe, unbuffered: whatever was announced before a kill is read.
void announce(const std::string& line)
{
    const std::string text = line + '\n';
    static_cast<void>(::write(STDOUT_FILENO, text.data(), text.size()));
}

int holdLocks(const QString& folder)
{
    std::vector<std::unique_ptr<QLockFile>> locks;
    for (crashsafe::SavedFile file : crashsafe::kSavedFiles) {
        locks.push_back(std::make_unique<QLockFile>(QDir(folder).filePath(crashsafe::fileName(file) + ".lock")));
        if (!locks.back()->tryLock(0))
            return 2;
    }
    announce("locked");
    for (;;)
        ::pause();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--hold-locks")
        return holdLocks(QString::fromLocal8Bit(argv[2]));
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <folder> <first generation> [<last generation>]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int first = std::atoi(argv[2]);
    const int last = argc == 4 ? std::atoi(argv[3]) : -1;
    for (int generation = first; last < 0 || generation <= last; ++generation) {
        for (crashsafe::SavedFile file : crashsafe::kSavedFiles) {
            announce(std::to_string(generation) + ' ' + crashsafe::fileTag(file));
            if (!crashsafe::writeGeneration(file, generation, folder)) {
                std::fprintf(stderr, "generation %d of %s not written\n", generation,
                             qPrintable(crashsafe::fileName(file)));
                return 1;
            }
        }
    }
    return 0;
}
