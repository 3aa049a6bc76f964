#pragma once
// Every text the user sees exists in English and in Simplified Chinese; the
// language code picks one.

#include <QString>
#include <QStringView>

namespace tarnix {

// The language code: 1 selects English, any other value Simplified Chinese.
inline bool isEnglish(int language) { return language == 1; }

// One text in both languages. A few settings-page labels are created with a
// Chinese text that differs slightly from the one the language routine writes
// later (an ASCII colon); that text is chineseAtCreation.
struct Bilingual {
    QStringView english;
    QStringView chinese;
    QStringView chineseAtCreation = {};

    QString in(bool inEnglish) const { return (inEnglish ? english : chinese).toString(); }
    QString atCreation() const { return (chineseAtCreation.isNull() ? chinese : chineseAtCreation).toString(); }
};

} // namespace tarnix
