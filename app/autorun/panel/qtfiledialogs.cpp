/*
 * Shows Qt's save and open dialogs for a FileDialogRequest, parented to the stored widget, and
 * turns a cancelled dialog into no value.
 */
#include "qtfiledialogs.h"

#include "panelrules.h"

#include <QFileDialog>

namespace orvane::autorun {
namespace {

// Qt's dialogs return an empty path on cancel. An empty path therefore becomes nullopt, and any
// other path is returned as chosen.
std::optional<QString> chosen(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

std::optional<QString> QtFileDialogs::saveFileName(const FileDialogRequest& request)
{
    QFileDialog::Options options;
    if (!request.confirmOverwrite)
        options |= QFileDialog::DontConfirmOverwrite;
    return chosen(QFileDialog::getSaveFileName(m_parent, request.title, request.proposedName,
                                               qtFileFilter(request.filter), nullptr, options));
}

std::optional<QString> QtFileDialogs::openFileName(const FileDialogRequest& request)
{
    return chosen(QFileDialog::getOpenFileName(m_parent, request.title, request.proposedName,
                                               qtFileFilter(request.filter)));
}

} // namespace orvane::autorun
