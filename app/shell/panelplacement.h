#pragma once
// Where a panel goes when it is shown: centred in the window below the top
// strip, a little right of the middle line. Values in twips, computed in
// floating point and kept as single-precision numbers.

namespace orvane {

struct PanelPlace {
    float top;
    float left;
};

struct PlacementInput {
    double windowOuterWidth;
    double windowOuterHeight;
    double stripTop;
    double stripHeight;
    double panelWidth;
    double panelHeight;
};

PanelPlace placePanel(const PlacementInput& in);

} // namespace orvane
