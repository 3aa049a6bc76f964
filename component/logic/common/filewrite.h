#pragma once
// What a file write tells its caller: written, or the system's reason why
// not. Every writer of the component and the application returns it, and a
// caller that drops it is told so by the compiler.

#include <QString>

namespace tarnix {

struct [[nodiscard]] FileWrite {
    // Empty when the file was written.
    QString failure;

    // Written (so that `if (!write(...))` reads as before).
    operator bool() const noexcept { return failure.isEmpty(); } // NOLINT(google-explicit-constructor)

    static FileWrite done() { return {}; }
    static FileWrite failed(QString reason) { return {reason.isEmpty() ? QStringLiteral("unknown error") : reason}; }
    // The reason the last system call gave (errno).
    static FileWrite fromErrno();
};

} // namespace tarnix
