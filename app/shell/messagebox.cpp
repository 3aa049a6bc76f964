/*
 * Builds the two message kinds the application hands to the component's presenter, both with an
 * empty title.
 */
#include "shell/messagebox.h"

namespace orvane {

using tarnix::Message;
using tarnix::MessageButtons;
using tarnix::MessageIcon;

Message informationMessage(const QString& text) { return {text, QString(), MessageIcon::Information, MessageButtons::Ok}; }

Message yesNoQuestion(const QString& text) { return {text, QString(), MessageIcon::Information, MessageButtons::YesNo}; }

} // namespace orvane
