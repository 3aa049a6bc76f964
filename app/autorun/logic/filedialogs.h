#pragma once
// File dialogs of the project commands behind a small interface, so that
// tests answer them; the application shows Qt's dialogs.

#include "autorunproject.h"

#include <QString>
#include <optional>

namespace orvane::autorun {

struct FileDialogRequest {
    QString title;        // "Save case" / "保存方案", "Open Case" / "打开方案"
    QString filter;       // kProjectFileFilter: "Auto Run Project(*.arp)|*.arp"
    QString proposedName; // Save: the project name; Open: the name last used
    bool confirmOverwrite = false; // Save asks before replacing a file
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen path, or nothing when the dialog was cancelled. No default
    // extension is added to a typed name.
    virtual std::optional<QString> saveFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> openFileName(const FileDialogRequest& request) = 0;
};

inline FileDialogRequest saveDialogRequest(int language, const QString& projectName)
{
    return {pick(language, "Save case", "保存方案"), QStringLiteral("Auto Run Project(*.arp)|*.arp"), projectName, true};
}

inline FileDialogRequest openDialogRequest(int language, const QString& lastName)
{
    return {pick(language, "Open Case", "打开方案"), QStringLiteral("Auto Run Project(*.arp)|*.arp"), lastName, false};
}

// Messages of the project commands (information icon, empty title).
inline tarnix::Message openFailedMessage(int language)
{
    return information(pick(language, "Failed to open file.", "打开自动运行方案时出错！"));
}
inline tarnix::Message saveFailedMessage(int language, const QString& path, const QString& reason)
{
    return information(isEnglish(language) ? QStringLiteral("The project could not be saved to %1: %2.").arg(path, reason)
                                           : QStringLiteral("无法将方案保存到%1：%2！").arg(path, reason));
}
inline tarnix::Message busyWithRunMessage(int language)
{
    return information(pick(language, "Please stop the project before saving or opening a project.",
                            "请先停止自动运行再保存或打开方案！"));
}

} // namespace orvane::autorun
