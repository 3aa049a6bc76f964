#pragma once
// A message presenter for tests: records every message exactly and answers
// from a script. A message that no answer was scripted for is still
// recorded (answered OK), so a test sees every unexpected dialog.

#include <tarnix/messagepresenter.h>

#include <QList>

namespace tarnix::testing {

class RecordingPresenter final : public MessagePresenter {
public:
    MessageAnswer present(const Message& message, QWidget*) override
    {
        shown.append(message);
        return answers.isEmpty() ? MessageAnswer::Ok : answers.takeFirst();
    }

    QList<Message> shown;
    QList<MessageAnswer> answers; // taken in order
};

} // namespace tarnix::testing
