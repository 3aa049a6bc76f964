/*
 * Computes where a shown panel's top-left corner goes: the vertical centre below the strip plus
 * 30, and the horizontal centre minus 100.
 */
#include "shell/panelplacement.h"

namespace orvane {

PanelPlace placePanel(const PlacementInput& in)
{
    const double top = (in.windowOuterHeight - in.stripTop - in.stripHeight) / 2 - in.panelHeight / 2 + 30;
    const double left = in.windowOuterWidth / 2 - in.panelWidth / 2 - 100;
    return {static_cast<float>(top), static_cast<float>(left)};
}

} // namespace orvane
