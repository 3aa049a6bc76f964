#pragma once
// Every message box of the component goes through a presenter. The default
// one shows a Qt message box; hosts and tests install their own to answer
// questions by script or to show messages their own way.

#include <tarnix/export.h>

#include <QString>
#include <optional>

class QWidget;

namespace tarnix {

enum class MessageIcon { None, Information, Warning };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

struct Message {
    QString text;
    // A given title, an empty one, or none: no title of its own, the
    // application's title is shown.
    std::optional<QString> title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;

    bool operator==(const Message&) const = default;
};

class TARNIX_EXPORT MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // Shows the message and returns the button pressed.
    virtual MessageAnswer present(const Message& message, QWidget* parent) = 0;
};

// Shows a modal Qt message box.
class TARNIX_EXPORT DefaultMessagePresenter final : public MessagePresenter {
public:
    MessageAnswer present(const Message& message, QWidget* parent) override;
};

} // namespace tarnix
