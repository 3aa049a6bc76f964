#pragma once
// The application's message boxes go through the component's presenter
// interface, so tests answer them by script; the program shows them with the
// component's own Qt message boxes (tarnix::DefaultMessagePresenter).

#include <tarnix/messagepresenter.h>

namespace orvane {

// An information message with an empty title and an OK button.
tarnix::Message informationMessage(const QString& text);
// A question with an information icon, an empty title, Yes and No.
tarnix::Message yesNoQuestion(const QString& text);

} // namespace orvane
