#pragma once
// The main window in English with its auto-run panel shown, not connected,
// whose file dialogs answer one path (a file in the test's folder).

#include "shellfixture.h"

#include "autoruncommands.h"
#include "steptableeditor.h"

namespace orvane::autorun {

class OnePathDialogs final : public FileDialogs {
public:
    QString path;
    QList<FileDialogRequest> requests;

    std::optional<QString> saveFileName(const FileDialogRequest& request) override { return answer(request); }
    std::optional<QString> openFileName(const FileDialogRequest& request) override { return answer(request); }

private:
    std::optional<QString> answer(const FileDialogRequest& request)
    {
        requests << request;
        return path;
    }
};

class HostileWindowTest : public orvane::testing::ShellTest {
public:
    AutoRunPanel& panel() const { return window->autoRun().panel(); }
    StepTableEditor& table() const { return commands->table(); }

protected:
    void SetUp() override;

    OnePathDialogs dialogs;
    AutoRunCommands* commands = nullptr; // a child of the window
};

} // namespace orvane::autorun
