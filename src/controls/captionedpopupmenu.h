#pragma once
// A popup menu whose first item is a caption: a disabled item that shows a
// text in bold on a horizontal colour gradient, like a small title bar
// above the menu's commands.

#include <QColor>
#include <QFont>
#include <QMenu>
#include <string>

class QWidgetAction;

class CCaptionedPopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit CCaptionedPopupMenu(QWidget* parent = nullptr);
    ~CCaptionedPopupMenu() override;

    void SetGradientEndColor(const QColor& color);
    // Inserts the caption (Windows-1252) in front of every item, with the
    // command number 0 as its data; it cannot be chosen.
    void AddCaption(const std::string& text);

    QAction* CaptionAction() const;
    QColor GetStartColor() const { return m_startColor; }
    QColor GetEndColor() const { return m_endColor; }
    QColor GetTextColor() const { return m_textColor; }
    QFont GetCaptionFont() const { return m_captionFont; }
    QString GetCaptionText() const { return m_captionText; }

    // Space left for the check marks before the caption text.
    int CheckMarkWidth() const;
    // The caption item's size for a text in a font.
    QSize MeasureCaption() const;
    // Draws the caption into `rect`: a gradient from start to end colour
    // when gradients can be drawn and the colours differ, else a plain block
    // of the start colour.
    static void DrawCaption(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                            int textIndent, const QColor& start, const QColor& end, const QColor& textColor,
                            bool gradientAvailable);

private:
    QFont m_captionFont;
    QString m_captionText;
    QColor m_startColor;
    QColor m_endColor;
    QColor m_textColor;
    QWidgetAction* m_caption = nullptr;
};
