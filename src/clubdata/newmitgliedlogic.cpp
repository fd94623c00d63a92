/*
 * Translates between a row of the manager's list and a MemberForm, in both directions. InitialForm
 * reads columns 0 to 19 of the edited row, and RowTexts writes the same columns in the same order
 * and adds one due date per honour column. TakeOver checks the form, puts the new cells into the
 * list and marks the data unsaved. The mode, the edited cells, the selected row and the list all
 * belong to the owner; this class holds only the clock that supplies today's date.
 */
#include "clubdata/newmitgliedlogic.h"

#include "clubdata/clubfields.h"
#include "clubdata/datenmanagerlogic.h"
#include "clubdata/salutations.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "platform/ui.h"

#include <cstdio>

using namespace clubdata;

namespace {

constexpr const char* kSection = "MITGLIED_ANLEGEN";

// Compares the characters directly, so the locale plays no part and a negative char, such as a
// byte of an umlaut, is simply no digit.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string MemberDate::Text() const
{
    return keptText.empty() ? CNewMitgliedLogic::DateText(date) : keptText;
}

// Accepts ten characters with dots at positions 2 and 5 and gives an invalid date for anything
// else. "05.11.1998" becomes year 1998, month 11, day 5; "5.11.1998" has only nine characters and
// fails.
QDate CNewMitgliedLogic::ParseStoredDate(const std::string& text)
{
    if (text.size() != 10 || text[2] != '.' || text[5] != '.')
        return {};
    // stoi below would accept a leading blank or sign and throw on letters, so every position is
    // checked first.
    for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
        if (!isDigit(text[i]))
            return {};
    auto number = [&text](std::size_t from, std::size_t count) { return std::stoi(text.substr(from, count)); };
    return QDate(number(6, 4), number(3, 2), number(0, 2)); // invalid for a day that does not exist
}

// Pads with zeros so that ParseStoredDate can read the text back: 5 March 1998 becomes
// "05.03.1998". An invalid date gives an empty text, which the row reads as no date.
std::string CNewMitgliedLogic::DateText(const QDate& date)
{
    if (!date.isValid())
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day(), date.month(), date.year());
    return text;
}

// An empty clock is replaced by SystemClock, because EmptyForm and StoredDate call it without a
// check.
CNewMitgliedLogic::CNewMitgliedLogic(CDatenManagerLogic& owner, Clock clock)
    : m_owner(owner)
    , m_clock(clock ? std::move(clock) : SystemClock())
{
}

bool CNewMitgliedLogic::IsEditMode() const
{
    return m_owner.m_editMember;
}

MemberForm CNewMitgliedLogic::EmptyForm() const
{
    MemberForm form;
    // Asked once, so all five dates agree even if midnight passes in between.
    const QDate today = m_clock();
    for (MemberDate* d : {&form.gebDat, &form.ausschuss, &form.eintritt, &form.austritt, &form.wiedereintritt})
        d->date = today;
    return form;
}

// Expects a text that is not empty, and InitialForm tests each cell beforehand. With an empty one
// keptText would stay empty as well, and today would pass for the stored date.
MemberDate CNewMitgliedLogic::StoredDate(const std::string& text) const
{
    MemberDate d;
    d.date = ParseStoredDate(text);
    if (!d.date.isValid()) {
        // Shown and kept as it stands; the picker starts at today.
        d.date = m_clock();
        d.keptText = text;
    }
    return d;
}

MemberForm CNewMitgliedLogic::InitialForm() const
{
    MemberForm form = EmptyForm();
    if (!IsEditMode())
        return form;
    const std::vector<std::string>& cells = m_owner.m_editRowTexts;
    // A row shorter than the form reads as empty cells instead of running past its end.
    auto cell = [&cells](int c) { return c < static_cast<int>(cells.size()) ? cells[c] : std::string(); };
    form.anrede = cell(0);
    form.titel = cell(1);
    form.nachname = cell(2);
    form.vorname = cell(3);
    form.plz = cell(4);
    form.ort = cell(5);
    form.strasse = cell(6);
    // An empty cell is what RowTexts writes for an unknown birth date, so it ticks the box again.
    // The entry date works the same way.
    if (cell(7).empty())
        form.gebDatUnknown = true;
    else
        form.gebDat = StoredDate(cell(7));
    form.sektion = cell(8);
    if (!cell(9).empty()) {
        form.ausschussJa = true;
        // "x" marks a committee member without a date: today's is offered.
        if (cell(9).find('x') == std::string::npos)
            form.ausschuss = StoredDate(cell(9));
        form.funktion = cell(10);
    }
    if (cell(11).empty())
        form.eintrittUnknown = true;
    else
        form.eintritt = StoredDate(cell(11));
    // For the leaving and re-entry dates an empty cell means the opposite of a ticked box: the
    // date is not used, and the picker stays at today.
    if (!cell(12).empty()) {
        form.austritt = StoredDate(cell(12));
        form.austrittUse = true;
    }
    if (!cell(13).empty()) {
        form.wiedereintritt = StoredDate(cell(13));
        form.wiedereintrittUse = true;
    }
    form.passnummer = cell(14);
    form.telefon = cell(15);
    form.handy = cell(16);
    form.email = cell(17);
    form.foto = cell(18);
    form.bemerkung = cell(19);
    return form;
}

// The keys count from zero: with Anzahl_Sektionen at 3 it reads Sektion_0 to Sektion_2. A count of
// zero or less gives an empty list.
std::vector<std::string> CNewMitgliedLogic::Sections() const
{
    std::vector<std::string> sections;
    for (int i = 0; i < ReadCellInteger(m_owner.Text(kSection, "Anzahl_Sektionen")); ++i)
        sections.push_back(m_owner.Text(kSection, "Sektion_" + std::to_string(i)));
    return sections;
}

std::vector<std::string> CNewMitgliedLogic::RowTexts(const MemberForm& f) const
{
    auto dateIf = [](bool used, const MemberDate& d) { return used ? d.Text() : std::string(); };
    const std::string gebDat = dateIf(!f.gebDatUnknown, f.gebDat);
    const std::string ausschuss = dateIf(f.ausschussJa, f.ausschuss);
    const std::string eintritt = dateIf(!f.eintrittUnknown, f.eintritt);
    const std::string austritt = dateIf(f.austrittUse, f.austritt);
    const std::string wiedereintritt = dateIf(f.wiedereintrittUse, f.wiedereintritt);
    // The position in this list is the column number, for example gebDat 7, ausschuss 9 and
    // eintritt 11. It must match the numbers InitialForm reads.
    std::vector<std::string> cells = {f.anrede,     f.titel,     f.nachname,   f.vorname,        f.plz,
                                      f.ort,        f.strasse,   gebDat,       f.sektion,        ausschuss,
                                      f.funktion,   eintritt,    austritt,     wiedereintritt,   f.passnummer,
                                      f.telefon,    f.handy,     f.email,      f.foto,           f.bemerkung};

    // The honours fall due counted from the dates of this form, whatever
    // the row held before.
    const bool stillMember = !f.austrittUse || f.wiedereintrittUse;
    // Each honour column gets exactly one cell, empty when it does not apply, so the cells stay in
    // line with the columns. Someone who left counts as a member again once a re-entry date is
    // used.
    for (const HonourColumn& honour : HonourColumns(m_owner.m_language)) {
        std::string base;
        bool applies = false;
        switch (honour.group) {
        case HonourGroup::Officials:
            applies = f.ausschussJa && stillMember;
            base = ausschuss;
            break;
        case HonourGroup::Honours:
            // A re-entry restarts the count: entry in 1980 and re-entry in 2000 count from 2000.
            // Without one, the entry date counts only if it is known and the member has not left.
            if (f.wiedereintrittUse) {
                applies = true;
                base = wiedereintritt;
            } else if (!f.austrittUse && !f.eintrittUnknown) {
                applies = true;
                base = eintritt;
            }
            break;
        case HonourGroup::Jubilees:
            applies = !f.gebDatUnknown && stillMember;
            base = gebDat;
            break;
        }
        cells.push_back(applies ? DueDate(base, honour.caption) : std::string());
    }
    return cells;
}

CNewMitgliedLogic::TakeOverResult CNewMitgliedLogic::TakeOver(const MemberForm& form)
{
    // The address is required; blanks count as typed.
    if (form.nachname.empty() || form.vorname.empty() || form.plz.empty() || form.ort.empty() ||
        form.strasse.empty()) {
        plat::messageBox(m_owner.Message(84) + "\n" + m_owner.Message(85) + "\n" + m_owner.Message(87),
                         m_owner.Text(lang::kCaptionSection, "Titel_Information"),
                         plat::MB_OK | plat::MB_ICONINFORMATION, m_owner.m_owner);
        return TakeOverResult::Refused;
    }
    // Comes after the check, so a refused form adds no salutation or title.
    AddNewSalutations(form.anrede, form.titel, m_owner);

    const std::vector<std::string> cells = RowTexts(form);
    plat::ReportList& list = m_owner.m_list;
    const bool edit = IsEditMode();
    // Editing row 4 inserts the new row at 4 and pushes the old one to 5, which is then deleted as
    // row + 1. A new member goes to the end. m_selectedRow must therefore still point to the row
    // the form was filled from.
    const int row = list.InsertItem(edit ? m_owner.m_selectedRow : list.GetItemCount(), cells[0]);
    // Starts at 1 because InsertItem has already set column 0.
    for (int c = 1; c < static_cast<int>(cells.size()); ++c)
        list.SetItemText(row, c, cells[c]);
    if (edit)
        list.DeleteItem(row + 1); // the old row, pushed down by the insert
    m_owner.MarkUnsaved();
    return edit ? TakeOverResult::Replaced : TakeOverResult::Appended;
}
