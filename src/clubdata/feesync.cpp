// Bringing the fee file into line with the member list.
#include "clubdata/clubfields.h"
#include "clubdata/datenmanagerlogic.h"
#include "clubdata/feefiles.h"

#include "core/dataxmlfile.h"
#include "core/xmlplains.h"
#include "platform/busywork.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <unordered_map>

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

bool CDatenManagerLogic::SyncFeesFile(std::shared_ptr<DataXmlFile>* synced)
{
    FinishListFill();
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

    std::shared_ptr<DataXmlFile> stands;
    const RewriteResult result = RewriteFeesFile(workPath, stands);
    if (result == RewriteResult::Unchanged) {
        // Nothing to write: the file goes back as it was, byte for byte.
        if (!renameFile(workPath, feePath, FeeFileStep::RenameBack)) {
            FeeMessage("Abgleich_Zurueck_fehlgeschlagen", workPath);
            return false;
        }
        AdoptCurrentIdentities();
        xmlplains::Forget(workPath);
        if (synced)
            *synced = std::move(stands);
        return true;
    }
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
    xmlplains::Forget(workPath);
    if (synced)
        *synced = std::move(stands);
    return true;
}

namespace {

// A member as the fee file compares them: each name in capitals, each
// text's length first, so that no two members share a key by accident.
std::string MemberKey(const std::string& nachname, const std::string& vorname, const std::string& gebDat)
{
    std::string key;
    for (const std::string* text : {&nachname, &vorname, &gebDat}) {
        const std::string upper = plat::toUpperCp1252(*text);
        key += std::to_string(upper.size());
        key += ':';
        key += upper;
    }
    return key;
}

// Whether the two items hold the same children, names and values in the
// same order.
bool SameContent(const XmlItem& a, const XmlItem& b)
{
    if (a.GetName() != b.GetName() || a.GetValue() != b.GetValue() || a.GetChildCount() != b.GetChildCount())
        return false;
    XmlItem::Position pa = a.GetFirstChildPosition(), pb = b.GetFirstChildPosition();
    while (pa && pb) {
        const XmlItem* x = a.GetNextChild(pa);
        const XmlItem* y = b.GetNextChild(pb);
        for (; x && y; x = x->GetNextSibling(), y = y->GetNextSibling())
            if (!SameContent(*x, *y))
                return false;
        if (x || y)
            return false;
    }
    return !pa && !pb;
}

bool IsNameField(const XmlItem& item)
{
    const std::string& name = item.GetName();
    return name == kFeeNachname || name == kFeeVorname || name == kFeeGebDatum;
}

// Values a read-ahead step deciphers.
constexpr std::size_t kValuesAStep = 1024;

} // namespace

CDatenManagerLogic::RewriteResult CDatenManagerLogic::RewriteFeesFile(const std::string& workPath,
                                                                     std::shared_ptr<DataXmlFile>& result)
{
    const plat::WaitCursor waiting;
    auto made = std::make_shared<DataXmlFile>(kRootName);
    DataXmlFile& document = *made;
    document.SetDeclaration(kDeclaration);
    auto read = std::make_shared<DataXmlFile>(kRootName, "");
    DataXmlFile& old = *read;
    // A file without our root element is no fee file, however it parses; one
    // cut short holds fewer records than it had, which must not be taken
    // for members that left. Only the names are looked at; the fees go over
    // as they stand.
    const bool loaded = LoadWholeFile(old, workPath, m_cipher, IsNameField);
    m_editRowTexts.clear();
    if (!loaded)
        return RewriteResult::NotLoaded;
    const XmlItem* first = old.m_root.GetItemConst(kRecordName);
    if (!first)
        return RewriteResult::NoRecords;

    const auto years = FeeYears(m_language);
    const int rows = m_list.GetItemCount();
    // The first row of each member the fee file may know: by the member a
    // row was kept for, and, among rows added since, by its names.
    std::unordered_map<std::string, int> keptFor, addedAs;
    for (int row = 0; row < rows; ++row) {
        const RowRecord* rec = RecordOf(row);
        if (rec && rec->hasIdentity)
            keptFor.emplace(MemberKey(rec->identity.nachname, rec->identity.vorname, rec->identity.gebDat), row);
        else
            addedAs.emplace(MemberKey(m_list.GetItemText(row, colNachname), m_list.GetItemText(row, colVorname),
                                      m_list.GetItemText(row, colGebDat)),
                            row);
    }

    xmlplains::EncipheredFields fields(m_cipher);
    std::vector<bool> hasRecord(static_cast<std::size_t>(rows), false);
    // A record's names are the row's now; its years, every year it holds (in
    // the range or not) and the range's, go by their names.
    auto addRecord = [&](int row, const XmlItem* from) {
        XmlItem* task = document.AddItem(kRecordName, "");
        auto addName = [&](const char* field, int column) {
            const XmlItem* former = from ? from->GetItem(field) : nullptr;
            fields.Add(*task, field, m_list.GetItemText(row, column), former ? std::string_view(former->GetValue()) : "",
                       former ? former->KnownPlainOfValue() : nullptr);
        };
        addName(kFeeNachname, colNachname);
        addName(kFeeVorname, colVorname);
        addName(kFeeGebDatum, colGebDat);
        std::map<std::string, const XmlItem*> values;
        for (int n : years)
            values[FeeYearField(n)] = nullptr;
        XmlItem::Position pos = from ? from->GetFirstChildPosition() : 0;
        while (pos) {
            const XmlItem* field = from->GetNextChild(pos);
            if (field->GetName().starts_with(kFeeYearPrefix))
                values[field->GetName()] = field;
        }
        for (const auto& [name, value] : values) {
            if (value)
                fields.Carry(*task, name, *value);
            else
                fields.Add(*task, name, "");
        }
        hasRecord[static_cast<std::size_t>(row)] = true;
    };

    for (const XmlItem* record = first; record; record = record->GetNextSibling()) {
        const std::string key = MemberKey(record->GetItemPlain(kFeeNachname, m_cipher),
                                          record->GetItemPlain(kFeeVorname, m_cipher),
                                          record->GetItemPlain(kFeeGebDatum, m_cipher));
        // The row of the member the record was kept for, whatever it is called
        // now; failing that, a row added since whose names are the record's.
        int target = -1;
        if (const auto kept = keptFor.find(key); kept != keptFor.end())
            target = kept->second;
        else if (const auto added = addedAs.find(key); added != addedAs.end())
            target = added->second;
        if (target < 0)
            continue; // a member no longer in the list
        addRecord(target, record);
    }
    for (int row = 0; row < rows; ++row)
        if (!hasRecord[static_cast<std::size_t>(row)])
            addRecord(row, nullptr);

    const std::string feePath = BuildDataFilePath(kFeeFile);
    if (feePath.empty())
        return RewriteResult::SaveFailed;
    // A save that changed no member's names, nor the years, leaves the fee
    // file as it is.
    fields.Finish();
    if (SameContent(old.m_root, document.m_root)) {
        result = std::move(read);
        return RewriteResult::Unchanged;
    }
    if (!SaveEnciphered(document, fields, feePath))
        return RewriteResult::SaveFailed;
    result = std::move(made);
    return RewriteResult::Written;
}

// --- Reading the fee file ahead

struct CDatenManagerLogic::FeeReadAhead {
    std::string path;
    std::unique_ptr<DataXmlFile> file; // read by the first step
    std::vector<const XmlItem*> values;
};

void CDatenManagerLogic::StartFeeReadAhead()
{
    const std::string path = BuildDataFilePath(kFeeFile);
    if (path.empty() || !exists(path)) {
        m_feeReadAhead.reset();
        return;
    }
    m_feeReadAhead = std::make_shared<FeeReadAhead>();
    m_feeReadAhead->path = path;
    ScheduleIdleWork();
}

bool CDatenManagerLogic::StepFeeReadAhead()
{
    const std::shared_ptr<FeeReadAhead> ahead = m_feeReadAhead;
    if (!ahead)
        return false;
    if (!ahead->file) {
        ahead->file = std::make_unique<DataXmlFile>(kRootName, "");
        // The plug-in's form is left to the commands: they may ask the user.
        if (!ahead->file->Load(ahead->path, false) || ahead->file->m_root.GetItem(XmlItem::kCDataName)) {
            m_feeReadAhead.reset();
            return false;
        }
        ahead->values = ahead->file->Values();
        return true;
    }
    if (!ahead->file->DecipherValues(ahead->values, m_cipher, kValuesAStep))
        return true;
    if (m_feeReadAhead == ahead)
        m_feeReadAhead.reset();
    return false;
}
