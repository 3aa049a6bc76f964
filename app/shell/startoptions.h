#pragma once
// The program's command line:
//   Orvane [--demo] [--remote] [--port N] [--remote-socket PATH]
//   --demo    try it without a controller (simulatorstart.h).
//   --remote  switch remote control on at start (Function menu otherwise).
//   --port N  connect to serial port N (1 to 16) for this run; Info.ini keeps
//             its saved port, and the connection menu's choices in this run
//             do not change it either.
//   --remote-socket PATH
//             the remote-control socket at PATH (its folder must exist);
//             without it the socket is control.sock in the user's remote
//             folder, or control-port<N>.sock there with --port N, so that
//             stations of one machine are scripted side by side.
// Options may also be written --port=N and --remote-socket=PATH. Other
// arguments are left to others (Qt takes its own).

#include "shell/shelltexts.h"

#include <QString>
#include <QStringList>

namespace orvane {

struct StartOptions {
    bool demo = false;
    bool remote = false;
    int port = 0;         // 0: the saved port
    QString remoteSocket; // empty: named after the port
    QString problem;      // the first argument that could not be taken
};

// `arguments` as QCoreApplication::arguments() gives them (the program
// first); problems in the language given.
StartOptions parseStartOptions(const QStringList& arguments, bool english);

} // namespace orvane
