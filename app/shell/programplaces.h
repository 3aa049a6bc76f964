#pragma once
// Where Orvane keeps its files, decided once at start from its folder
// (fileplaces.h): portable, every file beside the program as in the build
// tree; installed, the application's in $XDG_CONFIG_HOME/orvane, the motion
// journal in $XDG_STATE_HOME/orvane, the component's in $XDG_CONFIG_HOME/tarnix.

#include "fileplaces.h"

#include <QString>
#include <QStringList>

namespace orvane {

struct ProgramPlaces {
    QString programFolder;         // Orvane's folder: the simulator lies beside it
    tarnix::FilePlaces application; // Info.ini, PositionTrust.ini; the journal's logs/
    tarnix::FilePlaces component;   // SerialPorts.ini, BrellParameter<n>.ini

    static ProgramPlaces of(const QString& programFolder);

    // The folder the component is given (BrellRun::setFileFolder): its
    // files beside the program when portable, its default otherwise.
    QString componentFolder() const { return application.portable ? component.configFolder : QString(); }
    // Info.ini, ready for the first write (the system one copied in when the
    // user has none); the problem is said in `problems`.
    QString settingsFile(QStringList* problems) const;
    QString trustFile() const;
    QString logFolder() const;
    QString simulatorProgram() const;

    // The folders written to that cannot be (each "path: the system's
    // reason").
    QStringList writeProblems() const;
    // What "Orvane --paths" prints: the mode, then every file read or
    // written, one a line.
    QStringList describe() const;
};

} // namespace orvane
