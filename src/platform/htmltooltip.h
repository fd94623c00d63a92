#pragma once
// The tooltip of the club-data manager's lists: simple HTML tables shown as
// Qt rich text in a tooltip window whose background runs through three
// colours from top to bottom. The owner asks for the text each time a tip
// is due and hides the tip when the mouse moves on.

#include <QColor>
#include <QLabel>
#include <array>
#include <functional>
#include <string>

class QAbstractItemView;

namespace plat {

class HtmlTooltip : public QLabel {
    Q_OBJECT
public:
    // The tip belongs to `owner`'s window and goes with it.
    explicit HtmlTooltip(QWidget* owner);
    ~HtmlTooltip() override;

    // Top, middle and bottom of the background.
    void SetColours(const QColor& top, const QColor& middle, const QColor& bottom);
    // Shows `html` (Windows-1252) below and right of `globalPos`, inside the
    // screen; an empty text hides the tip.
    void ShowTip(const QPoint& globalPos, const std::string& html);
    void HideTip();
    // For an event filter on `view`'s viewport: a tooltip event shows the
    // text `tipFor` gives for the row under the mouse (after `hotRow` was
    // told the row); moving to another row, leaving or clicking hides it.
    // True when the event was used up.
    bool TrackItemView(const QAbstractItemView* view, QEvent* event, int shownRow,
                       const std::function<void(int row)>& hotRow, const std::function<std::string()>& tipText);
    // The texts with the Windows colour names the tables use ("buttonface",
    // "window") given as this palette's colours, which rich text knows.
    static QString MapSystemColours(const QString& html, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QColor, 3> m_colours;
};

} // namespace plat
