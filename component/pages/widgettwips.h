#pragma once
// Twips on a widget's own screen: the design's twips (twips.h) at the
// logical resolution of the screen the widget is on.

#include "twips.h"

class QWidget;

namespace tarnix {

// Pixels for a length in twips at the logical resolution of the widget's
// screen (horizontal and vertical resolutions rarely differ; the horizontal
// one is used for lengths).
int twipsToPixels(int twips, const QWidget* widget);

// A rectangle given in twips, in pixels at the widget's resolution: lefts
// and widths at the horizontal one, tops and heights at the vertical one.
QRect twipsRect(int left, int top, int width, int height, const QWidget* widget);

// Places a widget at a rectangle given in twips, at its own screen's resolution.
void placeInTwips(QWidget* widget, const TwipsRect& place);

} // namespace tarnix
