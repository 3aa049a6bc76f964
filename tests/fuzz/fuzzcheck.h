#pragma once
// What every fuzz target shares: a check that stops the run with a message
// (a finding for the fuzzer, a failed test for the replay), and the split of
// one input into fields.

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                                   \
    do {                                                                                                        \
        if (!(condition)) {                                                                                     \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                       \
        }                                                                                                       \
    } while (false)

namespace tarnix::fuzz {

// The input cut at its first `count - 1` NUL bytes; the last field keeps the
// rest, NULs included. Missing fields are empty.
inline QList<QByteArray> splitFields(const std::uint8_t* data, std::size_t size, int count)
{
    const QByteArray all = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QByteArray> fields;
    qsizetype start = 0;
    while (fields.size() < count - 1) {
        const qsizetype nul = all.indexOf('\0', start);
        if (nul < 0)
            break;
        fields.append(all.mid(start, nul - start));
        start = nul + 1;
    }
    fields.append(start <= all.size() ? all.mid(start) : QByteArray());
    while (fields.size() < count)
        fields.append(QByteArray());
    return fields;
}

} // namespace tarnix::fuzz
