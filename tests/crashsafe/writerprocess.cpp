/*
 * Runs the crash writer as a child process through posix_spawn, with the child's standard output
 * on a pipe. readPipe is the only reader. awaitOutput, awaitExit and output call it in loops,
 * bounded by deadlines or, in output's case, not bounded at all. m_pipeEnded is set once a read
 * returns end of file or a lasting error. kill and awaitExit reap the child and reset m_pid, and
 * only after that does output drain the pipe to its end.
 */
#include "writerprocess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace crashsafe {
namespace {

int millisecondsLeft(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Clamped at 0 because a negative timeout would make poll wait forever.
    return left.count() > 0 ? int(left.count()) : 0;
}

} // namespace

WriterProcess::WriterProcess(const std::vector<std::string>& arguments)
{
    int ends[2];
    // Without a pipe the child is never spawned, m_pid stays -1 and started() reports false.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(CRASHSAFE_WRITER_PATH));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    // On failure m_pid is reset to -1. The read end is kept and reads end of file, since the write
    // end is closed below.
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]); // the pipe ends when the writer does
    m_pipe = ends[0];
}

WriterProcess::~WriterProcess()
{
    kill();
    if (m_pipe >= 0)
        ::close(m_pipe);
}

bool WriterProcess::readPipe(int timeoutMs)
{
    if (m_pipeEnded || m_pipe < 0)
        return false;
    pollfd watched{m_pipe, POLLIN, 0};
    const int ready = ::poll(&watched, 1, timeoutMs);
    // A timeout returns false. A poll interrupted by a signal returns true so the caller's loop
    // tries again.
    if (ready <= 0)
        return ready < 0 && errno == EINTR;
    char buffer[4096];
    const ssize_t got = ::read(m_pipe, buffer, sizeof buffer);
    if (got > 0) {
        m_output.append(buffer, std::size_t(got));
        return true;
    }
    if (got < 0 && errno == EINTR)
        return true;
    // End of file, or a read error other than EINTR, marks the pipe as ended for good.
    m_pipeEnded = true;
    return false;
}

bool WriterProcess::awaitOutput(int guardMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
    while (m_output.empty() && !m_pipeEnded && millisecondsLeft(deadline) > 0)
        readPipe(millisecondsLeft(deadline));
    return !m_output.empty() || m_pipeEnded;
}

bool WriterProcess::kill()
{
    if (m_pid <= 0)
        return false;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    // An exit status from a writer that had already ended fails this test, so the result is false.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::optional<int> WriterProcess::awaitExit(int guardMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
    while (!m_pipeEnded && millisecondsLeft(deadline) > 0)
        readPipe(millisecondsLeft(deadline));
    // The child is killed when the pipe stayed open past the guard. Nothing is returned when it
    // was already reaped or never started.
    if (!m_pipeEnded || m_pid <= 0) {
        kill();
        return std::nullopt;
    }
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    // A writer ended by a signal reports -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string& WriterProcess::output()
{
    // Drains only after the writer has been reaped. readPipe(-1) then blocks until data or end of
    // file. While the writer runs, this returns only what was collected so far.
    if (m_pid <= 0) {
        while (readPipe(-1)) {
        }
    }
    return m_output;
}

} // namespace crashsafe
