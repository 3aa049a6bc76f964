#include "xsession.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/select.h>

namespace orvane::testing {

XServer::~XServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }
}

bool XServer::start(QString* error)
{
    for (int number = 91; number < 160; ++number) {
        if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
            || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            continue;
        m_display = QStringLiteral(":%1").arg(number);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("Xvfb"), {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                                                 QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                                                 QStringLiteral("tcp")});
        if (!m_process.waitForStarted(5000)) {
            if (error)
                *error = QStringLiteral("Xvfb could not be started: ") + m_process.errorString();
            return false;
        }
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            if (Display* connection = XOpenDisplay(m_display.toLatin1().constData())) {
                XCloseDisplay(connection);
                return true;
            }
            QThread::msleep(20);
        }
        m_process.kill();
        m_process.waitForFinished(1000); // another server took the number: try the next
    }
    if (error)
        *error = QStringLiteral("no X display could be started");
    return false;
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

bool titled(Display* connection, Window window, const QString& title)
{
    return titleOf(connection, window).contains(title);
}

std::optional<MappedWindow> findMapped(Display* connection, const QString& title)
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
        if (titled(connection, children[i], title))
            found = MappedWindow{children[i], QRect(attributes.x, attributes.y, attributes.width, attributes.height)};
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

std::optional<MappedWindow> waitForWindow(const QString& display, const QString& title, int timeoutMs)
{
    Display* connection = XOpenDisplay(display.toLatin1().constData());
    if (connection == nullptr)
        return std::nullopt;
    XSelectInput(connection, DefaultRootWindow(connection), SubstructureNotifyMask);
    const QDeadlineTimer deadline(timeoutMs);
    std::optional<MappedWindow> found = findMapped(connection, title);
    while (!found && !deadline.hasExpired()) {
        // Sleep until the server says something (a window was mapped) or the time is up.
        const int fd = ConnectionNumber(connection);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        const qint64 left = deadline.remainingTime();
        timeval wait{static_cast<time_t>(left / 1000), static_cast<suseconds_t>((left % 1000) * 1000)};
        XFlush(connection);
        if (XPending(connection) == 0 && select(fd + 1, &readable, nullptr, nullptr, &wait) <= 0)
            continue;
        bool mapped = false;
        while (XPending(connection) > 0) {
            XEvent event;
            XNextEvent(connection, &event);
            mapped = mapped || event.type == MapNotify;
        }
        if (mapped)
            found = findMapped(connection, title);
    }
    XCloseDisplay(connection);
    return found;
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
