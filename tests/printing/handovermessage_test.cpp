// What the user is told of a job the print system did not take.
#include "core/inifile.h"
#include "core/language.h"
#include "printing/printjob.h"

#include "support/fixtures.h"

namespace {

using Outcome = plat::PrinterHandOver::Outcome;

// The expected messages are built from the same language files that the function under test reads,
// so the shipped resources must be in the program folder before a test starts.
class HandOverMessage : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyShippedResources();
    }
};

} // namespace

TEST_F(HandOverMessage, NamesThePrinterAndTheReasonInEitherLanguage)
{
    plat::PrinterHandOver refused;
    refused.outcome = Outcome::Refused;
    refused.printer = "Bahnb\xFCro";
    refused.reason = "lp: Destination \"Bahnb\xFCro\" is not accepting jobs.";
    refused.exitCode = 1;
    // The variants are copied from one another so that each differs only in what picks its
    // message: no reason with exit code 3 here, then exit code -1 for the crash.
    plat::PrinterHandOver silent = refused;
    silent.reason.clear();
    silent.exitCode = 3;
    plat::PrinterHandOver crashed = silent;
    crashed.exitCode = -1;
    plat::PrinterHandOver missing;
    missing.outcome = Outcome::NoCommand;
    missing.printer = refused.printer;
    plat::PrinterHandOver hanging = missing;
    hanging.outcome = Outcome::NoAnswer;
    hanging.limitSeconds = 30;
    plat::PrinterHandOver taken = missing;
    taken.outcome = Outcome::HandedOver;

    for (const char* language : {"deutsch", "englisch"}) {
        SCOPED_TRACE(language);
        CIniTextFile texts(4);
        ASSERT_TRUE(lang::loadLanguageFile(texts, language));
        // Looks a text up with "" as its default, so a key missing from one language fails here
        // under its own name, then fills in the values.
        auto key = [&](const char* k, std::initializer_list<std::string_view> values = {}) {
            const std::string text = texts.GetValue("Druckauftrag", k, "");
            EXPECT_NE(text, "") << k;
            return lang::fillIn(text, values);
        };
        const std::string notTaken = key("Nicht_angenommen", {"Bahnb\xFCro"}) + "\n";
        // The table holds references, which is sound because the hand-overs are declared outside
        // the loop and outlive it.
        const struct {
            const plat::PrinterHandOver& handOver;
            std::string message;
        } cases[] = {
            {refused, notTaken + refused.reason},
            {silent, notTaken + key("Druckbefehl_ohne_Grund", {"3"})},
            {crashed, notTaken + key("Druckbefehl_abgebrochen")},
            {missing, key("Druckbefehl_fehlt", {"Bahnb\xFCro"})},
            {hanging, key("Keine_Antwort", {"Bahnb\xFCro", "30"})},
        };
        for (const auto& c : cases) {
            // The leading :: is needed: inside the test the plain name means the fixture class,
            // not the function.
            const std::string message = ::HandOverMessage(texts, c.handOver);
            EXPECT_EQ(message, c.message);
            // A "%" left in the message would mean a placeholder that got no value.
            EXPECT_EQ(message.find('%'), std::string::npos) << message;
        }
        // Where to look when nothing printed, and that a job that did not
        // return may still print.
        EXPECT_NE(key("Druckbefehl_fehlt").find("cups-client"), std::string::npos);
        // The blanks around 30 make sure that the limit stands as a number of its own.
        EXPECT_NE(key("Keine_Antwort", {"Bahnb\xFCro", "30"}).find(" 30 "), std::string::npos);
        EXPECT_EQ(::HandOverMessage(texts, taken), "");
        // A default-constructed hand-over, like one that succeeded, gives no message.
        EXPECT_EQ(::HandOverMessage(texts, {}), "");
    }
}
