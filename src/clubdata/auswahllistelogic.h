#pragma once
// The list print setup without its window: the possible and the displayed
// columns and the moves between them, the orientation, the lines per page
// and the print font kept in the enciphered "Sonstiges\ZT_Daten_Manager_Schrift.ini".

#include "platform/filewriter.h"
#include "platform/reportlist.h"
#include "settings/fontfields.h"

#include <string>
#include <vector>

class CDatenManagerLogic;

class CAuswahlListeZTLogic {
public:
    // `source`: the list whose header offers the columns (the main list or
    // the fee grid); `printColumns`: where OK puts the chosen captions. The
    // orientation always goes into the main dialog's portrait flag.
    CAuswahlListeZTLogic(CDatenManagerLogic& main, const plat::ReportList& source,
                         std::vector<std::string>& printColumns);

    struct Entry {
        std::string text;
        bool selected = false;
    };
    std::vector<Entry> m_possible;
    std::vector<Entry> m_displayed;
    bool m_portraitChecked = false;
    bool m_landscapeChecked = false;
    // The lines edit as typed.
    std::string m_linesText;

    // The print font as the dialog holds it, and the lines as read.
    settings::FontFields m_font = standardFont();
    int m_linesPerPage = 20;

    void OnInitDialog();
    // "-->", "==>", "<--", "<==".
    void MoveSelectedRight() { Move(m_possible, m_displayed, true); }
    void MoveAllRight() { Move(m_possible, m_displayed, false); }
    void MoveSelectedLeft() { Move(m_displayed, m_possible, true); }
    void MoveAllLeft() { Move(m_displayed, m_possible, false); }
    // A double click: the first selected entry of that list to the other one.
    void MoveFirstSelected(bool fromPossible);
    void OnPortrait();
    void OnLandscape();
    // The lines check: false after its message when the lines read as 0.
    bool CheckLines();
    // OK: true when the dialog closes with IDOK. Chosen columns that the
    // list's pages cannot hold are named first, and the dialog stays unless
    // the user prints without them.
    bool OnOk();
    // The font button: the font dialog, then the whole record written.
    void OnChooseFont();

    void LoadPrintFontSettings();
    // False after the error box when the file could neither be opened nor made.
    bool SavePrintFontSettings();
    // OK's store of the lines text; the whole record while the file does not exist.
    void SaveLinesPerPage();

    static constexpr const char* kSettingsFile = "Sonstiges\\ZT_Daten_Manager_Schrift.ini";

private:
    // "Arial", 10 pt, plain, black.
    static settings::FontFields standardFont();
    void ReportSaveFailure(const plat::WriteFailure& failure);
    bool ColumnsFitOrPrintWithout();
    static void Move(std::vector<Entry>& from, std::vector<Entry>& to, bool selectedOnly);

    CDatenManagerLogic& m_main;
    const plat::ReportList& m_source;
    std::vector<std::string>& m_printColumns;
};
