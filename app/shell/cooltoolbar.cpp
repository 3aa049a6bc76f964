/*
 * Builds the floating panel as a frame holding a caption bar in the palette's highlight colours,
 * with a label and a close button. The frame filters the bar's events and turns left-button drags
 * into moves kept inside the parent, storing the new place back in twips. setTop and setLeft go
 * the other way, converting the stored twips to pixels. A watch on the application's focus changes
 * raises GotFocus when the focus enters the panel from outside.
 */
#include "shell/cooltoolbar.h"

#include "twips.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace orvane {

CoolToolBar::CoolToolBar(int widthTwips, int heightTwips, QWidget* parent)
    : QFrame(parent), m_width(widthTwips), m_height(heightTwips)
{
    // The size is fixed from the twips given at construction; Width and Height report those twips,
    // not pixels.
    setFixedSize(tarnix::twipsToPixels(widthTwips), tarnix::twipsToPixels(heightTwips));
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("CaptionBar"));
    m_bar->setAutoFillBackground(true);
    QPalette barPalette = m_bar->palette();
    barPalette.setColor(QPalette::Window, barPalette.color(QPalette::Highlight));
    barPalette.setColor(QPalette::WindowText, barPalette.color(QPalette::HighlightedText));
    m_bar->setPalette(barPalette);
    m_bar->setCursor(Qt::SizeAllCursor);
    // The frame filters the bar's events, so a drag on the bar moves the whole panel rather than
    // the bar.
    m_bar->installEventFilter(this);

    m_caption = new QLabel(m_bar);
    m_caption->setObjectName(QStringLiteral("CaptionText"));
    m_close = new QToolButton(m_bar);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setAutoRaise(true);
    // The button keeps an arrow cursor against the bar's move cursor and never takes the focus.
    m_close->setCursor(Qt::ArrowCursor);
    m_close->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(m_bar);
    layout->setContentsMargins(4, 0, 1, 0);
    layout->setSpacing(2);
    layout->addWidget(m_caption, 1);
    layout->addWidget(m_close);
    connect(m_close, &QToolButton::clicked, this, &CoolToolBar::CloseClick);
    // The connection is kept so the destructor can end it.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, &CoolToolBar::focusMoved);
}

CoolToolBar::~CoolToolBar()
{
    // The children go after this part of the panel, and the focused one
    // reports the lost focus as it goes: the watch ends first.
    disconnect(m_focusWatch);
}

void CoolToolBar::setTop(float twipsValue)
{
    m_top = twipsValue;
    // Each setter moves the panel with both stored values, so setting only the top keeps the
    // stored left.
    moveToStoredPlace();
}

void CoolToolBar::setLeft(float twipsValue)
{
    m_left = twipsValue;
    moveToStoredPlace();
}

void CoolToolBar::moveToStoredPlace() { move(tarnix::twipsToPixels(m_left), tarnix::twipsToPixels(m_top)); }

QString CoolToolBar::Caption() const { return m_caption->text(); }
void CoolToolBar::setCaption(const QString& caption) { m_caption->setText(caption); }
QFont CoolToolBar::CaptionFont() const { return m_caption->font(); }
void CoolToolBar::setCaptionFont(const QFont& font) { m_caption->setFont(font); }

void CoolToolBar::SetStyle(int style)
{
    m_style = style;
    if (style == kRaisedStyle)
        setFrameStyle(QFrame::WinPanel | QFrame::Raised); // two raised edges
    else
        setFrameStyle(QFrame::Box | QFrame::Plain);
}

void CoolToolBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const int edge = 2;
    // The bar spans the width inside a 2-pixel edge and is as tall as kCaptionBarTwips in pixels
    // less that edge.
    m_bar->setGeometry(edge, edge, width() - 2 * edge, tarnix::twipsToPixels(kCaptionBarTwips) - edge);
}

bool CoolToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_bar)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // A press raises the panel above its siblings and focuses it before the drag starts. The
        // offset is the pointer's global position less the panel's place, and it is kept for the
        // moves that follow.
        raise();
        setFocus(Qt::MouseFocusReason);
        m_dragging = true;
        m_dragOffset = mouse->globalPosition().toPoint() - pos();
        // Handled events return true so the bar never sees them; presses of other buttons fall
        // through to QFrame.
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_dragging || parentWidget() == nullptr)
            break;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QRect area = parentWidget()->rect();
        QPoint place = mouse->globalPosition().toPoint() - m_dragOffset;
        // Keep the caption bar inside the window so the panel can always be moved back.
        place.setX(std::clamp(place.x(), area.left() - width() + 40, area.right() - 40));
        // Example: in a 1000 by 600 parent, a 300-wide panel keeps x between -260 and 959, so at
        // least 40 pixels of it stay visible. y stays between 0 and the bottom less the bar's
        // height; std::max keeps that range valid when the parent is shorter than the bar.
        place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() - m_bar->height())));
        move(place);
        // The place is stored back in twips, so a later setTop or setLeft keeps the dragged place.
        m_left = static_cast<float>(tarnix::pixelsToTwips(place.x()));
        m_top = static_cast<float>(tarnix::pixelsToTwips(place.y()));
        return true;
    }
    case QEvent::MouseButtonRelease:
        // A release of any button ends the drag.
        m_dragging = false;
        return true;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

void CoolToolBar::focusMoved(QWidget* old, QWidget* now)
{
    // Both ends are tested, so a move from one child of the panel to another is no gain. A null
    // old counts as outside.
    const auto inside = [this](QWidget* w) { return w != nullptr && (w == this || isAncestorOf(w)); };
    if (inside(now) && !inside(old))
        emit GotFocus();
}

} // namespace orvane
