#pragma once
// The event file: a key file holding the section "Veranstaltungstyp" (the
// event type "Typ" and the header) and then one section per list row, whose
// keys are the row's cells in column order. Every section name, key and value
// is enciphered on its own with a fresh salt, so no two texts of a file are
// alike and readers go by position: the first named section is the header,
// the following ones are the rows, and keys count from the first.

#include "core/inifile.h"
#include "core/stringcipher.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CGleitorViewData;

namespace eventfile {

enum class EventKind {
    FinalsGroups3,
    FinalsGroups4,
    FinalsPairs,
    SpecialSchedule,
    Team,
    Target1,
    Target2,
};

// The kind Save writes: the first mode that is set, in the order finals
// (groups of 3, of 4, else pairs), special schedule, team, target 1 heat,
// target 2 heats. None when no mode is set.
std::optional<EventKind> saveKindOf(const CGleitorViewData& view);

// The plain "Typ" text of a kind (the special schedule's is the view's mode text).
std::string typeText(EventKind kind, const CGleitorViewData& view);

// A section's plain name, keys and values.
using Section = CIniTextFile::PlainSection;

struct WriteOptions {
    EventKind kind = EventKind::Team;
    int rowCount = 0;
    // Finals in pairs: 11 means two result columns ("Spaltenanzahl" "2").
    int pairsColumnCount = 0;
    // The eight promotion and relegation keys after the header keys (never in finals).
    bool promotionKeys = true;
    // The rows' "Status" key (the Data menu's 2-heat target save writes none).
    bool statusKey = true;
};

// The plain sections of the event as the view holds it.
std::vector<Section> buildEventSections(const CGleitorViewData& view, const WriteOptions& options);

// What the event holds that Save would write, as one text to compare: the
// header fields, and once the list has rows the event's type and its rows.
// An event without rows differs from another only by its header.
std::string eventState(const CGleitorViewData& view);


struct WriteOutcome {
    bool ok = false;
    plat::WriteFailure failure;
};

// Rewrites the file at `path` whole with the enciphered sections, through the
// atomic writer: on failure the file on disk is as it was (a file that did
// not exist before is not left behind). `backup` makes a numbered copy of an
// existing file first. Where the file is known as it stands (read or written
// by the program, unchanged since), a text whose plain text is the same at
// the same place keeps its enciphered form; the others are enciphered afresh.
WriteOutcome writeEventFile(const std::string& path, const CStringCipher& cipher,
                            const std::vector<Section>& sections, bool backup);
// The same with the sections buildEventSections gives for `view` and `options`.
WriteOutcome writeEventFile(const std::string& path, const CStringCipher& cipher, const CGleitorViewData& view,
                            const WriteOptions& options, bool backup);

// The deciphered values of every named section, by position. Entry i is the
// section numbered i + 1; a section without any key line has no usable name
// and is left out (nullopt), so the sections around it keep their places.
// Blank and comment lines after a section's last key are no values of it.
struct EventFileContent {
    std::vector<std::optional<std::vector<std::string>>> sections;

    // The header section's values, or null when the file has none.
    const std::vector<std::string>* header() const;
    // The row sections' values in file order, sections without keys skipped.
    std::vector<const std::vector<std::string>*> rows() const;
};
// A reader that needs only the beginning of a file says how much: the first
// `sections` named sections, and of each only its first `values` values.
struct ReadLimits {
    size_t sections = static_cast<size_t>(-1);
    size_t values = static_cast<size_t>(-1);
};
EventFileContent readEventContent(const CIniTextFile& file, const CStringCipher& cipher, ReadLimits limits = {});

// The deciphered first value of the first named section (the event type),
// or nothing when there is no such section or key.
std::optional<std::string> readEventType(const CIniTextFile& file, const CStringCipher& cipher);

// A file cut short shows itself, for the format holds no count of its rows:
// its last line has no line end, or its last section holds fewer keys (as
// read: without blank and comment lines after them) than `kind` writes
// there (a row, or the header while there is no row). `file` holds the file
// read; `lastLineEnded`: its bytes end with a line feed.
bool isCutShort(const CIniTextFile& file, bool lastLineEnded, EventKind kind, const CStringCipher& cipher);

// Where a file, as the key file reads it, does not hold an event's lines:
// a line that stands in no place of its own (a blank or comment line
// between the keys of a section, a key given twice, a section that has no
// name or one an earlier section has), a key that is no enciphered text, or
// a value that does not decipher (cut, altered, or written under another
// passphrase). What the reader passes over (blank and comment lines before
// the first section or after a section's last key, blanks and comments
// after a value, hex digits in either case) opens.
struct Damage {
    // NoSection: the section line of a row that is not the one of its place
    // in the list (a section missing before it, or damaged): every writer
    // numbers the rows from 1 in order.
    enum class What { NoKeyLine, NoValue, NoSection };
    What what = What::NoKeyLine;
    int line = 0; // in the file, from 1
    // Where the value stands, by the plain names the writers give
    // ("Mannschaft_3: Punkte"), or the section that belongs at the line
    // ("Mannschaft_2"); empty for a line that is no key line.
    std::string place;
};
// The first damage of the file `file` holds; its keys and values are
// deciphered (and kept with the file) on the way.
std::optional<Damage> findDamage(const CIniTextFile& file, EventKind kind, const CStringCipher& cipher);

// Sets the view's header fields from the header values at positions 2
// ("Veranstaltungsart") to `lastPosition` (11 "Startgeld" or 19 "Absteiger_Eingabe"),
// counted from 1 as the writers order them.
void applyHeader(CGleitorViewData& view, const std::vector<std::string>& header, int lastPosition);

} // namespace eventfile
