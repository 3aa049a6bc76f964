#include "pages/listboxes.h"

#include "numbers.h"

#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace tarnix {

namespace {

// Set while the text of a box is the user's typing rather than an entry.
constexpr char kTypedProperty[] = "tarnixTypedText";
// Set while Return or the focus leaving ends the typing in a box.
constexpr char kEditingEndProperty[] = "tarnixEditingEnds";

void markTyped(QComboBox* box, bool typed)
{
    box->setProperty(kTypedProperty, typed);
}

// A list changes only by a deliberate pick or typing: a mouse wheel passing
// over it must not select (and so act on) another entry. Over an editable
// list the wheel reaches the list from its line edit, and stops here too.
class WheelBlocker final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

// A list that takes typed text looks the text up among its entries when the
// user presses Return or leaves the box, and reports the entry found as
// activated, as a pick would be. A typed text stays typed all the same: only
// a pick from the list selects an entry. Watches the box and its line edit,
// which both handle these events.
class EditingKeepsTypedText final : public QObject {
public:
    explicit EditingKeepsTypedText(QComboBox* box) : QObject(box), m_box(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!endsEditing(event) || !m_box->property(kTypedProperty).toBool())
            return QObject::eventFilter(watched, event);
        // Handled here, with the mark set for exactly this event.
        const QPointer<QComboBox> box(m_box);
        box->setProperty(kEditingEndProperty, true);
        watched->event(event);
        if (box)
            box->setProperty(kEditingEndProperty, false);
        return true;
    }

private:
    static bool endsEditing(const QEvent* event)
    {
        if (event->type() == QEvent::FocusOut)
            return true;
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }

    QComboBox* m_box;
};

// Stands in while a box takes its line edit: a line edit that brings a
// completer keeps it, and the box then makes none of its own. One for the
// process, since no line edit keeps it.
QCompleter* standInCompleter()
{
    static QPointer<QCompleter> standIn;
    if (!standIn)
        standIn = new QCompleter(QCoreApplication::instance());
    return standIn;
}

// Lets the box take typed text, as setEditable(true) would, without what
// that builds in vain: the default completer, which a list that completes
// nothing would drop at once, and the drop-down list, which the box builds
// when it first opens.
void acceptTypedText(QComboBox* box)
{
    auto* edit = new QLineEdit(box);
    edit->setPalette(box->palette());
    edit->setCompleter(standInCompleter());
    box->setLineEdit(edit);
    edit->setCompleter(nullptr);
}

} // namespace

QComboBox* createListBox(QWidget* parent, ListKind kind, const QString& objectName)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setMaxVisibleItems(12);
    if (kind == ListKind::TypedTextAccepted) {
        acceptTypedText(box);
        box->setInsertPolicy(QComboBox::NoInsert);
        // The list offers entries; it does not complete what the user types.
        box->setCompleter(nullptr);
        QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box, [box] { markTyped(box, true); });
        QObject::connect(box, &QComboBox::activated, box, [box] {
            if (!box->property(kEditingEndProperty).toBool())
                markTyped(box, false);
        });
        auto* editingFilter = new EditingKeepsTypedText(box);
        box->installEventFilter(editingFilter);
        box->lineEdit()->installEventFilter(editingFilter);
    }
    box->installEventFilter(new WheelBlocker(box));
    markTyped(box, false);
    return box;
}

void fillList(QComboBox* box, const QStringList& entries)
{
    box->clear();
    box->addItems(entries);
    // A list that gets its first entries selects the first one by itself.
    setSelection(box, -1);
}

bool setSelection(QComboBox* box, int position)
{
    if (position < -1 || position >= box->count())
        return false;
    box->setCurrentIndex(position);
    if (position == -1 && box->isEditable())
        box->clearEditText();
    markTyped(box, false);
    return true;
}

void setBoxText(QComboBox* box, const QString& text)
{
    const int entry = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry >= 0) {
        setSelection(box, entry);
        return;
    }
    if (!box->isEditable())
        return; // a pick-only list shows nothing but its entries
    box->setCurrentIndex(-1);
    box->setEditText(text);
    markTyped(box, false);
}

int selectionOf(const QComboBox* box)
{
    const int index = box->currentIndex();
    if (index < 0 || box->property(kTypedProperty).toBool())
        return -1;
    return box->itemText(index) == box->currentText() ? index : -1;
}

double numberIn(const QComboBox* box)
{
    return leadingValue(box->currentText());
}

} // namespace tarnix
