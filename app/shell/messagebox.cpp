#include "shell/messagebox.h"

#include <QApplication>
#include <QMessageBox>

namespace orvane {

using tarnix::Message;
using tarnix::MessageAnswer;
using tarnix::MessageButtons;
using tarnix::MessageIcon;

MessageAnswer QtMessagePresenter::present(const Message& message, QWidget* parent)
{
    QMessageBox box(parent);
    box.setText(message.text);
    box.setWindowTitle(message.title.value_or(QApplication::applicationDisplayName()));
    box.setIcon(message.icon == MessageIcon::Information ? QMessageBox::Information
                : message.icon == MessageIcon::Warning   ? QMessageBox::Warning
                                                         : QMessageBox::NoIcon);
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (message.buttons == MessageButtons::YesNo)
        buttons = QMessageBox::Yes | QMessageBox::No;
    else if (message.buttons == MessageButtons::YesNoCancel)
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    box.setStandardButtons(buttons);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        return MessageAnswer::Ok;
    }
}

Message informationMessage(const QString& text) { return {text, QString(), MessageIcon::Information, MessageButtons::Ok}; }

Message yesNoQuestion(const QString& text) { return {text, QString(), MessageIcon::Information, MessageButtons::YesNo}; }

} // namespace orvane
