#pragma once
// A push button that stays flat until the mouse is over it, then shows a
// thin raised border; it draws an icon left of its caption and carries a
// tooltip. The parent hears its clicks as from any button.

#include <QImage>
#include <QPushButton>
#include <string>

class CHoverButton : public QPushButton {
    Q_OBJECT
public:
    // Special values for the second icon of SetIcon / SetIconHandles.
    enum : int { IconNone = 0, IconGrey = -2, IconDarker = -3 };

    explicit CHoverButton(QWidget* parent = nullptr);
    ~CHoverButton() override;

    // Icons by resource number: the first for the hovered and pressed
    // states, the second for the normal state (0 none: the first is shown
    // always; IconGrey or IconDarker: a copy of the first). 1 when the first
    // number names no icon (the button then has none), else 0.
    int SetIcon(int iconHover, int iconNormal = IconNone);
    int SetIconHandles(const QImage& iconHover, const QImage& iconNormal, int normalVariant = IconNone);
    int SetFlat(bool flat = true, bool repaint = true);
    bool IsFlat() const { return m_flat; }
    // Nothing for no text (nullptr); otherwise sets the tip's text (at most
    // 400 pixels wide) and switches it on or off.
    void SetTooltipText(const char* text, bool activate = true);
    void SetTooltipText(const std::string& text, bool activate = true);
    bool IsTooltipActive() const { return m_tooltipActive; }

    bool IsHovered() const { return m_hovered; }
    // The icon the button shows in its current state (null for none).
    QImage CurrentIcon() const;

    static QImage GreyCopy(const QImage& image);
    static QImage DarkerCopy(const QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void trackHover(bool over, Qt::MouseButtons buttons);
    void endHover();

    bool m_flat = true;
    bool m_hovered = false;
    bool m_tooltipActive = false;
    QImage m_icons[2]; // 0 hovered or pressed, 1 normal
    int m_marginX = 3;
    int m_marginY = 3;
};
