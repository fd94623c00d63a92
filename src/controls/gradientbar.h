#pragma once
// A bar across the main window that paints itself: a horizontal colour
// gradient or a solid colour, and one line of text with a drop shadow. The
// main frame has two: the banner bar (rotating texts, later the event's
// banner) and the header bar below it (a header line).
//
// Every setter stores its value and then redraws the whole main window at
// once, so that a new text shows immediately; before the bar sits in a shown
// window it only stores.

#include <QColor>
#include <QRect>
#include <QWidget>
#include <string>

class QPainter;

class CGradientBar : public QWidget {
    Q_OBJECT
public:
    enum TextFormat { Left = 0, Centred = 1, Right = 2 };

    explicit CGradientBar(QWidget* parent = nullptr);

    // Texts are Windows-1252.
    void SetText(const std::string& text);
    // An empty name is ignored.
    void SetFontName(const std::string& face);
    void SetTextFormat(int format);
    void SetFontSize(int tenthsOfPoint);
    void SetTextColor(const QColor& color);
    void SetShadowColor(const QColor& color);
    void SetBackgroundColor(const QColor& color);
    void SetGradient(int on); // 1 paints the gradient, anything else the solid colour
    void SetGradientEndColor(const QColor& color);
    // The drawing rectangle; its height is the height of the text area.
    void SetBarRect(const QRect& rect);

    const std::string& GetText() const { return m_text; }
    const std::string& GetFontName() const { return m_fontFace; }
    int GetTextFormat() const { return m_textFormat; }
    int GetFontSize() const { return m_fontSize; }
    QColor GetTextColor() const { return m_textColor; }
    QColor GetShadowColor() const { return m_shadowColor; }
    QColor GetBackgroundColor() const { return m_backgroundColor; }
    int GetGradient() const { return m_gradient; }
    QColor GetGradientEndColor() const { return m_gradientEndColor; }
    QRect GetBarRect() const { return m_drawRect; }
    int GetBarHeight() const { return m_height; }

    // The colour of column x of a gradient `width` pixels wide.
    static QColor GradientColor(const QColor& start, const QColor& end, int x, int width);

    // Paints the bar as it shows on the screen.
    void Render(QPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Redraw();

    QColor m_backgroundColor{128, 128, 128};
    QColor m_gradientEndColor{0, 0, 0};
    int m_gradient = 0;
    std::string m_text;
    QColor m_textColor{255, 255, 255};
    QColor m_shadowColor{0, 0, 0};
    std::string m_fontFace = "Verdana";
    int m_fontSize = 140;
    int m_textFormat = Left;
    int m_textMargin = 5;
    QRect m_drawRect;
    int m_height = 0;
};
