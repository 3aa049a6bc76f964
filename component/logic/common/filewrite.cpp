/*
 * Turns the current errno into a failed FileWrite; an errno of zero falls back to failed's
 * "unknown error" reason.
 */
#include "filewrite.h"

#include <QtGlobal>
#include <cerrno>

namespace tarnix {

FileWrite FileWrite::fromErrno()
{
    const int error = errno;
    return failed(error == 0 ? QString() : qt_error_string(error));
}

} // namespace tarnix
