/*
 * Keeps a bounded, locked log of calls. begin numbers each call and appends its line, dropping the
 * oldest once more than the kept count are held. end finds a line again by number and appends the
 * outcome. print writes the kept lines, indented by depth.
 */
#include "calltrace.h"

namespace tarnix::randomdriver {

long long CallTrace::begin(int depth, const std::string& call)
{
    const std::lock_guard lock(m_mutex);
    const long long number = ++m_calls;
    m_lines.push_back({number, depth, call});
    // With the default of 50 kept lines, call 51 makes the deque hold 51 lines and drops call 1.
    if (m_lines.size() > m_kept)
        m_lines.pop_front();
    return number;
}

void CallTrace::end(long long number, const std::string& outcome)
{
    const std::lock_guard lock(m_mutex);
    for (auto line = m_lines.rbegin(); line != m_lines.rend(); ++line) {
        if (line->number == number) {
            line->text += " -> " + outcome;
            return;
        }
    }
}

long long CallTrace::calls() const
{
    const std::lock_guard lock(m_mutex);
    return m_calls;
}

void CallTrace::print(std::FILE* out) const
{
    const std::lock_guard lock(m_mutex);
    std::fprintf(out, "last %zu of %lld calls (indented: made inside the wait of the call above):\n",
                 m_lines.size(), m_calls);
    for (const Line& line : m_lines)
        std::fprintf(out, "  #%lld %*s%s\n", line.number, 2 * line.depth, "", line.text.c_str());
    std::fflush(out);
}

} // namespace tarnix::randomdriver
