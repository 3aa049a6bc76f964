#pragma once
// The random driver's message presenter: never blocks. It counts what is
// shown, answers questions at random, and hands control to the driver while
// a message is up, as a modal box would let the host's timers run.

#include <tarnix/messagepresenter.h>

#include <functional>
#include <random>

namespace tarnix::randomdriver {

class DrivingPresenter final : public MessagePresenter {
public:
    explicit DrivingPresenter(std::mt19937_64& random) : m_random(random) {}

    MessageAnswer present(const Message& message, QWidget*) override
    {
        ++m_shown;
        m_lastText = message.text;
        if (whileShown)
            whileShown();
        switch (message.buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::YesNo:
            return std::bernoulli_distribution(0.5)(m_random) ? MessageAnswer::Yes : MessageAnswer::No;
        case MessageButtons::YesNoCancel:
            break;
        }
        constexpr MessageAnswer answers[] = {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel};
        return answers[std::uniform_int_distribution<int>(0, 2)(m_random)];
    }

    long long shown() const { return m_shown; }
    const QString& lastText() const { return m_lastText; }

    // Runs while each message is shown.
    std::function<void()> whileShown;

private:
    std::mt19937_64& m_random;
    long long m_shown = 0;
    QString m_lastText;
};

} // namespace tarnix::randomdriver
