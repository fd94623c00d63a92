#pragma once
// The stored form of the club-data manager's lists: file names, the fields of
// a club and a member record with the list column each one fills, the honour
// columns the language file adds to a member, the due-date rule of an honour
// and the year range of the fee file.

#include "platform/filewriter.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CIniTextFile;
class CStringCipher;
class DataXmlFile;
class XmlItem;

namespace xmlplains {
class EncipheredFields;
}
namespace plat {
class ReportList;
}

namespace clubdata {

inline constexpr const char* kRootName = "RURUVOVUZUDAVA";
inline constexpr const char* kRecordName = "TASK";
inline constexpr const char* kDeclaration = "?xml version='1.0' encoding='windows-1252' ?";

inline constexpr const char* kClubFile = "RURuvovUzudava_Vereine.xml";
inline constexpr const char* kMemberFile = "RURuvovUzudava_Mitglieder.xml";
inline constexpr const char* kFeeFile = "RURuvovUzudava_Beitraege.xml";
inline constexpr const char* kFeeWorkFile = "RURuvovUzudava_Beitraege_new.xml";
// Beside the member file while the fee file has not followed its save: whose
// fee record each renamed member holds.
inline constexpr const char* kRenameNote = "RURuvovUzudava_Mitglieder.xml.Abgleich";
// The folder of the club data, below the program folder or the user's own.
inline constexpr const char* kDataFolder = "Sonstiges";
// A club data file's name below that folder's parent.
inline std::string DataFileRel(std::string_view fileName)
{
    return std::string(kDataFolder) + "/" + std::string(fileName);
}
// Makes the folder `rel` (below the program folder) before a write where
// the program writes in the user's own folder. Beside the program it is the
// install's own, and one missing is told by the write.
plat::WriteFailure PrepareDataFolder(std::string_view rel);

// Loads a club, member or fee file (decrypted after the load) and deciphers
// the values `wanted` takes (every one without it), reading and deciphering
// on a thread while the window paints. False when it did not load.
bool LoadDeciphered(DataXmlFile& file, const std::string& path, const CStringCipher& cipher,
                    const std::function<bool(const XmlItem&)>& wanted = {});
// LoadDeciphered, true only when the file loaded whole: a file cut short,
// its root or a record not closed, would read as fewer records, and saving
// that back would lose the rest.
bool LoadWholeFile(DataXmlFile& file, const std::string& path, const CStringCipher& cipher,
                   const std::function<bool(const XmlItem&)>& wanted = {});
// The values of `values` not known yet deciphered as LoadDeciphered does.
void DecipherWhilePainting(DataXmlFile& file, const std::vector<const XmlItem*>& values, const CStringCipher& cipher);
// Values a step of work done while the window waits deciphers.
inline constexpr std::size_t kValuesAStep = 1024;

// Rows of a list shown before all their values were deciphered: each step
// deciphers some values of the file, then fills every row in turn whose
// values are all known, found by its item data wherever it stands now.
struct RowsToFill {
    std::shared_ptr<DataXmlFile> file;
    struct Row {
        std::intptr_t data;
        int row;
        const XmlItem* task;
        // The values of the row that must be known before it is filled.
        std::vector<const XmlItem*> values;
    };
    std::vector<Row> rows;
    std::vector<const XmlItem*> values; // every row's, row by row
    std::size_t filled = 0;             // rows done

    void Add(std::intptr_t data, int row, const XmlItem* task, std::vector<const XmlItem*> rowValues);
    // Up to kValuesAStep values deciphered and the rows ready filled; false
    // when every row is.
    bool Step(const plat::ReportList& list, const CStringCipher& cipher,
              const std::function<void(int row, const XmlItem& task)>& fill);
    // Every value left deciphered as LoadDeciphered does.
    void DecipherRest(const CStringCipher& cipher);
};

// Writes `document` to `path`, the values `fields` still has to encipher
// made first, both on a thread while the window paints. `beforeWrite`, when
// given, gets the bytes first and may stop the write (CXmlFile::SetBeforeWrite).
plat::WriteResult SaveEnciphered(DataXmlFile& document, xmlplains::EncipheredFields& fields, const std::string& path,
                                 std::function<plat::WriteResult(std::string_view bytes)> beforeWrite = {});

// Language sections the manager reads.
inline constexpr const char* kManagerSection = "ZT_DATEN_MANAGER";
inline constexpr const char* kCaptionSection = "SPALTEN_BESCHRIFTUNG";
inline constexpr const char* kTreeSection = "BAUM";
inline constexpr const char* kFeeSection = "BEITRAG";
inline constexpr const char* kLoginSection = "ANMELDEDATEN";

// One list column: the record field it holds, the caption key of section
// "SPALTEN_BESCHRIFTUNG" and its width in pixels.
struct ColumnSpec {
    const char* field;
    const char* captionKey;
    int width;
};

inline constexpr int kClubColumnCount = 23;
inline constexpr int kFixedMemberColumns = 20;
extern const std::array<ColumnSpec, kClubColumnCount> kClubColumns;
extern const std::array<ColumnSpec, kFixedMemberColumns> kMemberColumns;

// Member columns the manager itself looks at.
enum MemberColumn {
    colNachname = 2,
    colVorname = 3,
    colGebDat = 7,
    colAusschussmitglied = 9,
    colEintritt = 11,
    colAustritt = 12,
    colWiedereintritt = 13,
    colFoto = 18,
};
inline constexpr int kClubLogoColumn = 22;

// The honour columns follow the fixed member columns in this group order.
enum class HonourGroup { Officials, Honours, Jubilees };
inline constexpr std::array<HonourGroup, 3> kHonourGroups = {HonourGroup::Officials, HonourGroup::Honours,
                                                           HonourGroup::Jubilees};

// The number of columns of a group (the number at the start of its count key).
int HonourCount(const CIniTextFile& language, HonourGroup group);
// The caption of honour i of a group: the name of its field in the member
// file. Without white space around it, as a field's name is always kept (a
// blank before a comment in the language file is no part of it).
std::string HonourCaption(const CIniTextFile& language, HonourGroup group, int index);
int HonourColumnWidth(HonourGroup group);

struct HonourColumn {
    HonourGroup group;
    std::string caption;
};
// Every honour column of the member column set, from column 20 on.
std::vector<HonourColumn> HonourColumns(const CIniTextFile& language);

// The dates of a member record that decide which honours apply.
struct MemberDates {
    std::string ausschussmitglied;
    std::string eintritt;
    std::string austritt;
    std::string wiedereintritt;
    std::string gebDat;
};
// Whether a group's honours apply to the member, and the date they count from.
bool HonourApplies(HonourGroup group, const MemberDates& dates, std::string& baseDate);
// The date an honour falls due: the base date's year text (its last four
// characters) raised by the number the caption starts with, worked on the
// text alone ("07.03.1990" and "25 Jahre" give "07.03.2015").
std::string DueDate(const std::string& baseDate, const std::string& caption);

// The fee range of section "BEITRAG": every year number from "Jahr_von" to
// "Jahr_bis", ascending; empty when the end lies before the start.
int ReadYearNumber(std::string_view value);
std::vector<int> FeeYears(const CIniTextFile& language);
// "2003" for 3, "2012" for 12.
std::string FeeYearText(int number);
// The name of a year's field in a fee record: "Year2003".
std::string FeeYearField(int number);

// The fields of a fee record before the years.
inline constexpr const char* kFeeNachname = "Nachname";
inline constexpr const char* kFeeVorname = "Vorname";
inline constexpr const char* kFeeGebDatum = "Geb.Datum";
inline constexpr std::string_view kFeeYearPrefix = "Year";
// A field naming the member of a fee record.
bool IsFeeNameField(const XmlItem& field);

} // namespace clubdata
