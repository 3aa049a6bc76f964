#pragma once
// A private X display for tests and benchmarks that run the real program:
// Xvfb on a free display number, waiting for a top-level window by its
// title, and clicks through xdotool.

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::testing {

class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts Xvfb (1600 x 1000, 24 bits) and waits until it accepts clients.
    bool start(QString* error = nullptr);
    // ":N".
    const QString& display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};

struct MappedWindow {
    unsigned long id = 0;
    QRect geometry; // in root coordinates
};

enum class TitleMatch { Part, Whole };

// Waits until a top-level window whose title contains `title` (or is it) is
// mapped on the display, sleeping on the X connection between events.
std::optional<MappedWindow> waitForWindow(const QString& display, const QString& title, int timeoutMs,
                                          TitleMatch match = TitleMatch::Part);

// Moves the pointer to the point of the root window and clicks the left button.
bool clickAt(const QString& display, const QPoint& point);

// Waits until the program of the top-level `window` has handled the input
// sent to it so far, and what that input posted to it: it answers two pings
// (_NET_WM_PING), the second sent after the first came back.
bool waitUntilHandled(const QString& display, unsigned long window, int timeoutMs = 30000);

// The environment of a program that should show its windows on the display.
QProcessEnvironment environmentFor(const QString& display);

// Resident memory of a process in kibibytes (VmRSS), or -1.
long residentKiB(qint64 pid);

} // namespace orvane::testing
