#include "attach.h"

#include "autorunwindow.h"

namespace orvane {

void attachAutoRun(FrmMain& window)
{
    new autorun::AutoRunCommands(window); // a child of the window
}

} // namespace orvane
