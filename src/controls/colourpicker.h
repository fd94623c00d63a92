#pragma once
// A button that shows a colour as a swatch beside a drop-down arrow, with
// an optional caption over the swatch. It holds a background and a text
// colour; its selection mode makes one of them the current colour. A click
// opens a colour choice; the choice answers through OnSelEndOK,
// OnSelEndCancel and OnSelChange, and the parent hears every step through
// the signals below (each with the colour and the button's control number).

#include <QColor>
#include <QPushButton>
#include <functional>
#include <optional>

class CColourPicker : public QPushButton {
    Q_OBJECT
public:
    enum { SelectText = 1, SelectBackground = 2 };

    explicit CColourPicker(QWidget* parent = nullptr);
    ~CColourPicker() override;

    // The current colour; an invalid colour stands for the default (the
    // button face for the background, black for the text).
    QColor GetColour() const;
    void SetColour(const QColor& colour);
    void SetBkColour(const QColor& colour);
    void SetTextColour(const QColor& colour);
    QColor GetBkColour() const { return m_bkColour; }
    QColor GetTextColour() const { return m_textColour; }
    void SetSelectionMode(int mode); // 1 text, otherwise background
    int GetSelectionMode() const { return m_selectionMode; }
    // A colour choice is open: the button is drawn pressed.
    bool IsActive() const { return m_active; }

    // The colour choice's answers.
    void OnSelEndOK(const QColor& colour);
    void OnSelEndCancel(const QColor& restore);
    void OnSelChange(const QColor& colour);

    // The colour choice a click opens: the chosen colour, or nothing when
    // cancelled. By default the standard colour dialog; tests replace it.
    using ColourChooser = std::function<std::optional<QColor>(CColourPicker& picker, const QColor& initial)>;
    static void SetColourChooser(ColourChooser chooser);

    // The button's height and least width and its arrow, for the edge sizes
    // and the scroll-bar thumb sizes.
    struct Geometry {
        QSize size;
        QRect arrow;
    };
    static Geometry ComputeGeometry(QSize placed, int edgeX, int edgeY, int thumbWidth, int thumbHeight);

signals:
    void SelChange(const QColor& colour, int id);
    void DropDown(const QColor& colour, int id);
    void CloseUp(const QColor& colour, int id);
    void SelEndOK(const QColor& colour, int id);
    void SelEndCancel(const QColor& colour, int id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onClicked();
    void applySize();
    int controlId() const;
    int thumb() const;

    bool m_active = false;
    bool m_trackSelection = false;
    QColor m_bkColour;
    QColor m_textColour;
    int m_selectionMode = SelectBackground;
};
