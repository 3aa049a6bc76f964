#pragma once
// What the commissioning tests share: QStrings printed as text in failures.

#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
