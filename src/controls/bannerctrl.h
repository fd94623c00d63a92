#pragma once
// A header banner across the top of a dialog: a title, up to five further
// lines in two columns, an optional icon, a background and a text colour.
// Create() makes the parent taller by the banner's height; MoveSiblingsDown()
// pushes the parent's other controls below it, so that a dialog designed
// without a header gets one.

#include <QColor>
#include <QIcon>
#include <QRect>
#include <QWidget>
#include <string>

class CBannerCtrl : public QWidget {
    Q_OBJECT
public:
    enum Alignment { AlignLeftText = 0, AlignCentreText = 1, AlignRightText = 2 };

    CBannerCtrl();
    ~CBannerCtrl() override;

    // Nothing without a parent. Otherwise the height is brought up to its
    // minimum, the parent grows by it and the banner spans the parent's top.
    void Create(QWidget* parent);
    bool IsCreated() const { return m_created; }
    // Every other child of the parent moves down by the banner's height. A
    // parent that arranges its children with a layout gets the height added
    // to the layout's top margin instead.
    void MoveSiblingsDown(QWidget* parent);

    // The largest of the request and the heights the icon and the fonts need.
    // An existing window keeps its height.
    void SetHeight(int height);
    int GetHeight() const { return m_height; }
    // Pixel heights of the fonts; each held at 10 or more.
    void SetFontSizes(int titleSize, int descriptionSize);
    int GetTitleSize() const { return m_titleSize; }
    int GetDescriptionSize() const { return m_descriptionSize; }
    void SetTextMargin(int margin); // at least 2
    int GetTextMargin() const { return m_textMargin; }
    void SetDescriptionIndent(int indent);
    void SetAlignment(int alignment); // 0 left, 1 centre, 2 right; others 0
    int GetAlignment() const { return m_alignment; }
    // An invalid colour means the system's window colour.
    void SetBackgroundColor(const QColor& color);
    void SetTextColor(const QColor& color);
    QColor GetTextColor() const { return m_textColor; }

    // Texts are Windows-1252.
    void SetTitle(const std::string& text);
    void SetDescription1(const std::string& text);
    void SetDescription2(const std::string& text);
    void SetDescription3(const std::string& text);
    void SetDescription4(const std::string& text);
    void SetDescription5(const std::string& text);
    void SetContent(const QIcon& icon, const std::string& title, const std::string& description1);
    std::string GetTitle() const { return m_title; }
    std::string GetDescription(int line) const; // 1 to 5

    // Where the texts go inside the client rectangle (the banner less its
    // one-pixel border): the title, the first column (lines 1, 2, 4) and the
    // second column (lines 3, 5).
    struct TextRects {
        QRect title;
        QRect column1;
        QRect column2;
    };
    TextRects ComputeTextRects(const QRect& client) const;
    QRect ClientRect() const;

    static constexpr int kIconSize = 32;
    static constexpr int kSecondColumnLeft = 595;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changed();

    int m_titleSize = 15;
    int m_descriptionSize = 13;
    int m_height = 60;
    int m_iconWidth = kIconSize;
    int m_iconHeight = kIconSize;
    int m_edge = 2;
    int m_frame = 1;
    int m_margin = 5;
    int m_textMargin = 10;
    int m_descriptionIndent = 10;
    int m_alignment = AlignLeftText;
    bool m_reserveIconSpace = true;
    QIcon m_icon;
    std::string m_title;
    std::string m_descriptions[5];
    QColor m_backgroundColor;
    QColor m_textColor = QColor(0, 0, 0);
    bool m_created = false;
};
