/*
 * Creates a JournalWindow as a child of the main window, then finds it again among the window's
 * direct children. The journal and its reconnection are therefore reached through the window
 * alone.
 */
#include "attach.h"

#include "journalwindow.h"

#include "shell/frmmain.h"

namespace orvane {

void attachJournal(FrmMain& window, const QString& folder, const QString& stateFolder)
{
    journal::JournalWindow::Setup setup{folder};
    setup.stateFolder = stateFolder;
    new journal::JournalWindow(window, setup); // a child of the window
}

namespace {

journal::JournalWindow* attachedTo(FrmMain& window)
{
    // Looks only at direct children, so a window that was never attached yields null and both
    // getters below return null.
    return window.findChild<journal::JournalWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

journal::MotionJournal* journalOf(FrmMain& window)
{
    auto* attached = attachedTo(window);
    return attached ? &attached->journal() : nullptr;
}

journal::Reconnection* reconnectionOf(FrmMain& window)
{
    auto* attached = attachedTo(window);
    return attached ? &attached->reconnection() : nullptr;
}

} // namespace orvane
