#pragma once
// How the auto-run part (app/autorun) plugs into the window.
//
// The window builds the auto-run panel's widgets (autorunpanel.h) and owns
// the run flags (FrmMain::flags()). The auto-run part wires the panel's
// buttons, lists and boxes itself and sets the flags while it works:
//   - blnAutoRunning while a run is in progress: the connect command and the
//     exit refuse, the auto-run command refuses to hide the panel, and Esc
//     clicks CmdStop (so Esc does what the run's Stop does);
//   - blnProjectSaved: the exit asks before dropping unsaved work.
// The back button CmdComeback calls FrmMain::autoRunCommand().
//
// When the build has a target orvane_autorun, Orvane links it and calls
//     void orvane::attachAutoRun(orvane::FrmMain& window);
// declared in "autorun/panel/attach.h", once the window is built and before the
// start-up runs; it may install an AutoRunHooks with setAutoRunHooks().

namespace orvane {

class AutoRunHooks {
public:
    virtual ~AutoRunHooks() = default;

    // The language routine refilled CboUnit(axis) with its signals blocked and
    // selected the unit chosen before (step at start-up); this is the unit
    // choice that selection raises.
    // The window has already rewritten LblAxis(axis) while connected.
    virtual void unitChosen(int axis) { (void)axis; }

    // The auto-run panel received the input focus.
    virtual void panelFocused() {}
};

} // namespace orvane
