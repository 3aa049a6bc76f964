/*
 * Decides once, from the program's folder, where every file lives. A portable folder puts the
 * application and component places in that same folder; otherwise each party gets its installed
 * places. The accessors derive individual paths from those two FilePlaces. writeProblems gathers
 * the reasons its folders cannot be written, and describe renders the full list that "--paths"
 * prints.
 */
#include "shell/programplaces.h"

#include "shell/settingsfile.h"


#include <QDir>

namespace orvane {
namespace {

const QString kTrustFileName = QStringLiteral("PositionTrust.ini");
const QString kLogFolderName = QStringLiteral("logs");
const QString kPortMapFileName = QStringLiteral("SerialPorts.ini");
const QString kParameterFilePattern = QStringLiteral("BrellParameter<n>.ini");

} // namespace

ProgramPlaces ProgramPlaces::of(const QString& programFolder)
{
    ProgramPlaces places;
    places.programFolder = programFolder;
    // Both places are built from the same folder, so in portable mode the application and
    // component config folders coincide.
    if (tarnix::isPortableFolder(programFolder)) {
        places.application = tarnix::FilePlaces::inFolder(programFolder);
        places.component = tarnix::FilePlaces::inFolder(programFolder);
    } else {
        places.application = tarnix::FilePlaces::installed(QString::fromLatin1(tarnix::kApplicationParty));
        places.component = tarnix::FilePlaces::installed(QString::fromLatin1(tarnix::kComponentParty));
    }
    return places;
}

QString ProgramPlaces::settingsFile(QStringList* problems) const
{
    QString problem;
    // writePath returns an empty string and fills `problem` when the file cannot be prepared for
    // writing.
    const QString file = application.writePath(QString::fromLatin1(kSettingsFileName), &problem);
    if (file.isEmpty()) {
        if (problems)
            problems->append(problem);
        // Falls back to the read location, so the caller still has a file to load; the problem is
        // reported only when a list was passed.
        return application.configPath(QString::fromLatin1(kSettingsFileName));
    }
    return file;
}

QString ProgramPlaces::trustFile() const { return application.configPath(kTrustFileName); }

QString ProgramPlaces::logFolder() const { return QDir(application.stateFolder).filePath(kLogFolderName); }

QString ProgramPlaces::simulatorProgram() const { return QDir(programFolder).filePath(QStringLiteral("brellsim")); }

QStringList ProgramPlaces::writeProblems() const
{
    QStringList problems;
    // The log folder lies under the state folder, so it is checked separately from the config
    // folder.
    for (const QString& folder : {application.configFolder, logFolder(), component.configFolder}) {
        const QString problem = tarnix::FilePlaces::folderProblem(folder);
        // Identical messages are kept once; e.g. in portable mode the application and component
        // config folders are the same path, so one failure gives one line.
        if (!problem.isEmpty() && !problems.contains(problem))
            problems << problem;
    }
    return problems;
}

QStringList ProgramPlaces::describe() const
{
    QStringList lines;
    lines << QStringLiteral("mode: ") + (application.portable ? QStringLiteral("portable (%1 in %2)")
                                                                      .arg(QString::fromLatin1(tarnix::kPortableMarkerName),
                                                                           programFolder)
                                                                : QStringLiteral("installed"));
    // Each entry lists the user's path first, then one line per system folder consulted when that
    // file is absent.
    const auto both = [&lines](const QString& what, const tarnix::FilePlaces& places, const QString& name) {
        lines << what + QStringLiteral(": ") + places.configPath(name);
        for (const QString& folder : places.systemConfigFolders)
            lines << what + QStringLiteral(" (read while the above is missing): ") + QDir(folder).filePath(name);
    };
    both(QStringLiteral("settings"), application, QString::fromLatin1(kSettingsFileName));
    lines << QStringLiteral("position trust: ") + trustFile();
    // "<day>" and "<temporary folder>" below are placeholders printed literally, not filled in.
    lines << QStringLiteral("motion journal: ") + logFolder() + QStringLiteral("/motion-<day>.jsonl");
    both(QStringLiteral("port map"), component, kPortMapFileName);
    both(QStringLiteral("parameters"), component, kParameterFilePattern);
    lines << QStringLiteral("simulator: ") + simulatorProgram();
    lines << QStringLiteral("dry-run rehearsals: ") + QDir::tempPath() + QStringLiteral("/<temporary folder>");
    return lines;
}

} // namespace orvane
