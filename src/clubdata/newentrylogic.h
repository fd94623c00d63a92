#pragma once
// What the club dialog does without its window: the form filled from the row
// being edited, the check of the required fields and the take-over into the
// manager's list (a new row at the end, or the edited row in its place).

#include <array>
#include <string>
#include <vector>

class CDatenManagerLogic;

// The seven team categories, in the order of their list columns 15 to 21.
enum ClubTeam { teamMixed, teamDamen, teamHerren, teamSenioren, teamJunioren, teamJugend, teamSchueler };
inline constexpr int kClubTeamCount = 7;
inline constexpr int kFirstTeamColumn = 15;

struct ClubForm {
    // Columns 0 to 14: name, Bezirk, number, Verband, Land, then the contact
    // person's salutation, title, surname, first name, postcode, town,
    // street, telephone, e-mail and web address.
    std::array<std::string, 15> fields;
    std::array<bool, kClubTeamCount> teams{};
    std::string logoPath;
};

class CNewEntryLogic {
public:
    enum class TakeOverResult {
        Refused,  // a required field is empty: the message was shown
        Appended, // new mode: the form is emptied for the next club
        Replaced, // edit mode: the dialog closes
    };

    explicit CNewEntryLogic(CDatenManagerLogic& owner);

    bool IsEditMode() const;
    // The form as the dialog opens: empty, or the edited row's cells.
    ClubForm InitialForm() const;
    TakeOverResult TakeOver(const ClubForm& form);

    // "x" for a ticked team box, "--" for an unticked one.
    static std::string TeamCell(bool ticked) { return ticked ? "x" : "--"; }

private:
    CDatenManagerLogic& m_owner;
};
