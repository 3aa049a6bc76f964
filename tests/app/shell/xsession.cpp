#include "xsession.h"

#include <QDeadlineTimer>
#include <QFile>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <sys/select.h>

namespace orvane::testing {
namespace {
// Guards only: a loaded machine may take seconds to start a server.
constexpr int kXvfbStartMs = 30000;
constexpr int kXvfbStopMs = 3000;
} // namespace

XServer::~XServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(kXvfbStopMs))
            m_process.kill();
        m_process.waitForFinished(kXvfbStopMs);
    }
}

bool XServer::start(QString* error)
{
    // The server picks a free display itself and names it once it accepts
    // clients: a number chosen here could be taken meanwhile by another test
    // program, whose server this one would then connect to.
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        m_process.kill();
        m_process.waitForFinished(kXvfbStopMs);
        return false;
    };
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The server ends with this program however it ends: an orphan would hold
    // the test runner's output pipe open and turn a failure into a time-out.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                             QStringLiteral("0"), QStringLiteral("1600x1000x24"),
                                             QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                             // No reset when the last client goes (our check below): a
                                             // server resetting refuses the next client for a moment.
                                             QStringLiteral("-noreset")});
    if (!m_process.waitForStarted(kXvfbStartMs))
        return fail(QStringLiteral("Xvfb could not be started: ") + m_process.errorString());
    const QDeadlineTimer deadline(kXvfbStartMs);
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired()
            || !m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            return fail(QStringLiteral("Xvfb named no display"));
    }
    bool number = false;
    const int display = m_process.readLine().trimmed().toInt(&number);
    if (!number)
        return fail(QStringLiteral("Xvfb named no display"));
    m_display = QStringLiteral(":%1").arg(display);
    Display* connection = XOpenDisplay(m_display.toLatin1().constData());
    if (connection == nullptr)
        return fail(QStringLiteral("Xvfb's display %1 does not accept clients").arg(m_display));
    XCloseDisplay(connection);
    return true;
}

namespace {

// The window's title, from _NET_WM_NAME (UTF-8) or else WM_NAME, whatever its type.
QString titleOf(Display* connection, Window window)
{
    for (const char* name : {"_NET_WM_NAME", "WM_NAME"}) {
        const Atom property = XInternAtom(connection, name, False);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(connection, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &items,
                               &after, &data)
                == Success
            && data != nullptr) {
            const QString title = format == 8 ? QString::fromUtf8(reinterpret_cast<const char*>(data), int(items))
                                              : QString();
            XFree(data);
            if (!title.isEmpty())
                return title;
        }
    }
    return {};
}

bool titled(Display* connection, Window window, const QString& title, TitleMatch match)
{
    const QString actual = titleOf(connection, window);
    return match == TitleMatch::Whole ? actual == title : actual.contains(title);
}

std::optional<MappedWindow> findMapped(Display* connection, const QString& title, TitleMatch match)
{
    Window root = DefaultRootWindow(connection);
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::optional<MappedWindow> found;
    if (XQueryTree(connection, root, &root, &parent, &children, &count) == 0)
        return found;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(connection, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        if (titled(connection, children[i], title, match))
            found = MappedWindow{children[i], QRect(attributes.x, attributes.y, attributes.width, attributes.height)};
    }
    if (children)
        XFree(children);
    return found;
}

// Sleeps until the server says something or the time is up; false then.
bool eventArrives(Display* connection, const QDeadlineTimer& deadline)
{
    XFlush(connection);
    while (XPending(connection) == 0) {
        if (deadline.hasExpired())
            return false;
        const int fd = ConnectionNumber(connection);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        const qint64 left = deadline.remainingTime();
        timeval wait{static_cast<time_t>(left / 1000), static_cast<suseconds_t>((left % 1000) * 1000)};
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
    return true;
}

} // namespace

std::optional<MappedWindow> waitForWindow(const QString& display, const QString& title, int timeoutMs,
                                         TitleMatch match)
{
    Display* connection = XOpenDisplay(display.toLatin1().constData());
    if (connection == nullptr)
        return std::nullopt;
    XSelectInput(connection, DefaultRootWindow(connection), SubstructureNotifyMask);
    const QDeadlineTimer deadline(timeoutMs);
    std::optional<MappedWindow> found = findMapped(connection, title, match);
    while (!found && eventArrives(connection, deadline)) {
        bool mapped = false;
        while (XPending(connection) > 0) {
            XEvent event;
            XNextEvent(connection, &event);
            mapped = mapped || event.type == MapNotify;
        }
        if (mapped)
            found = findMapped(connection, title, match);
    }
    XCloseDisplay(connection);
    return found;
}

bool waitUntilHandled(const QString& display, unsigned long window, int timeoutMs)
{
    Display* connection = XOpenDisplay(display.toLatin1().constData());
    if (connection == nullptr)
        return false;
    const Window root = DefaultRootWindow(connection);
    XSelectInput(connection, root, StructureNotifyMask); // where the answers go
    const Atom protocols = XInternAtom(connection, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(connection, "_NET_WM_PING", False);
    const QDeadlineTimer deadline(timeoutMs);
    bool answered = true;
    // The program reads the first ping with the input before it and handles
    // that input in the same pass of its event loop; the second one, sent
    // after the first answer, is read in a later pass, after what that
    // input posted to the program itself (a layout, a panel to show).
    for (long round = 1; round <= 2 && answered; ++round) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(ping);
        event.xclient.data.l[1] = round; // comes back as it went
        event.xclient.data.l[2] = static_cast<long>(window);
        XSendEvent(connection, window, False, NoEventMask, &event);
        answered = false;
        while (!answered && eventArrives(connection, deadline)) {
            XEvent reply;
            XNextEvent(connection, &reply);
            answered = reply.type == ClientMessage && reply.xclient.message_type == protocols
                       && static_cast<Atom>(reply.xclient.data.l[0]) == ping && reply.xclient.data.l[1] == round;
        }
    }
    XCloseDisplay(connection);
    return answered;
}

QProcessEnvironment environmentFor(const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

bool clickAt(const QString& display, const QPoint& point)
{
    QProcess xdotool;
    xdotool.setProcessEnvironment(environmentFor(display));
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                              QString::number(point.x()), QString::number(point.y()),
                                              QStringLiteral("click"), QStringLiteral("1")});
    return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

long residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace orvane::testing
