#pragma once
// Choosing a special schedule: three kinds of schedule, each with its mode
// list under "Spielplan" beside the program, one entry per schedule offered.
// The choice is stored in the view as the kind word + "_" + the schedule's
// name and as the name alone ("6-5-3-2": teams, heats, lanes, pauses).

#include "core/inifile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CGleitorViewData;
class QWidget;

namespace schedulemodes {

// One "ART" of a mode list. The values are held in 16 bits, so a negative or
// larger number in the file wraps.
struct ModeListEntry {
    std::uint16_t teams = 0;
    std::uint16_t heats = 0;
    std::uint16_t lanes = 0;
    std::uint16_t pauses = 0;
};

// The "ART" children of the root "SPIELPLAN" in file order, their values
// taken from attributes or child elements alike (missing ones count 0).
// Empty when the file is missing, does not load or has another root.
std::vector<ModeListEntry> ReadModeList(const std::string& path);

// The words of a list entry, in the order of its numbers.
struct EntryWords {
    std::string teams = "Mannschaften";
    std::string heats = "Durchg\xE4nge";
    std::string lanes = "Bahnen";
    std::string pauses = "Pause(n)";
};
// "6 Mannschaften - 5 Durchgänge - 3 Bahnen - 2 Pause(n) [6-5-3-2]": the part
// in brackets is the schedule's name.
std::string FormatEntry(const ModeListEntry& entry, const EntryWords& words);

} // namespace schedulemodes

class CBesSpielplanLogic {
public:
    // The kinds in the order of their radio buttons 1316, 1317, 1318.
    enum Kind { NoKind = -1, Gerade0Pausen = 0, Gerade2Pausen = 1, BesondererSpielplan = 2 };
    static const char* KindWord(Kind kind);
    // The kind's mode list below the program folder ("Spielplan/...").
    static const char* ModeListFile(Kind kind);

    explicit CBesSpielplanLogic(CGleitorViewData& view);
    virtual ~CBesSpielplanLogic() = default;

    void SetOwner(QWidget* owner) { m_owner = owner; }

    struct Texts {
        std::string caption = "besonderer Spielplan";
        std::array<std::string, 3> kinds = {"gerader Spiegel ohne Pause", "gerader Spiegel mit 2 Pausen",
                                            "besonderer Spielplan"};
        std::string ok = "OK";
        std::string cancel = "Abbrechen";
    };
    const Texts& GetTexts() const { return m_texts; }

    // Opening: no kind, an empty list, OK disabled; then the texts.
    void OnInitDialog();
    // The language file of the view's language; a missing one is reported
    // and the German texts and words stay. True when it was read.
    bool OpenLanguageFile();

    // A kind chosen (also the one already chosen: its list is read again).
    void OnChooseKind(Kind kind);
    void OnSelectEntry(int index);
    // Stores the choice in the view; the dialog then ends with OK.
    void OnButtonOk();

    Kind m_kind = NoKind;
    std::string m_strModeListPath;
    std::vector<std::string> m_entries;
    int m_selected = -1;
    // OK needs an entry to take: without one no schedule would be named.
    bool OkEnabled() const { return m_kind != NoKind && m_selected >= 0; }
    schedulemodes::EntryWords m_words;

private:
    CGleitorViewData& m_view;
    QWidget* m_owner = nullptr;
    CIniTextFile m_languageFile{4};
    Texts m_texts;
};
