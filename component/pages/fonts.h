#pragma once
// The component's typefaces: "Arial" for English captions, "宋体" for
// Chinese ones. Where a typeface is not installed, the toolkit falls back
// to a metric-compatible or CJK typeface registered here.

#include <QString>

class QWidget;

namespace tarnix {

inline constexpr char16_t kEnglishFamily[] = u"Arial";
inline constexpr char16_t kChineseFamily[] = u"宋体";
// The point size of the manual and settings pages' controls.
inline constexpr int kPagePointSize = 9;

// "Arial" or "宋体".
QString captionFamily(bool english);

// Registers the fallbacks of both typefaces with the toolkit; safe to call
// any number of times.
void registerCaptionFamilies();

// Gives every button, text box, label, frame, tab set and combo box in the
// tree of root (root included) the caption typeface of the language; size,
// weight and every other font attribute stay as they are. A widget that
// shows the typeface already (a child takes it from its parent) is not
// touched, so applying the language in force costs almost nothing.
void applyCaptionFamily(QWidget* root, bool english);

} // namespace tarnix
