#pragma once
// The string rules of the competition data dialog, without a widget: how the
// header's event kind splits into kind and group and joins again, the dates
// and times the program writes and reads back, the entry fee with its
// currency, the lists offered when no history holds them, and which
// characters may not be typed into kind and group.

#include "entry/eventfolderrename.h"
#include "eventfile/changenote.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace contestdata {

// "Landesliga ( Gruppe B )" -> "Landesliga" and "Gruppe B"; a text without
// " ( " is all kind.
struct KindAndGroup {
    std::string kind;
    std::string group;
};
KindAndGroup SplitEventKind(std::string_view veranstaltungsart);
// The header's event kind: the kind alone, or "kind ( group )".
std::string JoinEventKind(std::string_view kind, std::string_view group);

struct Date {
    int day = 0;
    int month = 0;
    int year = 0;
};
struct Time {
    int hour = 0;
    int minute = 0;
    int second = 0;
};
// The day first, as the program writes it: "12.05.2006", also with blanks
// around the numbers ("12. 05. 2006"). Nothing when the text is no such date
// or names no day of the calendar.
std::optional<Date> ParseDate(std::string_view text);
// "h:m:s" with blanks around the numbers allowed ("9:05:0").
std::optional<Time> ParseTime(std::string_view text);
// "%d.%m.%Y" with two-digit day and month: "03.04.2024".
std::string FormatDate(const Date& date);
// Hour and second without a leading zero, the minute with one below 10:
// 9:05:00 is "9:05:0", 8:07:30 is "8:07:30", 14:30:00 is "14:30:0".
std::string FormatStartTime(const Time& time);

// The euro sign of the entry fee (Windows-1252).
inline constexpr char kEuro = '\x80';
// A fee without the euro sign gets it after two blanks, and ",00" before
// them when it has no comma: "15" -> "15,00  €", "15,50" -> "15,50  €".
std::string CompleteEntryFee(std::string_view fee);
// The fee list: "00,00  €" to "99,00  €".
std::vector<std::string> EntryFeeItems();

// The lists offered while the history file holds none of its own (the
// groups are history::FixedGroupNames()).
const std::vector<std::string>& FixedEventKinds();
const std::vector<std::string>& FixedLaneTypes();

// Kind and group become part of folder and file names: these characters are
// refused as they are typed.
bool HasForbiddenCharacter(std::string_view text);

} // namespace contestdata

class CGleitorViewData;

// What the competition data dialog does, without a widget: it fills its
// fields and lists from the view's header and the history files, checks the
// names typed into kind and group, and on OK moves the event's folders along,
// writes the header, saves the event and extends the histories.
class CWettkampfdatenLogic {
public:
    explicit CWettkampfdatenLogic(CGleitorViewData& view);

    // The fields.
    std::string m_eventKind;
    std::string m_groupName;
    contestdata::Date m_eventDate;
    contestdata::Time m_startTime;
    std::string m_place;
    std::string m_clubName;
    std::string m_laneType;
    std::string m_competitionLeader;
    std::string m_referee;
    std::string m_evaluation;
    std::string m_entryFee;

    // The lists of the combo boxes, sorted; m_itemsRevision counts changes.
    std::vector<std::string> m_kindItems;
    std::vector<std::string> m_groupItems;
    std::vector<std::string> m_laneTypeItems;
    std::vector<std::string> m_placeItems;
    std::vector<std::string> m_clubItems;
    std::vector<std::string> m_feeItems;
    int m_itemsRevision = 0;

    // The fields from the view's header (date and time that do not read as
    // the program writes them stay at `today` and `now`) and the lists from
    // "Sonstiges\Wettkampfdaten.ini" and "Sonstiges\Mannschaften.ini".
    void Fill(const contestdata::Date& today, const contestdata::Time& now);

    // Kind or group as just typed: false, after the message, when it holds a
    // character that no folder name may; the caller then empties the field.
    bool CheckTypedName(const std::string& text) const;

    enum class Result { Stay, Close };
    // OK: Stay (after a message) when kind, group or date make no folder
    // name, the event's folders cannot be moved to the new names, or the
    // event's own file cannot be written (the folders then move back and the
    // header stays as it was); nothing has changed then. Close, after a
    // message and without writing anything, when the view shows another event
    // than the one filled from. Otherwise the folders are moved, the header
    // written, the event saved and the histories extended: Close.
    Result OnOk();

    // The header strings OK writes from the fields.
    std::string NewVeranstaltungsart() const;
    std::string NewDatum() const;

private:
    void ShowNameRefusal() const;
    bool MoveEventFolders(std::vector<contestdata::RenameStep>& made, changenote::Change& change);
    void AddToHistories();

    CGleitorViewData& m_view;
    // The view's event count when the fields were filled.
    unsigned m_filledFor = 0;
};
