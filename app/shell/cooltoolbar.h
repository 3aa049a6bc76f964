#pragma once
// A captioned floating panel inside the main window: a caption bar with the
// caption text and a close button, a raised frame, moved by dragging its
// caption bar within the window. Place and size are kept in twips; the place
// as single-precision numbers, as the window computes it.

#include <QFrame>

class QLabel;
class QToolButton;

namespace orvane {

class CoolToolBar : public QFrame {
    Q_OBJECT
public:
    // Frame style 5: outer and inner edge raised.
    static constexpr int kRaisedStyle = 5;
    // Height of the caption bar in twips; contents start below it.
    static constexpr int kCaptionBarTwips = 315;

    CoolToolBar(int widthTwips, int heightTwips, QWidget* parent);
    ~CoolToolBar() override;

    float Top() const { return m_top; }
    float Left() const { return m_left; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void setTop(float twipsValue);
    void setLeft(float twipsValue);

    QString Caption() const;
    void setCaption(const QString& caption);
    QFont CaptionFont() const;
    void setCaptionFont(const QFont& font);

    // 5 gives the raised frame; other values a plain flat frame.
    void SetStyle(int style);
    int Style() const { return m_style; }

    QToolButton* closeButton() const { return m_close; }
    QWidget* captionBar() const { return m_bar; }

signals:
    // The close button of the caption bar was clicked.
    void CloseClick();
    // The input focus moved into the panel from outside it.
    void GotFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void moveToStoredPlace();
    void focusMoved(QWidget* old, QWidget* now);

    QWidget* m_bar = nullptr;
    QLabel* m_caption = nullptr;
    QToolButton* m_close = nullptr;
    float m_top = 0;
    float m_left = 0;
    int m_width;
    int m_height;
    int m_style = 0;
    QPoint m_dragOffset;
    bool m_dragging = false;
    QMetaObject::Connection m_focusWatch;
};

} // namespace orvane
