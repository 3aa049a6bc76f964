#pragma once
// The window's message presenter. Messages go to the user as Qt message
// boxes, except those a remote request raises itself: while a Capture lives,
// messages raised at its delivery depth are kept for the request's answer
// instead of shown, and questions get their cautious answer (No, Cancel).
// Messages of events the user causes while the request waits (a nested
// delivery) still reach the user.

#include <tarnix/messagepresenter.h>

#include <QStringList>
#include <vector>

namespace orvane::remote {

class RoutedMessages final : public tarnix::MessagePresenter {
public:
    // `shown` presents the user's messages (not owned); null shows Qt's boxes.
    explicit RoutedMessages(tarnix::MessagePresenter* shown = nullptr);

    tarnix::MessageAnswer present(const tarnix::Message& message, QWidget* parent) override;

    class Capture {
    public:
        explicit Capture(RoutedMessages& messages);
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        QStringList texts() const { return m_texts; }
        QString first() const { return m_texts.value(0); }

    private:
        friend class RoutedMessages;
        RoutedMessages& m_messages;
        int m_depth;
        QStringList m_texts;
    };

private:
    tarnix::DefaultMessagePresenter m_default;
    tarnix::MessagePresenter* m_shown;
    std::vector<Capture*> m_captures;
};

} // namespace orvane::remote
