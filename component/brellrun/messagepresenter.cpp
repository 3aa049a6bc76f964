/*
 * Shows a Message in a modal QMessageBox owned by the given parent widget, then turns the pressed
 * button back into a MessageAnswer. Its icon and buttons come from the message's enums, one case
 * each.
 */
#include <tarnix/messagepresenter.h>

#include <QApplication>
#include <QMessageBox>

namespace tarnix {

MessageAnswer DefaultMessagePresenter::present(const Message& message, QWidget* parent)
{
    QMessageBox box(parent);
    box.setText(message.text);
    // A message without its own title takes the application's display name.
    box.setWindowTitle(message.title ? *message.title : QApplication::applicationDisplayName());
    switch (message.icon) {
    case MessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    }
    switch (message.buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // exec blocks until the box closes and returns the standard button that ended it.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    // Every result other than Yes, No or Cancel, the Ok button included, is reported as Ok.
    default:
        return MessageAnswer::Ok;
    }
}

} // namespace tarnix
