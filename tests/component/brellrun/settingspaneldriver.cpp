/*
 * Drives the component's widgets in tests with the same input events a user would make. Widgets
 * are found under the component by object name, either a fixed name or a base name joined to an
 * axis number by an underscore, and are then clicked, picked from their opened popups, typed into
 * or turned with the wheel. The gtest assertions inside these helpers leave only the helper when
 * they fail, so the calling test goes on. Pick and type move the focus, so showActive is meant to
 * come first.
 */
#include "settingspaneldriver.h"

#include <tarnix/brellrun.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cstdlib>

namespace tarnix::testing {

void PanelDriver::showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    // Without an active window the focus that pick and type set would not take, so a window that
    // never activates fails here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// findChild searches all descendants by object name and gives nullptr when none matches.
QTabWidget* PanelDriver::tabs1() const { return m_component.findChild<QTabWidget*>(QStringLiteral("SSTab1")); }

QTabWidget* PanelDriver::tabs2() const { return m_component.findChild<QTabWidget*>(QStringLiteral("SSTab2")); }

QComboBox* PanelDriver::box(const QString& name, int axis) const
{
    auto* found = m_component.findChild<QComboBox*>(name + u'_' + QString::number(axis));
    // A missing box is a non-fatal failure and comes back as nullptr, which pick and type then
    // refuse with their own assertion.
    EXPECT_NE(found, nullptr) << name.toStdString() << ' ' << axis;
    return found;
}

void PanelDriver::click(const QString& name, int axis)
{
    auto* button = m_component.findChild<QPushButton*>(name + u'_' + QString::number(axis));
    ASSERT_NE(button, nullptr) << name.toStdString() << ' ' << axis;
    // The click is synthesised straight at the button and would land even on a hidden one, so the
    // visibility check keeps tests to what a user can reach.
    ASSERT_TRUE(button->isVisible()) << name.toStdString() << ' ' << axis;
    QTest::mouseClick(button, Qt::LeftButton);
}

void PanelDriver::clickTab(int page)
{
    QTabBar* bar = tabs2()->tabBar();
    // The press goes to the middle of the page's tab in tab bar coordinates; the check after it
    // fails if the click did not change the page.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    ASSERT_EQ(tabs2()->currentIndex(), page);
}

void PanelDriver::pick(QComboBox* box, const QString& entry)
{
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible() && box->isEnabled()) << box->objectName().toStdString();
    // Only an exact, case-sensitive match counts, so "mm" does not pick "MM".
    const int index = box->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(index, 0) << entry.toStdString() << " in " << box->objectName().toStdString();
    // The click that opens the list gives the box the focus, as it does for a user.
    box->setFocus(Qt::MouseFocusReason);
    box->showPopup();
    QAbstractItemView* view = box->view();
    // The popup is its own window, and it must be exposed before the item geometry and the click
    // positions mean anything.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QModelIndex item = view->model()->index(index, box->modelColumn());
    // An entry far down the list lies outside the viewport until scrolled to, and its rectangle
    // would then miss the visible area.
    view->scrollTo(item);
    const QPoint at = view->visualRect(item).center();
    // The pointer moves onto the entry before the press, as a user's would, so the list's hover
    // tracking sees it.
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    // A click on an entry closes the list, so an open list here means the click missed.
    ASSERT_FALSE(view->isVisible()) << "the list stayed open";
    ASSERT_EQ(box->currentIndex(), index);
}

void PanelDriver::pickEach(int axis, std::initializer_list<std::pair<const char*, const char*>> picks)
{
    // Each pick returns on its own failure, so the loop still tries the pairs that follow.
    for (const auto& [name, entry] : picks)
        pick(box(QString::fromLatin1(name), axis), QString::fromUtf8(entry));
}

void PanelDriver::type(QComboBox* box, const QString& text, std::optional<Qt::Key> then)
{
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isEditable()) << box->objectName().toStdString();
    box->setFocus(Qt::MouseFocusReason);
    // Selecting all first makes the typed characters replace the old text; empty text instead
    // removes the selection with Delete.
    box->lineEdit()->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar c : text) {
        // Key codes exist for ASCII only; other characters come as text.
        if (c.unicode() < 0x80)
            QTest::keyClick(box, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // The optional key comes after the whole text, so Return or Tab acts on the new text.
    if (then)
        QTest::keyClick(box, *then);
}

void PanelDriver::wheel(QComboBox* box, int notches)
{
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible()) << box->objectName().toStdString();
    // A wheel event of the window system goes to the widget under the pointer
    // (an editable list's line edit) and on to its parents until one takes
    // it. Qt passes on only events of the window system, so the driver passes
    // its own on the same way.
    const QPoint middle = box->rect().center();
    // For an editable box the child in the middle is its line edit; otherwise the box itself gets
    // the event.
    QWidget* const under = box->childAt(middle) ? box->childAt(middle) : box;
    // One notch is DefaultDeltasPerStep (120) of angle delta; notches −2 sends two events of −120.
    const QPoint notch(0, notches > 0 ? QWheelEvent::DefaultDeltasPerStep : -QWheelEvent::DefaultDeltasPerStep);
    for (int i = 0; i < std::abs(notches); ++i) {
        // Climbs from the widget to its parents, stopping after the top-level window, and maps the
        // same screen point into each receiver's coordinates.
        for (QWidget* receiver = under; receiver != nullptr;
             receiver = receiver->isWindow() ? nullptr : receiver->parentWidget()) {
            const QPoint at = receiver->mapFromGlobal(box->mapToGlobal(middle));
            QWheelEvent event(at, receiver->mapToGlobal(at), QPoint(), notch, Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            // The first receiver that accepts ends the climb for this notch; an ignored event goes
            // on to the parent.
            if (QApplication::sendEvent(receiver, &event) && event.isAccepted())
                break;
        }
    }
}

QStringList PanelDriver::entries(const QComboBox* box)
{
    // The texts in the order of the box's items; the box must not be null.
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

} // namespace tarnix::testing
