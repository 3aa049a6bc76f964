#pragma once
// The well-known contents the crash test writes: generation after generation
// of the parameter file, Info.ini and an auto-run project, each saved the way
// the component or the application saves it, with the generation number in
// every value so that "old or new" can be decided after a kill.

#include <QByteArray>
#include <QString>

#include <array>

namespace crashsafe {

// In the order one generation writes them.
enum class SavedFile { Parameters, Settings, Project };
inline constexpr std::array kSavedFiles{SavedFile::Parameters, SavedFile::Settings, SavedFile::Project};

QString fileName(SavedFile file);
// The letter that names the file in the writer's announcements.
char fileTag(SavedFile file);

// Saves generation g of the file in the folder through the product's own
// writer: the parameter file by one of its savers (axis settings, a history
// entry or a reference zero, in turn), Info.ini by SaveSettings, the project
// by projectFileText and writeFileAtomically.
bool writeGeneration(SavedFile file, int generation, const QString& folder);

// Whether the file holds generation g's content, whole: every value as that
// generation left it, no other line, the last line ended.
bool holdsGeneration(SavedFile file, int generation, const QString& folder);

// Writes generation g's content afresh, after a torn file was found.
bool restoreGeneration(SavedFile file, int generation, const QString& folder);

// The file's bytes, for failure messages.
QByteArray fileBytes(SavedFile file, const QString& folder);

} // namespace crashsafe
