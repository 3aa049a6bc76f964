/*
 * Turns the program's arguments into StartOptions. The arguments after the program's own name are
 * read in order: --port and --remote-socket take a value after '=' or from the next argument,
 * while --demo and --remote count only when written exactly; anything else is skipped. Parsing
 * goes on past a problem, so flags after a bad option are still taken.
 */
#include "shell/startoptions.h"

namespace orvane {
namespace {

constexpr int kHighestPort = 16;

} // namespace

StartOptions parseStartOptions(const QStringList& arguments, bool english)
{
    StartOptions options;
    // Only the first problem is kept; later ones never overwrite it.
    const auto refuse = [&](const TextPair& text, const QString& what) {
        if (options.problem.isEmpty())
            options.problem = text.in(english).arg(what);
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const qsizetype equals = argument.indexOf(u'=');
        const QString name = equals < 0 ? argument : argument.left(equals);
        if (name != u"--port" && name != u"--remote-socket") {
            options.demo = options.demo || argument == u"--demo";
            options.remote = options.remote || argument == u"--remote";
            continue;
        }
        QString value;
        if (equals >= 0)
            value = argument.mid(equals + 1);
        else if (i + 1 < arguments.size())
            value = arguments[++i];
        if (value.isEmpty()) {
            refuse(texts::kOptionNeedsValue, name);
            continue;
        }
        if (name == u"--remote-socket") {
            options.remoteSocket = value;
            continue;
        }
        bool number = false;
        const int port = value.toInt(&number);
        // "0", "17" and "abc" are refused; 0 would mean the saved port. A later valid --port
        // replaces an earlier one, and a refused one leaves the earlier port in place.
        if (!number || port < 1 || port > kHighestPort)
            refuse(texts::kOptionBadPort, value);
        else
            options.port = port;
    }
    return options;
}

} // namespace orvane
