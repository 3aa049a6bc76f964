#pragma once
// The component's selection lists: pick-only lists, and lists that also
// accept typed text. A list remembers whether its text was typed, since a
// typed text counts as no selection even when it reads like an entry.

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

namespace tarnix {

enum class ListKind {
    PickOnly,
    TypedTextAccepted,
};

// A list of either kind that the mouse wheel leaves alone.
QComboBox* createListBox(QWidget* parent, ListKind kind, const QString& objectName);

// Replaces the entries; afterwards nothing is selected and the text is empty.
void fillList(QComboBox* box, const QStringList& entries);

// Selects the entry at a list position; -1 selects nothing and empties the
// text. Any other position fails (false) and leaves the box as it was.
bool setSelection(QComboBox* box, int position);

// Sets the text of the box; an entry with exactly this text becomes the
// selection, any other text stands as if typed.
void setBoxText(QComboBox* box, const QString& text);

// The list position selected in a box: -1 when nothing is selected or the
// user typed the text instead of picking an entry.
int selectionOf(const QComboBox* box);

// The leading decimal number of a box's text; 0 when there is none
// (so "None" and "无" count as 0).
double numberIn(const QComboBox* box);

} // namespace tarnix
