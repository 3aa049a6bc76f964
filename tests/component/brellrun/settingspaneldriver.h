#pragma once
// Works the component's pages as a user does: clicks the real buttons and
// tabs, picks entries from the lists' popups and types into the boxes.

#include <QString>
#include <QStringList>
#include <Qt>

#include <initializer_list>
#include <optional>
#include <utility>

class QComboBox;
class QTabWidget;
class QWidget;

namespace tarnix {
class BrellRun;
}

namespace tarnix::testing {

class PanelDriver {
public:
    explicit PanelDriver(BrellRun& component) : m_component(component) {}

    // Shows the widget as the active window, so that it can hold the focus.
    static void showActive(QWidget& window);

    QTabWidget* tabs1() const; // manual pages
    QTabWidget* tabs2() const; // settings pages
    // A widget of an axis's page by its name ("CboTravel" and 2: CboTravel_2).
    QComboBox* box(const QString& name, int axis) const;
    // A left click on the named button of an axis's page.
    void click(const QString& name, int axis);
    // A click on the tab of a settings page.
    void clickTab(int page);
    // Opens the list and clicks the entry.
    void pick(QComboBox* box, const QString& entry);
    // Picks in the named boxes of an axis's page, in order:
    // {{"CboObjectType", "Lab Jack"}, {"CboRunUnit", "mm"}}.
    void pickEach(int axis, std::initializer_list<std::pair<const char*, const char*>> picks);
    // Replaces the text of the box by typing, then presses a key if asked
    // (Return, or Tab to leave the box).
    void type(QComboBox* box, const QString& text, std::optional<Qt::Key> then = std::nullopt);
    // Turns the mouse wheel over the middle of the box by whole notches:
    // positive away from the user, negative towards.
    static void wheel(QComboBox* box, int notches);
    static QStringList entries(const QComboBox* box);

private:
    BrellRun& m_component;
};

} // namespace tarnix::testing
