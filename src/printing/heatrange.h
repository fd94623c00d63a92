#pragma once
// The checks of the lane-card print dialog's heat boxes "von" and "bis": a
// heat typed as 0 or beyond the event's last heat is refused at once with
// "msgFehler11" and a valid heat is put back ("1" into "von", the last heat
// into "bis"). The team-count box is read and nothing is checked. The checks
// answer the user's edits only: the text put back raises no second check.

#include <optional>
#include <string>

class CGleitorViewData;
class QComboBox;
class QWidget;

class CHeatRangeCheck {
public:
    CHeatRangeCheck(const CGleitorViewData& view, QWidget* owner)
        : m_view(view)
        , m_owner(owner)
    {
    }

    // The last heat: the schedule's heats for a schedule read from XML,
    // otherwise the number of teams in the list.
    int HighestHeat() const;

    // The handlers of an edit of each box's text: nothing when the heat is
    // valid; otherwise the message is shown and the text to put back returned.
    std::optional<std::string> OnEditChangeVon(const std::string& text) const;
    std::optional<std::string> OnEditChangeBis(const std::string& text) const;
    static void OnEditChangeTeamCount(const std::string& text) { (void)text; }

    // Runs the checks on what the user types into the editable boxes; the
    // check must live as long as the boxes.
    void Connect(QComboBox* von, QComboBox* bis) const;

private:
    bool Refuse(const std::string& text) const;

    const CGleitorViewData& m_view;
    QWidget* m_owner;
};
