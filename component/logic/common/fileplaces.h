#pragma once
// Where the suite keeps its files. The mode is decided once, from the
// program's folder, never from whether a folder can be written (root can
// write everywhere):
//  - portable: the folder holds the marker file "Orvane.portable" (the build
//    writes one into build/bin; a user may put one beside a copied program).
//    Every file lives in that folder.
//  - installed (no marker): each party, the component ("tarnix") and the
//    application ("orvane"), keeps its settings in $XDG_CONFIG_HOME/<party>
//    (~/.config) and its records in $XDG_STATE_HOME/<party> (~/.local/state).
//    A settings file the user has not got yet is read from the first
//    $XDG_CONFIG_DIRS/<party> (/etc/xdg) that has it, so an administrator can
//    give every user the same one; the first write copies it to the user's
//    folder and changes the copy.

#include <QString>
#include <QStringList>

namespace tarnix {

inline constexpr auto kPortableMarkerName = "Orvane.portable";
inline constexpr auto kComponentParty = "tarnix";
inline constexpr auto kApplicationParty = "orvane";

// The folder of the binary this code is linked into: the component library,
// or the program holding a static copy.
QString folderOfThisBinary();

// The marker lies in the folder.
bool isPortableFolder(const QString& folder);

struct FilePlaces {
    bool portable = true;
    QString configFolder;            // written; read first
    QStringList systemConfigFolders; // read when the user's file is missing
    QString stateFolder;             // records (the motion journal)

    // Every file in one folder (the portable mode, or a folder a host chose).
    static FilePlaces inFolder(const QString& folder);
    // The per-user folders of the party.
    static FilePlaces installed(const QString& party);
    // Portable in `programFolder` when the marker lies there, else installed.
    static FilePlaces forProgram(const QString& programFolder, const QString& party);

    // The user's file in the settings folder, as it is.
    QString configPath(const QString& fileName) const;
    // The file to read: the user's when it exists, else the first system
    // one that does, else the user's (missing) file.
    QString readPath(const QString& fileName) const;
    // The user's file, ready for a write: its folder made, and the system
    // file copied there when the user has none yet. Empty, with the path and
    // the system's reason in `problem`, when that failed.
    QString writePath(const QString& fileName, QString* problem = nullptr) const;
    // Why a file cannot be written in the folder (made first when missing),
    // with its path and the system's reason; empty when it can. Nothing is
    // left behind.
    static QString folderProblem(const QString& folder);
};

} // namespace tarnix
