// A status keeps the text of the language chosen when it was set, and counts
// whatever language is chosen later: the program started again with the
// other language, heats keyed and entered again, the standings, the record
// of the games taken off and the printout are those of one language
// throughout.
#include "view_fixture.h"

#include "eventfile/eventfiles.h"
#include "platform/paths.h"
#include "support/enciphered.h"
#include "support/scripted_ui.h"

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

using viewtest::ViewTest;

namespace {

namespace fs = std::filesystem;

// The German and English texts of each status, as a key.
const std::map<std::string, std::string> kStatusKey = {
    {"Disqualifiziert", "D"}, {"Disqualified", "D"}, {"Nicht angetreten", "N"},
    {"Not present", "N"},     {"Entschuldigt", "E"}, {"Excused", "E"},
};

class StatusLanguage : public ViewTest {
protected:
    struct Outcome {
        std::map<std::string, std::vector<std::string>> rows; // by start number, the status by its key
        std::vector<std::vector<std::string>> deductions;
        std::vector<std::string> printed; // the numbers of the standings printout, in order
    };

    // Six teams; heats 1 and 2 keyed, team 2 disqualified, team 3 marked
    // not present (its games taken off) and team 4 excused with `setUnder`
    // chosen; then the program started anew with `keyUnder` chosen, heat 3
    // keyed, heat 2 entered again and the standings printed.
    Outcome run(const std::string& setUnder, const std::string& keyUnder)
    {
        std::error_code ec;
        fs::remove_all(plat::fsPath(path("ev")), ec);
        start(setUnder);
        ligaEvent(6);
        EXPECT_TRUE(eventfile::OnFileSave(*view));
        keyHeats(nets(), 1, 2);
        select(rowOf("2"));
        view->OnRowDisqualify();
        select(rowOf("3"));
        ui().answers.push_back(plat::IDOK); // the games against it taken off
        view->OnRowNotPresent();
        select(rowOf("4"));
        view->OnRowExcused();
        EXPECT_TRUE(eventfile::OnFileSave(*view));

        start(keyUnder);
        ui().fileAnswers.push_back(path("ev/liga.dat"));
        eventfile::OnOpenEvent(*view);
        keyHeats(nets(), 3, 3);
        keyHeats(nets(), 2, 2, true);

        Outcome out;
        for (int r = 0; r < view->m_list.GetItemCount(); ++r) {
            std::vector<std::string> cells = view->m_list.GetRow(r).cells;
            if (!cells[9].empty()) {
                const auto key = kStatusKey.find(cells[9]);
                cells[9] = key == kStatusKey.end() ? "?" + cells[9] : key->second;
            }
            out.rows[cells[1]] = cells;
        }
        out.deductions =
            testsupport::decipherValues(path("ev/Durchg\xE4nge_Liga_12.10.2024/Abzug_Nicht_Angetreten.dat"));
        ui().printAnswers.push_back(testsupport::PrintAnswer{path("standings.pdf")});
        view->OnFilePrint();
        const std::regex number(R"(\d+)");
        for (const std::string& page : viewtest::pdfPageTexts(path("standings.pdf")))
            for (auto it = std::sregex_iterator(page.begin(), page.end(), number); it != std::sregex_iterator(); ++it)
                out.printed.push_back(it->str());
        return out;
    }

    void start(const std::string& language)
    {
        chooseLanguage(language);
        view = std::make_unique<CGleitorView>();
        view->OnInitialUpdate();
        view->m_printClock = [] { return CGleitorViewData::PrintTime{9, 5, 7}; };
        ASSERT_EQ(view->m_languageName, language);
    }

    // Team 3 loses each game 0 : 6, team 2 draws each 5 : 5, the others by
    // their numbers.
    static Nets nets()
    {
        Nets out;
        for (int a = 1; a <= 6; ++a)
            for (int b = a + 1; b <= 6; ++b)
                out[{a, b}] = a == 3 ? std::pair{0, 6} : b == 3 ? std::pair{6, 0}
                              : a == 2 ? std::pair{5, 5} : std::pair{(a * 7 + b * 3) % 13, (a * 5 + b * 11) % 13};
        return out;
    }
};

TEST_F(StatusLanguage, AStatusSetUnderOneLanguageCountsUnderTheOther)
{
    for (const auto& [one, other] : {std::pair<std::string, std::string>{"deutsch", "englisch"}, {"englisch", "deutsch"}}) {
        SCOPED_TRACE("set under " + one + ", keyed under " + other);
        const Outcome throughout = run(other, other);
        const Outcome mixed = run(one, other);
        ASSERT_EQ(throughout.rows.size(), 6u);
        EXPECT_EQ(mixed.rows, throughout.rows);
        EXPECT_EQ(mixed.deductions, throughout.deductions);
        ASSERT_FALSE(throughout.printed.empty());
        EXPECT_EQ(mixed.printed, throughout.printed);
        // The rows show the status as it was set.
        const std::string disqualified = one == "deutsch" ? "Disqualifiziert" : "Disqualified";
        EXPECT_EQ(cell(rowOf("2"), 9), disqualified);
        EXPECT_EQ(throughout.rows.at("2")[9], "D");
        EXPECT_EQ(throughout.rows.at("3")[9], "N");
        EXPECT_EQ(throughout.rows.at("4")[9], "E");
    }
}

} // namespace
