#pragma once
// The crash test's writer as a child process: its standard output on a pipe,
// killed with SIGKILL at the test's chosen moment.

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace crashsafe {

class WriterProcess {
public:
    // Starts the writer program with the arguments.
    explicit WriterProcess(const std::vector<std::string>& arguments);
    ~WriterProcess();
    WriterProcess(const WriterProcess&) = delete;
    WriterProcess& operator=(const WriterProcess&) = delete;

    bool started() const { return m_pid > 0; }

    // Waits until the writer has printed something or ended; false when
    // neither happened within the guard (a hang).
    bool awaitOutput(int guardMs);

    // Kills the writer with SIGKILL and reaps it: false when it had ended
    // by itself before.
    bool kill();

    // Waits for the writer to end by itself: its exit status, nothing when
    // it did not end within the guard (it is then killed).
    std::optional<int> awaitExit(int guardMs);

    // Everything the writer printed; complete once it has ended.
    const std::string& output();

private:
    // Reads what the pipe holds; waits up to timeoutMs for more. False at its end.
    bool readPipe(int timeoutMs);

    pid_t m_pid = -1;
    int m_pipe = -1;
    bool m_pipeEnded = false;
    std::string m_output;
};

} // namespace crashsafe
