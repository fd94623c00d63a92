#pragma once
// What the member dialog does without its window: the form filled from the
// row being edited, which date pickers and fields are enabled, the check of
// the address fields, and the take-over into the manager's list with the
// due dates of the member's honours.
//
// Dates are stored as "dd.MM.yyyy" and read back in exactly that form,
// whatever the user's locale. A stored text that is no such date is kept as
// it is, and written back unchanged, until the user sets that date.

#include "clubdata/clock.h"

#include <QDate>
#include <string>
#include <vector>

class CDatenManagerLogic;

// One date of the form: the picker's date, or the stored text it could not
// show, kept while the user leaves the date alone.
struct MemberDate {
    QDate date;
    std::string keptText; // not empty: the date as stored, unparsed

    // The text the list gets for this date.
    std::string Text() const;
    // The user set a date: the stored text goes.
    void Set(const QDate& value)
    {
        date = value;
        keptText.clear();
    }
};

struct MemberForm {
    std::string anrede, titel, nachname, vorname, plz, ort, strasse;
    std::string sektion, funktion, passnummer, telefon, handy, email, foto, bemerkung;
    MemberDate gebDat, ausschuss, eintritt, austritt, wiedereintritt;
    bool gebDatUnknown = false;   // "nicht bekannt" beside the birth date
    bool eintrittUnknown = false; // "nicht bekannt" beside the entry date
    bool ausschussJa = false;     // "ja": sits on the committee
    bool austrittUse = false;     // "verwenden" beside the leaving date
    bool wiedereintrittUse = false;

    // What the check boxes enable.
    bool GebDatEnabled() const { return !gebDatUnknown; }
    bool EintrittEnabled() const { return !eintrittUnknown; }
    bool AusschussEnabled() const { return ausschussJa; } // the date and the function
    bool AustrittEnabled() const { return austrittUse; }
    bool WiedereintrittEnabled() const { return wiedereintrittUse; }
};

class CNewMitgliedLogic {
public:
    enum class TakeOverResult {
        Refused,  // an address field is empty: the message was shown
        Appended, // new mode: the form starts afresh for the next member
        Replaced, // edit mode: the dialog closes
    };

    CNewMitgliedLogic(CDatenManagerLogic& owner, clubdata::Clock clock = clubdata::SystemClock());

    bool IsEditMode() const;
    // Every date today, every box unticked.
    MemberForm EmptyForm() const;
    // The form as the dialog opens: empty, or the edited row's cells.
    MemberForm InitialForm() const;
    // The club's sections for the section box.
    std::vector<std::string> Sections() const;
    // The row's cells (0 to 19, then one per honour column) for a form.
    std::vector<std::string> RowTexts(const MemberForm& form) const;
    TakeOverResult TakeOver(const MemberForm& form);

    // "dd.MM.yyyy", and nothing else, as a date.
    static QDate ParseStoredDate(const std::string& text);
    static std::string DateText(const QDate& date);

private:
    // A stored cell as a form date.
    MemberDate StoredDate(const std::string& text) const;

    CDatenManagerLogic& m_owner;
    clubdata::Clock m_clock;
};
