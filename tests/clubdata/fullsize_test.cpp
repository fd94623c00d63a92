// An association at full size: what is read once is not deciphered again,
// a value saved unchanged keeps its stored text, and the window paints
// while a list is read.
#include "clubdata_fixture.h"

#include "clubdata/beitraegelogic.h"
#include "clubdata/clubfields.h"
#include "clubdata/newmitgliedlogic.h"
#include "core/dataxmlfile.h"
#include "core/stringcipher.h"
#include "core/xmlplains.h"
#include "support/enciphered.h"

#include <gmock/gmock.h>

#include <map>
#include <regex>
#include <set>

using namespace clubtest;

namespace {

const char* kMembers = "RURuvovUzudava_Mitglieder.xml";
const char* kFees = "RURuvovUzudava_Beitraege.xml";
const char* kClubs = "RURuvovUzudava_Vereine.xml";

std::string date(int day, int month, int year)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.2d.%.2d.%d", day, month, year);
    return text;
}

class FullSize : public ClubDataTest {
protected:
    void TearDown() override
    {
        cipherengine::SetEngineForTesting(nullptr);
        xmlplains::SetEnabledForTesting(true);
        ClubDataTest::TearDown();
    }

    // `count` members as the manager stores them (their honours' due dates
    // filled), fees for three years, and a few clubs.
    void writeAssociation(int count)
    {
        CIniTextFile language(4);
        language.LoadPathReadOnly(path("Sprachen/deutsch.dll"), false);
        const auto honours = clubdata::HonourColumns(language);
        const char* surnames[] = {"Gruber", "Huber", "Bauer", "M\xFCller", "Pichler", "Stra\xDF" "er", "Hofer"};
        const char* firstNames[] = {"Johann", "Maria", "Franz", "Anna", "J\xFCrgen", "Theresia"};
        std::vector<Record> members, fees;
        for (int m = 0; m < count; ++m) {
            const clubdata::MemberDates dates{m % 10 == 0 ? date(1, 3, 1990 + m % 20) : "",
                                              date(m % 28 + 1, m % 12 + 1, 1975 + m % 40),
                                              m % 20 == 7 ? date(31, 12, 2018) : "", m % 40 == 7 ? date(1, 1, 2022) : "",
                                              date(m % 28 + 1, (m + 5) % 12 + 1, 1945 + m % 60)};
            Record r = member(surnames[m % 7], std::string(firstNames[m % 6]) + (m >= 42 ? " " + std::to_string(m) : ""),
                              dates.gebDat,
                              {{"Titel", m % 9 == 0 ? "Dr." : ""},
                               {"Plz", std::to_string(5000 + m)},
                               {"Ort", "Zell am See"},
                               {"Strasse", "Hauptstra\xDF" "e " + std::to_string(m % 90 + 1)},
                               {"Ausschussmitglied", dates.ausschussmitglied},
                               {"Ausschussfunktion", m % 10 == 0 ? "Kassier" : ""},
                               {"Eintritt", dates.eintritt},
                               {"Austritt", dates.austritt},
                               {"Wiedereintritt", dates.wiedereintritt},
                               {"Sektion", "Stocksport"},
                               {"Passnummer", "AT-" + std::to_string(100 + m)},
                               {"Telefon", "+43 6542 " + std::to_string(20000 + m)},
                               {"Handy", ""},
                               {"eMail", m % 4 ? "mitglied" + std::to_string(m) + "@example.at" : ""},
                               {"Foto", ""},
                               {"Bemerkung", m % 9 == 0 ? "Zahlt bar.\nSchl\xFCssel f\xFCr die Halle." : ""}});
            for (const auto& honour : honours) {
                std::string base;
                r.emplace_back(honour.caption, clubdata::HonourApplies(honour.group, dates, base)
                                                   ? clubdata::DueDate(base, honour.caption)
                                                   : (m % 20 == 7 ? date(1, 1, 2001) : ""));
            }
            members.push_back(r);
            Record f = {{"Nachname", r[1].second}, {"Vorname", r[2].second}, {"Geb.Datum", dates.gebDat}};
            for (int year = 2020; year <= 2030; ++year)
                f.emplace_back("Year" + std::to_string(year),
                               year >= 2023 && year <= 2025 ? "\x80  " + std::to_string(20 + m % 3 * 5) + ".-" : "");
            fees.push_back(f);
        }
        writeRecords(kMembers, members);
        writeRecords(kFees, fees);
        std::vector<Record> clubs;
        for (int c = 0; c < 12; ++c)
            clubs.push_back({{"Vereinsname", "ESV Zell " + std::to_string(c)}, {"Bezirk", "Pinzgau"}, {"Herren", "x"}});
        writeRecords(kClubs, clubs);
    }

    // The fee dialog as the tree opens it (up to its modal run).
    void installFeeDialog(CDatenManagerLogic& dlg)
    {
        dlg.m_hooks.runFeeDialog = [this, &dlg] {
            fees = std::make_unique<CMitgliedsBeitraegeLogic>(dlg);
            fees->OnInitDialog();
        };
    }

    // The member dialog over row `row`, a new telephone number typed.
    static void editTelephone(CDatenManagerLogic& dlg, int row, const std::string& number)
    {
        dlg.m_list.SetSelected(row, true);
        dlg.m_list.SetSelectionMark(row);
        dlg.m_hooks.runMemberDialog = [&dlg, number] {
            CNewMitgliedLogic edit(dlg);
            MemberForm form = edit.InitialForm();
            form.telefon = number;
            edit.TakeOver(form);
        };
        dlg.EditSelectedMember();
        dlg.m_hooks.runMemberDialog = nullptr;
        dlg.m_list.SetSelected(row, false);
    }

    std::unique_ptr<CMitgliedsBeitraegeLogic> fees;
};

} // namespace

TEST_F(FullSize, WhatWasReadAheadIsNotDecipheredAgainAndOnlyAChangedValueIsEnciphered)
{
    writeAssociation(60);
    testsupport::CountingEngine engine;
    cipherengine::SetEngineForTesting(&engine);
    auto dlg = open();
    installFeeDialog(*dlg);
    showMembers(*dlg);
    // The fee file read while the window waits.
    while (dlg->StepFeeReadAhead()) {
    }
    EXPECT_EQ(engine.decrypted, 60 * (31 + 14));
    EXPECT_EQ(engine.encrypted, 0);

    engine.decrypted = engine.encrypted = 0;
    tree(*dlg, "Mitglieder", "Mitgliedsbeitraege");
    ASSERT_TRUE(fees);
    EXPECT_EQ(fees->m_grid.GetItemCount(), 60);
    EXPECT_EQ(engine.decrypted, 0);
    EXPECT_EQ(engine.encrypted, 0);

    editTelephone(*dlg, 30, "+43 664 1234567");
    dlg->OnSaveList();
    EXPECT_EQ(engine.decrypted, 0);
    EXPECT_EQ(engine.encrypted, 1);
}
