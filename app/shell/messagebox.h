#pragma once
// The application's message boxes go through the component's presenter
// interface, so tests answer them by script. This one shows Qt message boxes.

#include <tarnix/messagepresenter.h>

namespace orvane {

class QtMessagePresenter final : public tarnix::MessagePresenter {
public:
    tarnix::MessageAnswer present(const tarnix::Message& message, QWidget* parent) override;
};

// An information message with an empty title and an OK button.
tarnix::Message informationMessage(const QString& text);
// A question with an information icon, an empty title, Yes and No.
tarnix::Message yesNoQuestion(const QString& text);

} // namespace orvane
