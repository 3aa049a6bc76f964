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

journal::MotionJournal* journalOf(FrmMain& window)
{
    auto* attached = window.findChild<journal::JournalWindow*>(QString(), Qt::FindDirectChildrenOnly);
    return attached ? &attached->journal() : nullptr;
}

} // namespace orvane
