#pragma once
// What a host of the component needs where nobody can see or answer it: the
// offscreen platform when the machine has no display, and a presenter that
// prints every message to standard error instead of waiting on a dialog.

#include <tarnix/messagepresenter.h>

#include <QGuiApplication>
#include <cstdio>

namespace tarnix::testing {

// Call before the application object is made. A platform chosen by the
// caller's environment is left alone.
inline void useOffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Prints "<kind> [<title>]: <text>" and, for a question, the answer it gives:
// always the one that changes nothing (No, or Cancel where it is offered).
class PrintingPresenter final : public MessagePresenter {
public:
    MessageAnswer present(const Message& message, QWidget*) override
    {
        ++m_shown;
        const QString title = message.title ? *message.title : QGuiApplication::applicationDisplayName();
        const char* kind = "message";
        const char* choices = "";
        MessageAnswer answer = MessageAnswer::Ok;
        switch (message.buttons) {
        case MessageButtons::Ok:
            break;
        case MessageButtons::YesNo:
            kind = "question";
            choices = " (Yes/No) -> No";
            answer = MessageAnswer::No;
            break;
        case MessageButtons::YesNoCancel:
            kind = "question";
            choices = " (Yes/No/Cancel) -> Cancel";
            answer = MessageAnswer::Cancel;
            break;
        }
        std::fprintf(stderr, "%s [%s]: %s%s\n", kind, title.toLocal8Bit().constData(),
            message.text.toLocal8Bit().constData(), choices);
        std::fflush(stderr);
        return answer;
    }

    // How many messages were shown.
    int shown() const { return m_shown; }

private:
    int m_shown = 0;
};

} // namespace tarnix::testing
