// Bringing the fee file into line with the member list.
#include "clubdata/clubfields.h"
#include "clubdata/datenmanagerlogic.h"
#include "clubdata/feefiles.h"

#include "core/dataxmlfile.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <cstdio>
#include <filesystem>
#include <map>

using namespace clubdata;

namespace clubdata {

namespace {

FeeFileStep& fault()
{
    static FeeFileStep step = FeeFileStep::None;
    return step;
}

bool exists(const std::string& path)
{
    return plat::fileExists(path) || plat::folderExists(path);
}

// A rename that never replaces a file already there.
bool renameFile(const std::string& from, const std::string& to, FeeFileStep step)
{
    if (fault() == step || exists(to))
        return false;
    std::error_code ec;
    std::filesystem::rename(plat::fsPath(from), plat::fsPath(to), ec);
    return !ec;
}

bool removeFile(const std::string& path)
{
    if (fault() == FeeFileStep::DeleteWork)
        return false;
    std::error_code ec;
    return std::filesystem::remove(plat::fsPath(path), ec) && !ec;
}

// "<work file>.001", the first number not taken.
std::string asideName(const std::string& path)
{
    for (int n = 1; n < 1000; ++n) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, ".%.3d", n);
        if (!exists(path + suffix))
            return path + suffix;
    }
    return {};
}

} // namespace

void setFeeFileFaultForTesting(FeeFileStep step)
{
    fault() = step;
}

} // namespace clubdata

void CDatenManagerLogic::FeeMessage(const char* key, const std::string& path, bool error)
{
    const std::string text = Text(kFeeSection, key) + "\n" + path;
    if (error)
        ShowError(text);
    else
        ShowMessage(text, "Titel_Information", plat::MB_OK | plat::MB_ICONINFORMATION);
}

void CDatenManagerLogic::AdoptCurrentIdentities()
{
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        RowRecord& record = MakeRecord(row);
        record.hasIdentity = true;
        record.identity = CurrentIdentity(row);
    }
    m_pendingRenames.clear();
}

bool CDatenManagerLogic::SyncFeesFile()
{
    const std::string workPath = BuildDataFilePath(kFeeWorkFile);
    if (workPath.empty())
        return false;
    const std::string feePath = BuildDataFilePath(kFeeFile);
    if (feePath.empty())
        return false;

    // A work file left by an interrupted run: it is the fee file when that
    // is gone, otherwise it is kept aside, never deleted unread.
    if (exists(workPath)) {
        if (!exists(feePath)) {
            if (!renameFile(workPath, feePath, FeeFileStep::RenameBack)) {
                FeeMessage("Abgleich_Zurueck_fehlgeschlagen", workPath);
                return false;
            }
        } else {
            const std::string aside = asideName(workPath);
            if (aside.empty() || !renameFile(workPath, aside, FeeFileStep::RenameAside)) {
                FeeMessage("Abgleich_Umbenennen_fehlgeschlagen", workPath);
                return false;
            }
            FeeMessage("Arbeitsdatei_beiseite", aside, false);
        }
    }

    if (!exists(feePath)) {
        // No fees kept yet: nothing to bring into line, and nothing is created.
        AdoptCurrentIdentities();
        return true;
    }
    if (!renameFile(feePath, workPath, FeeFileStep::RenameToWork)) {
        FeeMessage("Abgleich_Umbenennen_fehlgeschlagen", feePath);
        return false;
    }

    const RewriteResult result = RewriteFeesFile(workPath);
    if (result == RewriteResult::NotLoaded || result == RewriteResult::SaveFailed) {
        // The fee file was not replaced: the old one comes back under its name.
        if (!renameFile(workPath, feePath, FeeFileStep::RenameBack)) {
            FeeMessage("Abgleich_Zurueck_fehlgeschlagen", workPath);
            return false;
        }
        FeeMessage(result == RewriteResult::NotLoaded ? "Abgleich_nicht_lesbar" : "Abgleich_Speichern_fehlgeschlagen",
                   feePath);
        return false;
    }
    AdoptCurrentIdentities();
    if (!removeFile(workPath))
        FeeMessage("Abgleich_Loeschen_fehlgeschlagen", workPath);
    return true;
}

CDatenManagerLogic::RewriteResult CDatenManagerLogic::RewriteFeesFile(const std::string& workPath)
{
    CXmlFile document(kRootName);
    document.SetDeclaration(kDeclaration);
    DataXmlFile old(kRootName, "");
    // A file without our root element is no fee file, however it parses; one
    // cut short holds fewer records than it had, which must not be taken
    // for members that left.
    const bool loaded = LoadWholeFile(old, workPath);
    m_editRowTexts.clear();
    if (!loaded)
        return RewriteResult::NotLoaded;
    const XmlItem* first = old.m_root.GetItemConst(kRecordName);
    if (!first)
        return RewriteResult::NoRecords;

    const auto years = FeeYears(m_language);
    const int rows = m_list.GetItemCount();
    std::vector<bool> hasRecord(static_cast<std::size_t>(rows), false);
    auto addRecord = [&](int row, const std::map<std::string, std::string>& values) {
        XmlItem* task = document.AddItem(kRecordName, "");
        task->AddItem(kFeeNachname, m_cipher.Encrypt(m_list.GetItemText(row, colNachname)));
        task->AddItem(kFeeVorname, m_cipher.Encrypt(m_list.GetItemText(row, colVorname)));
        task->AddItem(kFeeGebDatum, m_cipher.Encrypt(m_list.GetItemText(row, colGebDat)));
        for (const auto& [name, value] : values)
            task->AddItem(name, m_cipher.Encrypt(value));
        hasRecord[static_cast<std::size_t>(row)] = true;
    };
    std::map<std::string, std::string> emptyYears;
    for (int n : years)
        emptyYears[FeeYearField(n)];

    for (const XmlItem* record = first; record; record = record->GetNextSibling()) {
        const Identity member{m_cipher.Decrypt(record->GetItemValue(kFeeNachname)),
                              m_cipher.Decrypt(record->GetItemValue(kFeeVorname)),
                              m_cipher.Decrypt(record->GetItemValue(kFeeGebDatum))};
        // The row of the member the record was kept for, whatever it is called
        // now; failing that, a row added since whose names are the record's.
        int target = -1;
        for (int row = 0; row < rows && target < 0; ++row) {
            const RowRecord* rec = RecordOf(row);
            if (rec && rec->hasIdentity && SameMember(rec->identity, member))
                target = row;
        }
        for (int row = 0; row < rows && target < 0; ++row) {
            const RowRecord* rec = RecordOf(row);
            if ((!rec || !rec->hasIdentity) && SameMember(CurrentIdentity(row), member))
                target = row;
        }
        if (target < 0)
            continue; // a member no longer in the list

        // Every year the record holds stays, in the range or not.
        auto values = emptyYears;
        XmlItem::Position pos = record->GetFirstChildPosition();
        while (pos) {
            const XmlItem* field = record->GetNextChild(pos);
            if (field->GetName().starts_with(kFeeYearPrefix))
                values[field->GetName()] = m_cipher.Decrypt(field->GetValue());
        }
        addRecord(target, values);
    }
    for (int row = 0; row < rows; ++row)
        if (!hasRecord[static_cast<std::size_t>(row)])
            addRecord(row, emptyYears);

    const std::string feePath = BuildDataFilePath(kFeeFile);
    if (feePath.empty() || !document.Save(feePath, CXmlFile::kAttributeLimit))
        return RewriteResult::SaveFailed;
    return RewriteResult::Written;
}
