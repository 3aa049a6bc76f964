#include "remoteapplication.h"

namespace orvane::remote {
namespace {

int g_depth = 0; // the user-interface thread's alone: other threads' events do not pass here

} // namespace

bool RemoteApplication::notify(QObject* receiver, QEvent* event)
{
    struct Nesting {
        Nesting() { ++g_depth; }
        ~Nesting() { --g_depth; }
    } nesting;
    return QApplication::notify(receiver, event);
}

int RemoteApplication::deliveryDepth() { return g_depth; }

} // namespace orvane::remote
