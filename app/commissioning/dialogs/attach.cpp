#include "attach.h"

#include "commissioningwindow.h"

#include "shell/frmmain.h"

namespace orvane {

void attachCommissioning(FrmMain& window, bool demo)
{
    commissioning::CommissioningWindow::Setup setup;
    setup.demo = demo;
    new commissioning::CommissioningWindow(window, setup); // a child of the window
}

} // namespace orvane
