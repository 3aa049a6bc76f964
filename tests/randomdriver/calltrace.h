#pragma once
// The last calls the random driver made, for the report of a violation: one
// line a call, indented by how deeply it was nested inside other calls'
// waits. A watchdog thread may print it while the driver runs, so every
// access is locked.

#include <cstddef>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

namespace tarnix::randomdriver {

class CallTrace {
public:
    explicit CallTrace(std::size_t kept = 50) : m_kept(kept) {}

    // Records a call as it starts; returns its number.
    long long begin(int depth, const std::string& call);
    // Adds what the call left behind to the line of call `number`, if kept.
    void end(long long number, const std::string& outcome);

    long long calls() const;
    void print(std::FILE* out) const;

private:
    struct Line {
        long long number;
        int depth;
        std::string text;
    };
    mutable std::mutex m_mutex;
    std::size_t m_kept;
    long long m_calls = 0;
    std::deque<Line> m_lines;
};

} // namespace tarnix::randomdriver
