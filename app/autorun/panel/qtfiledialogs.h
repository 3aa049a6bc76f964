#pragma once
// The project commands' file dialogs as Qt dialogs.

#include "filedialogs.h"

class QWidget;

namespace orvane::autorun {

class QtFileDialogs final : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent) : m_parent(parent) { }

    std::optional<QString> saveFileName(const FileDialogRequest& request) override;
    std::optional<QString> openFileName(const FileDialogRequest& request) override;

private:
    QWidget* m_parent;
};

} // namespace orvane::autorun
