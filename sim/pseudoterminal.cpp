/*
 * Opens a pseudo-terminal master, grants, unlocks and names its slave, and holds a slave
 * descriptor open. It then puts both sides in raw mode and makes the master non-blocking; close
 * releases both descriptors, and the destructor calls it.
 */
#include "pseudoterminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace brellsim {

namespace {

bool makeRaw(int fd)
{
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        return false;
    cfmakeraw(&settings);
    cfsetispeed(&settings, B9600);
    cfsetospeed(&settings, B9600);
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

} // namespace

PseudoTerminal::~PseudoTerminal() { close(); }

bool PseudoTerminal::open(QString* error)
{
    // Any failed step records the step's name and errno's text, then closes whatever was opened so
    // far, leaving both descriptors at -1.
    const auto fail = [&](const char* step) {
        *error = QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
        close();
        return false;
    };
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return fail("posix_openpt");
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        return fail("grantpt/unlockpt");
    const char* name = ptsname(m_master);
    if (!name)
        return fail("ptsname");
    m_slavePath = QString::fromLocal8Bit(name);
    m_heldSlave = ::open(name, O_RDWR | O_NOCTTY);
    if (m_heldSlave < 0)
        return fail("open slave");
    // The settings live on the terminal, so the client finds it raw as well.
    if (!makeRaw(m_heldSlave) || !makeRaw(m_master))
        return fail("raw mode");
    // Non-blocking, so the serve loop can read and write the master without stalling between its
    // timed events.
    if (fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK) != 0)
        return fail("non-blocking");
    return true;
}

void PseudoTerminal::close()
{
    if (m_heldSlave >= 0)
        ::close(m_heldSlave);
    if (m_master >= 0)
        ::close(m_master);
    m_heldSlave = m_master = -1;
}

} // namespace brellsim
