/*
 * Turns the row being edited into form values, and writes an accepted form to the owner's club
 * list, either at the end or in place of the selected row. The owner holds the state: m_editClub
 * chooses the mode, m_editRowTexts supplies the starting values and m_selectedRow the position.
 * Reading and writing use the same column layout, so a change to one has to be made in the other.
 */
#include "clubdata/newentrylogic.h"

#include "clubdata/clubfields.h"
#include "clubdata/datenmanagerlogic.h"
#include "clubdata/salutations.h"
#include "core/language.h"
#include "platform/ui.h"

CNewEntryLogic::CNewEntryLogic(CDatenManagerLogic& owner)
    : m_owner(owner)
{
}

bool CNewEntryLogic::IsEditMode() const
{
    return m_owner.m_editClub;
}

ClubForm CNewEntryLogic::InitialForm() const
{
    ClubForm form;
    if (!IsEditMode())
        return form;
    const std::vector<std::string>& cells = m_owner.m_editRowTexts;
    // A row with fewer cells than the form has columns yields empty texts for the rest.
    auto cell = [&cells](int c) { return c < static_cast<int>(cells.size()) ? cells[c] : std::string(); };
    for (int c = 0; c < static_cast<int>(form.fields.size()); ++c)
        form.fields[c] = cell(c);
    // Only "x" itself ticks a box; "X" or " x" come back as "--".
    for (int t = 0; t < kClubTeamCount; ++t)
        form.teams[t] = cell(kFirstTeamColumn + t) == "x";
    form.logoPath = cell(clubdata::kClubLogoColumn);
    return form;
}

CNewEntryLogic::TakeOverResult CNewEntryLogic::TakeOver(const ClubForm& form)
{
    // Name, Bezirk and Land are required; blanks count as typed.
    if (form.fields[0].empty() || form.fields[1].empty() || form.fields[4].empty()) {
        plat::messageBox(m_owner.Message(84) + "\n" + m_owner.Message(85) + "\n" + m_owner.Message(86),
                         m_owner.Text(lang::kCaptionSection, "Titel_Information"),
                         plat::MB_OK | plat::MB_ICONINFORMATION, m_owner.m_owner);
        return TakeOverResult::Refused;
    }
    // Runs after the required fields are checked, so a refused form adds no salutation or title.
    clubdata::AddNewSalutations(form.fields[5], form.fields[6], m_owner);

    plat::ReportList& list = m_owner.m_list;
    const bool edit = IsEditMode();
    // Editing row 3 inserts the new row at 3 and pushes the old one to 4, which is deleted at the
    // end as row + 1.
    const int at = edit ? m_owner.m_selectedRow : list.GetItemCount();
    const int row = list.InsertItem(at, form.fields[0]);
    for (int c = 1; c < static_cast<int>(form.fields.size()); ++c)
        list.SetItemText(row, c, form.fields[c]);
    for (int t = 0; t < kClubTeamCount; ++t)
        list.SetItemText(row, kFirstTeamColumn + t, TeamCell(form.teams[t]));
    list.SetItemText(row, clubdata::kClubLogoColumn, form.logoPath);
    if (edit)
        list.DeleteItem(row + 1); // the old row, pushed down by the insert
    m_owner.MarkUnsaved();
    return edit ? TakeOverResult::Replaced : TakeOverResult::Appended;
}
