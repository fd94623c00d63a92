#pragma once
// Keeps the controls of a resizable dialog in place when its size changes:
// each control has anchor flags that say which of its edges follow which
// edge of the dialog. The dialog gives the rules, calls Setup once its
// controls exist and Relayout from its resize handling. Positions are kept
// as real numbers, so that growing and shrinking again returns every control
// to its exact place. Meant for dialogs that place their controls
// themselves, without a Qt layout.

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <optional>
#include <vector>

class QPainter;
class QWidget;

class CDlgResizer {
public:
    enum : unsigned {
        DockTop = 0x01,    // keeps its height, spans the width at the top
        DockBottom = 0x02, // keeps its height, spans the width at the bottom
        DockLeft = 0x04,   // keeps its width, spans the height at the left
        DockRight = 0x08,  // keeps its width, spans the height at the right
        DockFill = 0x0F,   // fills the client area
        AnchorTop = 0x10,
        AnchorBottom = 0x20,
        AnchorLeft = 0x40,
        AnchorRight = 0x80,
        AnchorAuto = 0x100, // the four above, chosen at set-up by position
        TopToEdge = 0x200,
        BottomToEdge = 0x400,
        LeftToEdge = 0x800,  // keeps its width
        RightToEdge = 0x1000,
        PaintOver = 0x2000, // the background erase paints under this control
    };
    enum : unsigned { SetupShrink = 1, SetupSizeGrip = 2 };
    static constexpr int kMaxEntries = 256;

    CDlgResizer();

    // Id 0 gives the rule for every child without one of its own. False when
    // 256 rules exist. Several rules for one control are applied in order.
    bool SetAnchor(int id, unsigned flags);
    // Records the dialog's and the ruled controls' rectangles.
    void Setup(QWidget* dialog, unsigned options);
    // Moves the controls for the dialog's new rectangle (its current one
    // when none is given).
    void Relayout(std::optional<QRect> newWindowRect = std::nullopt);
    // Fills the client area with the background colour, leaving out the
    // visible child controls (but not those ruled PaintOver).
    bool EraseBackground(QPainter* painter) const;
    // The index of a control among the recorded ones, -1 when not recorded.
    int FindChild(const QWidget* child) const;
    static bool ScreenToClientRect(const QWidget* window, QRect& rect);

    QColor GetBackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const QColor& color) { m_backgroundColor = color; }
    QWidget* SizeGrip() const { return m_grip; }
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }

    // Which dialog edges moved, and by how much the size changed.
    struct Change {
        bool horizontal = false; // the width changed
        bool vertical = false;   // the height changed
        double dw = 0;
        double dh = 0;
    };
    // A control's new rectangle under its flags, for the client rectangle
    // after the change.
    static QRectF Reposition(const QRectF& control, unsigned flags, const QRectF& client, const Change& change);
    // The anchors an automatic rule stands for.
    static unsigned ResolveAuto(const QRectF& control, const QSizeF& client);

private:
    struct Entry {
        int id = 0;
        unsigned flags = 0;
        QRectF rect;
        QPointer<QWidget> widget;
    };

    QPointer<QWidget> m_dialog;
    QRect m_windowRect;
    QRectF m_clientRect;
    std::vector<Entry> m_entries;
    bool m_hasDefault = false;
    unsigned m_defaultFlags = 0;
    QColor m_backgroundColor;
    QPointer<QWidget> m_grip;
};
