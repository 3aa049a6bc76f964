#pragma once
// The source a motion report names, as a host tags its calls: "manual" (the
// component's own pages), "project <name> cycle c step s repetition r" (a
// step of an auto-run project; "project <name> initial position" for the
// moves to the initial positions), "script <process>" (a remote client's
// moves: its process id and the note it took control with), and "host" for
// any other host of the component. One place writes and reads these tags.

#include <QString>
#include <optional>

namespace orvane::journal {

enum class SourceKind { Manual, Project, Script, Host };
inline constexpr int kSourceKinds = 4;

// Where in a project run a move belongs; cycle 0 is the moves to the
// initial positions, before the first cycle.
struct ProjectPlace {
    QString project;
    int cycle = 0;
    int step = 0;
    int repetition = 0;

    bool operator==(const ProjectPlace&) const = default;
};

QString projectSource(const ProjectPlace& place);
QString scriptSource(const QString& process);
// "script 21307 raster"; without a note, "script 21307".
QString scriptSource(qint64 pid, const QString& note);

SourceKind sourceKind(const QString& source);
// The place of a project's tag; nothing for any other source.
std::optional<ProjectPlace> projectPlace(const QString& source);

} // namespace orvane::journal
