#include "pages/fonts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QWidget>

namespace tarnix {

QString captionFamily(bool english)
{
    return QString::fromUtf16(english ? kEnglishFamily : kChineseFamily);
}

void registerCaptionFamilies()
{
    static const bool registered = [] {
        QFont::insertSubstitutions(captionFamily(true),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                    QStringLiteral("Helvetica")});
        QFont::insertSubstitutions(captionFamily(false),
                                   {QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                                    QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC"),
                                    QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei"),
                                    QStringLiteral("WenQuanYi Micro Hei")});
        return true;
    }();
    (void)registered;
}

namespace {

// QLabel and QGroupBox are frames; QTabWidget is a plain widget.
bool carriesCaption(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget)
        || qobject_cast<const QFrame*>(widget) || qobject_cast<const QGroupBox*>(widget)
        || qobject_cast<const QTabWidget*>(widget) || qobject_cast<const QComboBox*>(widget);
}

void setFamily(QWidget* widget, const QString& family)
{
    // A widget that shows the typeface already, set on it or taken from its
    // parent, is left alone: a font change lays out its text again and, in a
    // list box, builds and lays out its whole drop-down list.
    if (widget->font().family() == family)
        return;
    QFont font = widget->font();
    font.setFamily(family);
    widget->setFont(font);
}

} // namespace

void applyCaptionFamily(QWidget* root, bool english)
{
    registerCaptionFamilies();
    const QString family = captionFamily(english);
    if (carriesCaption(root))
        setFamily(root, family);
    for (QWidget* child : root->findChildren<QWidget*>())
        if (carriesCaption(child))
            setFamily(child, family);
}

} // namespace tarnix
