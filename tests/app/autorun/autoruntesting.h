#pragma once
// What the auto-run tests share: readable texts and messages in failures,
// and the message forms.

#include "autorunproject.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>

#ifndef AUTORUN_NO_QSTRING_PRINTER
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
#endif

namespace tarnix {
inline void PrintTo(const Message& m, std::ostream* out)
{
    *out << "{\"" << m.text.toStdString() << "\", title "
         << (m.title ? '"' + m.title->toStdString() + '"' : std::string("(application)")) << ", icon " << int(m.icon)
         << ", buttons " << int(m.buttons) << '}';
}
} // namespace tarnix

namespace orvane::autorun::testing {

inline constexpr int kEnglish = 1;
inline constexpr int kChinese = 0;

inline tarnix::Message withTitle(const QString& text, std::optional<QString> title, tarnix::MessageIcon icon)
{
    return tarnix::Message{text, std::move(title), icon, tarnix::MessageButtons::Ok};
}

} // namespace orvane::autorun::testing
