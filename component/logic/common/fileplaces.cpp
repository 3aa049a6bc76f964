/*
 * Decides where the suite's files are read and written. forProgram picks portable or installed
 * mode once, from the marker. Installed mode builds the user's settings folder, the system
 * settings folders other than the user's, and the state folder. readPath falls back through the
 * system folders. writePath makes the user's folder and copies a system file into it before
 * returning the user's path. folderProblem tests whether a folder can be written by making a
 * temporary file.
 */
#include "fileplaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>
#include <dlfcn.h>

namespace tarnix {
namespace {

// "/a/b" becomes "/a/b/"; a folder that already ends in a slash is kept as it is.
QString withSeparator(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// Qt 6.4 has no state location of its own: $XDG_STATE_HOME, ~/.local/state
// when unset or not absolute, as the base directory rules say.
QString stateHome()
{
    const QString set = qEnvironmentVariable("XDG_STATE_HOME");
    // An empty or relative value fails this test and falls back to the home folder.
    if (QDir::isAbsolutePath(set))
        return set;
    return QDir::homePath() + QStringLiteral("/.local/state");
}

} // namespace

QString folderOfThisBinary()
{
    Dl_info info{};
    // dladdr on this function's own address gives the file of the module that contains it; if that
    // fails, the current directory is used.
    if (dladdr(reinterpret_cast<void*>(&folderOfThisBinary), &info) == 0 || info.dli_fname == nullptr)
        return QDir::currentPath();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

bool isPortableFolder(const QString& folder)
{
    return QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(kPortableMarkerName)));
}

// All files share one folder and there are no system folders to fall back on.
FilePlaces FilePlaces::inFolder(const QString& folder) { return {true, folder, {}, folder}; }

FilePlaces FilePlaces::installed(const QString& party)
{
    FilePlaces places;
    places.portable = false;
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    places.configFolder = QDir(own).filePath(party);
    // The generic locations list the user's folder first, then $XDG_CONFIG_DIRS.
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        if (folder != own)
            places.systemConfigFolders << QDir(folder).filePath(party);
    places.stateFolder = QDir(stateHome()).filePath(party);
    return places;
}

FilePlaces FilePlaces::forProgram(const QString& programFolder, const QString& party)
{
    return isPortableFolder(programFolder) ? inFolder(programFolder) : installed(party);
}

QString FilePlaces::configPath(const QString& fileName) const { return withSeparator(configFolder) + fileName; }

QString FilePlaces::readPath(const QString& fileName) const
{
    const QString own = configPath(fileName);
    if (QFileInfo::exists(own))
        return own;
    for (const QString& folder : systemConfigFolders) {
        const QString shared = QDir(folder).filePath(fileName);
        if (QFileInfo::exists(shared))
            return shared;
    }
    return own;
}

QString FilePlaces::writePath(const QString& fileName, QString* problem) const
{
    const QString own = configPath(fileName);
    // An existing user file is returned without making folders or copying.
    if (QFileInfo::exists(own))
        return own;
    std::error_code error;
    // create_directories reports no error when the folder already exists.
    std::filesystem::create_directories(QFile::encodeName(configFolder).toStdString(), error);
    if (error) {
        if (problem)
            *problem = configFolder + QStringLiteral(": ") + QString::fromLocal8Bit(error.message());
        return {};
    }
    // readPath differs from own only when a system folder holds the file.
    const QString shared = readPath(fileName);
    if (shared != own) {
        QFile source(shared);
        if (!source.copy(own)) {
            if (problem)
                *problem = own + QStringLiteral(": ") + source.errorString();
            return {};
        }
        // The copy is the user's own, whatever the system file allowed.
        QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return own;
}

QString FilePlaces::folderProblem(const QString& folder)
{
    // The folder, or the nearest one above it that exists: a file made there
    // tells whether the rest can be made.
    QFileInfo existing(folder);
    // Climbs up to the nearest existing folder, e.g. "/a/b/c" with only "/a" present goes to
    // "/a/b", then "/a"; it stops at the root or when a path is its own parent.
    while (!existing.exists() && !existing.isRoot() && existing.absoluteFilePath() != existing.absolutePath())
        existing.setFile(existing.absolutePath());
    // If the nearest existing entry is a file, the folder cannot be made below it.
    if (!existing.isDir())
        return folder + QStringLiteral(": ") + QString::fromLocal8Bit(std::make_error_code(std::errc::not_a_directory).message());
    // The XXXXXX part becomes a unique name, and the probe is removed when it goes out of scope.
    QTemporaryFile probe(QDir(existing.absoluteFilePath()).filePath(QStringLiteral(".write-probe-XXXXXX")));
    if (!probe.open())
        return folder + QStringLiteral(": ") + probe.errorString();
    return {};
}

} // namespace tarnix
