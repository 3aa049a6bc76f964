/*
 * Decides per message whether a remote request's Capture keeps it or the user sees it. A Capture
 * registers on construction and unregisters on destruction, at the delivery depth current when it
 * was made.
 */
#include "routedmessages.h"

#include "remoteapplication.h"

#include <algorithm>

namespace orvane::remote {

// With no presenter given, the member default presenter is used.
RoutedMessages::RoutedMessages(tarnix::MessagePresenter* shown) : m_shown(shown ? shown : &m_default) { }

tarnix::MessageAnswer RoutedMessages::present(const tarnix::Message& message, QWidget* parent)
{
    const int depth = RemoteApplication::deliveryDepth();
    // Searching from the back finds the most recently made Capture at this depth. Only that one
    // receives the text.
    for (auto it = m_captures.rbegin(); it != m_captures.rend(); ++it) {
        if ((*it)->m_depth != depth)
            continue;
        (*it)->m_texts << message.text;
        switch (message.buttons) {
        case tarnix::MessageButtons::YesNo:
            return tarnix::MessageAnswer::No;
        case tarnix::MessageButtons::YesNoCancel:
            return tarnix::MessageAnswer::Cancel;
        case tarnix::MessageButtons::Ok:
            break;
        }
        return tarnix::MessageAnswer::Ok;
    }
    return m_shown->present(message, parent);
}

RoutedMessages::Capture::Capture(RoutedMessages& messages)
    : m_messages(messages), m_depth(RemoteApplication::deliveryDepth())
{
    m_messages.m_captures.push_back(this);
}

RoutedMessages::Capture::~Capture()
{
    auto& captures = m_messages.m_captures;
    // Removal is by identity, so Captures destroyed out of order leave the others registered.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

} // namespace orvane::remote
