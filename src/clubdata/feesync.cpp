// Bringing the fee file into line with the member list.
#include "clubdata/clubfields.h"
#include "clubdata/datenmanagerlogic.h"
#include "clubdata/feefiles.h"

#include "core/dataxmlfile.h"
#include "core/xmlplains.h"
#include "platform/busywork.h"
#include "platform/filewriter.h"
#include "platform/foldercopy.h"
#include "platform/filerights.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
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

using Kind = plat::WriteFailure::Kind;

// A rename that never replaces a file already there; what failed, when it did.
plat::WriteFailure renameFile(const std::string& from, const std::string& to, FeeFileStep step)
{
    if (fault() == step)
        return {Kind::Rename, from, EIO};
    if (exists(to))
        return {Kind::Rename, from, EEXIST};
    if (!plat::movePath(from, to))
        return {Kind::Rename, from, errno};
    // Durable before the next write counts on it.
    plat::syncFolder(plat::folderOf(to));
    return {};
}

plat::WriteFailure removeFile(const std::string& path)
{
    if (fault() == FeeFileStep::DeleteWork)
        return {Kind::Remove, path, EIO};
    // Not there to remove is no error to the file system, but the work file was.
    return plat::removeFile(path, true).failure;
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

namespace {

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

} // namespace

void CDatenManagerLogic::FeeMessage(const char* key, const std::string& path, bool error)
{
    const std::string text = Text(kFeeSection, key) + "\n" + path;
    if (error)
        ShowError(text);
    else
        ShowMessage(text, "Titel_Information", plat::MB_OK | plat::MB_ICONINFORMATION);
}

void CDatenManagerLogic::FeeFailure(const char* key, const plat::WriteFailure& failure)
{
    ShowError(SaveFailureText(kFeeSection, key, failure));
}

std::string CDatenManagerLogic::MemberKey(const Identity& member, bool caseAside)
{
    std::string key;
    for (const std::string* text : {&member.nachname, &member.vorname, &member.gebDat}) {
        const std::string name = caseAside ? plat::toUpperCp1252(*text) : *text;
        key += std::to_string(name.size());
        key += ':';
        key += name;
    }
    return key;
}

void CDatenManagerLogic::AdoptCurrentIdentities()
{
    m_heldRecords.clear();
    for (int row : RowsInFileOrder()) {
        RowRecord& record = MakeRecord(row);
        record.hasIdentity = true;
        record.identity = CurrentIdentity(row);
        record.namesake = m_heldRecords[MemberKey(record.identity, false)]++;
    }
    m_savedRows.clear();
    RemoveRenameNote();
}

bool CDatenManagerLogic::SyncFeesFile(std::shared_ptr<DataXmlFile>* synced)
{
    FinishListFill();
    if (RefusedForDamagedNote())
        return false;
    // The fee file, its work file and the names put aside all lie in the
    // folder this run writes in: no rename leaves it.
    const std::string workPath = BuildDataFileWritePath(kFeeWorkFile);
    if (workPath.empty())
        return false;
    const std::string feePath = BuildDataFileWritePath(kFeeFile);
    if (feePath.empty())
        return false;

    // A work file left by an interrupted run: it is the fee file when that
    // is gone, otherwise it is kept aside, never deleted unread.
    if (exists(workPath)) {
        if (!exists(feePath)) {
            if (const plat::WriteFailure failed = renameFile(workPath, feePath, FeeFileStep::RenameBack);
                failed.failed()) {
                FeeFailure("Abgleich_Zurueck_fehlgeschlagen", failed);
                return false;
            }
        } else {
            // Every name aside taken: as if the rename met a file of its new name.
            const std::string aside = asideName(workPath);
            const plat::WriteFailure failed = aside.empty() ? plat::WriteFailure{Kind::Rename, workPath, EEXIST}
                                                            : renameFile(workPath, aside, FeeFileStep::RenameAside);
            if (failed.failed()) {
                FeeFailure("Abgleich_Umbenennen_fehlgeschlagen", failed);
                return false;
            }
            FeeMessage("Arbeitsdatei_beiseite", aside, false);
        }
    }

    // Where this user has no copy yet, the program folder's fee file.
    const std::string readPath = BuildDataFilePath(kFeeFile);
    if (readPath.empty())
        return false;
    if (!exists(readPath)) {
        // No fees kept yet: nothing to bring into line, and nothing is created.
        AdoptCurrentIdentities();
        return true;
    }
    // The fee file as it was read ahead, while it stands as it was: it need
    // not be read again, and when the members' names and the years leave it
    // as it is, nothing is renamed or written.
    if (const std::shared_ptr<DataXmlFile> known = KnownFeeFile(readPath)) {
        const plat::WaitCursor waiting;
        m_editRowTexts.clear();
        const std::shared_ptr<DataXmlFile> made = MakeFeesFile(*known);
        if (made && SameContent(known->m_root, made->m_root)) {
            AdoptCurrentIdentities();
            if (synced)
                *synced = known;
            return true;
        }
    }
    if (readPath != feePath) {
        // Only the program folder's so far: read where it stands, and copied
        // only when the list asks for another fee file.
        const plat::WaitCursor waiting;
        const long long takenAt = plat::fileClockNow();
        const std::optional<plat::FileStamp> stamp = plat::fileStamp(readPath);
        std::shared_ptr<DataXmlFile> read, made;
        switch (RemakeFeesFile(readPath, read, made)) {
        case RewriteResult::NotLoaded:
            FeeMessage("Abgleich_nicht_lesbar", readPath);
            return false;
        case RewriteResult::Written:
            break;
        default:
            AdoptCurrentIdentities();
            KnowFeeFile(read, readPath, stamp, takenAt);
            if (synced)
                *synced = std::move(read);
            return true;
        }
    }
    // The user's copy, made from the program folder's on this first write.
    if (const plat::WriteFailure unmade = plat::prepareProgramFile(DataFileRel(kFeeFile)); unmade.failed()) {
        FeeFailure("Abgleich_Speichern_fehlgeschlagen", unmade);
        return false;
    }
    // A fee file that may not be written is neither put aside nor made anew.
    if (const plat::WriteFailure refused = plat::writeRefusedByRights(feePath); refused.failed()) {
        FeeFailure("Abgleich_Speichern_fehlgeschlagen", refused);
        return false;
    }
    if (const plat::WriteFailure failed = renameFile(feePath, workPath, FeeFileStep::RenameToWork); failed.failed()) {
        FeeFailure("Abgleich_Umbenennen_fehlgeschlagen", failed);
        return false;
    }

    m_knownFees.reset();
    std::shared_ptr<DataXmlFile> stands;
    const long long takenAt = plat::fileClockNow();
    plat::WriteFailure saveFailure;
    const RewriteResult result = RewriteFeesFile(workPath, stands, saveFailure);
    if (result == RewriteResult::Unchanged) {
        // Nothing to write: the file goes back as it was, byte for byte.
        if (const plat::WriteFailure failed = renameFile(workPath, feePath, FeeFileStep::RenameBack); failed.failed()) {
            FeeFailure("Abgleich_Zurueck_fehlgeschlagen", failed);
            return false;
        }
        AdoptCurrentIdentities();
        xmlplains::Forget(workPath);
        KnowFeeFile(stands, feePath, plat::fileStamp(feePath), takenAt);
        if (synced)
            *synced = std::move(stands);
        return true;
    }
    if (result == RewriteResult::NotLoaded || result == RewriteResult::SaveFailed) {
        // The fee file was not replaced: the old one comes back under its name.
        if (const plat::WriteFailure failed = renameFile(workPath, feePath, FeeFileStep::RenameBack); failed.failed()) {
            FeeFailure("Abgleich_Zurueck_fehlgeschlagen", failed);
            return false;
        }
        if (result == RewriteResult::NotLoaded)
            FeeMessage("Abgleich_nicht_lesbar", feePath);
        else
            FeeFailure("Abgleich_Speichern_fehlgeschlagen", saveFailure);
        return false;
    }
    AdoptCurrentIdentities();
    if (const plat::WriteFailure failed = removeFile(workPath); failed.failed())
        FeeFailure("Abgleich_Loeschen_fehlgeschlagen", failed);
    xmlplains::Forget(workPath);
    if (synced)
        *synced = std::move(stands);
    return true;
}


CDatenManagerLogic::RewriteResult CDatenManagerLogic::RemakeFeesFile(const std::string& path,
                                                                    std::shared_ptr<DataXmlFile>& read,
                                                                    std::shared_ptr<DataXmlFile>& made)
{
    read = std::make_shared<DataXmlFile>(kRootName, "");
    // A file without our root element is no fee file, however it parses; one
    // cut short holds fewer records than it had, which must not be taken
    // for members that left. Only the names are looked at; the fees go over
    // as they stand.
    const bool loaded = LoadWholeFile(*read, path, m_cipher, IsFeeNameField);
    m_editRowTexts.clear();
    if (!loaded)
        return RewriteResult::NotLoaded;
    made = MakeFeesFile(*read);
    if (!made)
        return RewriteResult::NoRecords;
    // A save that changed no member's names, nor the years, leaves the fee
    // file as it is.
    return SameContent(read->m_root, made->m_root) ? RewriteResult::Unchanged : RewriteResult::Written;
}

CDatenManagerLogic::RewriteResult CDatenManagerLogic::RewriteFeesFile(const std::string& workPath,
                                                                     std::shared_ptr<DataXmlFile>& result,
                                                                     plat::WriteFailure& failure)
{
    const plat::WaitCursor waiting;
    std::shared_ptr<DataXmlFile> read, made;
    const RewriteResult remade = RemakeFeesFile(workPath, read, made);
    if (remade == RewriteResult::Unchanged)
        result = std::move(read);
    if (remade != RewriteResult::Written)
        return remade;
    xmlplains::EncipheredFields none(m_cipher);
    const std::string feePath = BuildDataFileWritePath(kFeeFile);
    if (feePath.empty())
        return RewriteResult::SaveFailed;
    if (const plat::WriteResult written = SaveEnciphered(*made, none, feePath); !written) {
        failure = written.failure;
        return RewriteResult::SaveFailed;
    }
    result = made;
    return RewriteResult::Written;
}

std::shared_ptr<DataXmlFile> CDatenManagerLogic::MakeFeesFile(const DataXmlFile& old)
{
    const XmlItem* first = old.m_root.GetItemConst(kRecordName);
    if (!first)
        return nullptr;
    auto made = std::make_shared<DataXmlFile>(kRootName);
    DataXmlFile& document = *made;
    document.SetDeclaration(kDeclaration);
    const auto years = FeeYears(m_language);
    const int rows = m_list.GetItemCount();
    const auto index = [](int i) { return static_cast<std::size_t>(i); };
    const std::vector<int> order = RowsInFileOrder();

    // Each row takes at most one old record, and each record goes to at most
    // one row: namesakes keep their own records.
    struct OldRecord {
        const XmlItem* item;
        std::string exact, caseAside;
        int namesake = 0; // the how-manieth record under exactly its names
        int row = -1;
    };
    std::vector<OldRecord> records;
    {
        std::unordered_map<std::string, int> counted;
        for (const XmlItem* record = first; record; record = record->GetNextSibling()) {
            const Identity names{record->GetItemPlain(kFeeNachname, m_cipher),
                                 record->GetItemPlain(kFeeVorname, m_cipher),
                                 record->GetItemPlain(kFeeGebDatum, m_cipher)};
            OldRecord& added = records.emplace_back(OldRecord{record, MemberKey(names, false), MemberKey(names, true)});
            added.namesake = counted[added.exact]++;
        }
    }
    std::vector<bool> taken(index(rows), false);
    auto place = [&](OldRecord& record, int row) {
        record.row = row;
        taken[index(row)] = true;
    };

    // A row kept for a member takes that member's record, whatever the row
    // is called now: the how-manieth under the names it was kept under.
    std::unordered_map<std::string, std::vector<int>> keptFor;
    for (int row = 0; row < rows; ++row) {
        const RowRecord* rec = RecordOf(row);
        if (!rec || !rec->hasIdentity)
            continue;
        std::vector<int>& byNamesake = keptFor[MemberKey(rec->identity, false)];
        if (byNamesake.size() <= index(rec->namesake))
            byNamesake.resize(index(rec->namesake) + 1, -1);
        if (byNamesake[index(rec->namesake)] < 0)
            byNamesake[index(rec->namesake)] = row;
    }
    for (OldRecord& record : records) {
        const auto kept = keptFor.find(record.exact);
        if (kept != keptFor.end() && index(record.namesake) < kept->second.size() &&
            kept->second[index(record.namesake)] >= 0)
            place(record, kept->second[index(record.namesake)]);
    }

    // The records left go by their names, case aside, each to the first row
    // not yet taken: first to rows kept for a member whose own record is not
    // there, only when the names differ in case (a record under the very
    // names is another namesake's); then to rows added since, by their names
    // now, those alike in case before the others.
    struct Candidates {
        std::vector<int> rows;
        std::size_t next = 0; // rows before it are taken
    };
    using ByName = std::unordered_map<std::string, Candidates>;
    ByName keptAside, addedAlike, addedAside;
    for (int row : order) {
        if (taken[index(row)])
            continue;
        const RowRecord* rec = RecordOf(row);
        if (rec && rec->hasIdentity) {
            keptAside[MemberKey(rec->identity, true)].rows.push_back(row);
        } else {
            const Identity now = CurrentIdentity(row);
            addedAlike[MemberKey(now, false)].rows.push_back(row);
            addedAside[MemberKey(now, true)].rows.push_back(row);
        }
    }
    const auto otherSpelling = [&](const OldRecord& record, int row) {
        return MemberKey(RecordOf(row)->identity, false) != record.exact;
    };
    const auto anyRow = [](const OldRecord&, int) { return true; };
    const auto placeLeft = [&](ByName& byName, bool caseAside, auto fits) {
        for (OldRecord& record : records) {
            if (record.row >= 0)
                continue;
            const auto found = byName.find(caseAside ? record.caseAside : record.exact);
            if (found == byName.end())
                continue;
            Candidates& candidates = found->second;
            while (candidates.next < candidates.rows.size() && taken[index(candidates.rows[candidates.next])])
                ++candidates.next;
            for (std::size_t i = candidates.next; i < candidates.rows.size(); ++i) {
                if (!taken[index(candidates.rows[i])] && fits(record, candidates.rows[i])) {
                    place(record, candidates.rows[i]);
                    break;
                }
            }
        }
    };
    placeLeft(keptAside, true, otherSpelling);
    placeLeft(addedAlike, false, anyRow);
    placeLeft(addedAside, true, anyRow);

    std::vector<int> recordOf(index(rows), -1); // per row, its record's index
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].row >= 0)
            recordOf[index(records[i].row)] = static_cast<int>(i);

    // A record left that none of the list's members held when the fee file
    // was read (a second record of one member) is a fee nobody deleted: it
    // stays while a member of its names does. Its values are deciphered
    // only for this.
    const auto holdsFee = [this](const XmlItem& record) {
        XmlItem::Position pos = record.GetFirstChildPosition();
        while (pos) {
            const XmlItem* field = record.GetNextChild(pos);
            if (field->GetName().starts_with(kFeeYearPrefix) && !field->DecipheredValue(m_cipher).empty())
                return true;
        }
        return false;
    };
    // The rows of each name, case aside, in the member file's order: as the
    // fee file knows them, and as they are named now.
    std::optional<std::unordered_map<std::string, std::vector<int>>> known, named;
    const auto rowsNamed = [&](const std::string& caseAside) {
        if (!known) {
            known.emplace();
            named.emplace();
            for (int row : order) {
                const RowRecord* rec = RecordOf(row);
                if (rec && rec->hasIdentity)
                    (*known)[MemberKey(rec->identity, true)].push_back(row);
                (*named)[MemberKey(CurrentIdentity(row), true)].push_back(row);
            }
        }
        for (const auto* byName : {&*known, &*named})
            if (const auto found = byName->find(caseAside); found != byName->end())
                return found->second;
        return std::vector<int>();
    };
    std::vector<std::pair<const XmlItem*, int>> surplus; // kept, under that row's names
    for (std::size_t i = 0; i < records.size(); ++i) {
        OldRecord& record = records[i];
        if (record.row >= 0)
            continue;
        // A member's record whose member left the list goes with him.
        if (const auto held = m_heldRecords.find(record.exact);
            held != m_heldRecords.end() && record.namesake < held->second)
            continue;
        const std::vector<int> members = rowsNamed(record.caseAside);
        if (members.empty() || !holdsFee(*record.item))
            continue;
        // The one member of its names takes it in place of his own record
        // when that holds no fee. Otherwise it stays beside their records:
        // among namesakes nobody can tell whose it is.
        const int taker = members.front();
        const int own = recordOf[index(taker)];
        if (members.size() > 1 || (own >= 0 && holdsFee(*records[static_cast<std::size_t>(own)].item))) {
            surplus.emplace_back(record.item, taker);
            continue;
        }
        if (own >= 0)
            records[static_cast<std::size_t>(own)].row = -1;
        record.row = taker;
        recordOf[index(taker)] = static_cast<int>(i);
    }

    xmlplains::EncipheredFields fields(m_cipher);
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
    };

    // One record per row, in the member file's order (a member no longer in
    // the list keeps none, a row without one gets an empty one): the n-th
    // member of a name there holds the n-th record of it here, after a
    // restart too. The surplus records follow, after every member's own.
    for (int row : order) {
        const int own = recordOf[index(row)];
        addRecord(row, own >= 0 ? records[static_cast<std::size_t>(own)].item : nullptr);
    }
    for (const auto& [item, row] : surplus)
        addRecord(row, item);

    {
        const plat::WaitCursor waiting;
        plat::runWhilePainting([&] { fields.Finish(); });
    }
    return made;
}

// --- Reading the fee file ahead

struct CDatenManagerLogic::FeeReadAhead {
    std::string path;
    std::shared_ptr<DataXmlFile> file; // read by the first step
    // The file's stamp before it was read, and when that was taken: none
    // when the file changed while it was read, or did not read whole.
    std::optional<plat::FileStamp> stamp;
    long long readAt = 0;
    std::vector<const XmlItem*> values;
};

std::shared_ptr<DataXmlFile> CDatenManagerLogic::KnownFeeFile(const std::string& path)
{
    if (!m_knownFees || m_knownFees->path != path)
        return nullptr;
    const std::optional<plat::FileStamp> now = plat::fileStamp(path);
    if (!now || !(*now == m_knownFees->stamp) || plat::stampMayHideChange(m_knownFees->stamp, m_knownFees->takenAt)) {
        m_knownFees.reset();
        return nullptr;
    }
    return m_knownFees->file;
}

void CDatenManagerLogic::KnowFeeFile(std::shared_ptr<DataXmlFile> file, const std::string& path,
                                     const std::optional<plat::FileStamp>& stamp, long long takenAt)
{
    m_knownFees.reset();
    const std::optional<plat::FileStamp> now = plat::fileStamp(path);
    if (file && stamp && now && *now == *stamp)
        m_knownFees = KnownFees{std::move(file), path, *stamp, takenAt};
}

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
        ahead->readAt = plat::fileClockNow();
        ahead->stamp = plat::fileStamp(ahead->path);
        ahead->file = std::make_shared<DataXmlFile>(kRootName, "");
        // The plug-in's form is left to the commands: they may ask the user.
        if (!ahead->file->Load(ahead->path, false) || ahead->file->m_root.GetItem(XmlItem::kCDataName)) {
            m_feeReadAhead.reset();
            return false;
        }
        if (!ahead->file->RootElementRead() || !ahead->file->LoadedWhole() || plat::fileStamp(ahead->path) != ahead->stamp)
            ahead->stamp.reset();
        ahead->values = ahead->file->Values();
        return true;
    }
    if (!ahead->file->DecipherValues(ahead->values, m_cipher, kValuesAStep))
        return true;
    if (m_feeReadAhead == ahead) {
        m_feeReadAhead.reset();
        KnowFeeFile(ahead->file, ahead->path, ahead->stamp, ahead->readAt);
    }
    return false;
}

// --- The rename note

namespace {

// Back from MemberKey's exact form; false when the text is none.
bool ParseMemberKey(std::string_view key, std::string* names[3])
{
    for (int i = 0; i < 3; ++i) {
        const std::size_t colon = key.find(':');
        if (colon == std::string_view::npos || colon == 0 || colon > 9)
            return false;
        std::size_t length = 0;
        for (char c : key.substr(0, colon)) {
            if (c < '0' || c > '9')
                return false;
            length = length * 10 + static_cast<std::size_t>(c - '0');
        }
        if (key.size() - colon - 1 < length)
            return false;
        *names[i] = std::string(key.substr(colon + 1, length));
        key.remove_prefix(colon + 1 + length);
    }
    return key.empty();
}

std::vector<std::string> SplitFields(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string field; std::getline(in, field, ';');)
        out.push_back(field);
    if (!text.empty() && text.back() == ';')
        out.emplace_back();
    return out;
}

} // namespace

std::string CDatenManagerLogic::RenameNoteLines(const std::vector<SavedRow>& rows) const
{
    // What a load derives: each row the member it names, namesakes counted
    // over the rows the note does not name; every record under a name held.
    std::unordered_map<std::string, int> counted;
    std::vector<std::string> plain;
    std::vector<std::string> heads;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SavedRow& row = rows[i];
        const std::string key = MemberKey(row.saved, false);
        if (row.hasIdentity && SameTexts(row.identity, row.saved) && row.namesake == counted[key]) {
            ++counted[key];
            continue;
        }
        heads.push_back("Zeile=" + std::to_string(i) + ";" + (row.hasIdentity ? "1" : "0") + ";"
                        + std::to_string(row.namesake) + ";");
        plain.push_back(key);
        plain.push_back(row.hasIdentity ? MemberKey(row.identity, false) : std::string());
    }
    const std::size_t rowTexts = plain.size();
    std::vector<int> heldCounts;
    for (const auto& [key, held] : m_heldRecords) {
        const auto found = counted.find(key);
        if ((found == counted.end() ? 0 : found->second) != held) {
            plain.push_back(key);
            heldCounts.push_back(held);
        }
    }
    for (const auto& [key, count] : counted) {
        if (count && !m_heldRecords.count(key)) {
            plain.push_back(key);
            heldCounts.push_back(0);
        }
    }
    if (plain.empty())
        return {};
    std::vector<std::string_view> views(plain.begin(), plain.end());
    const std::vector<std::string> enciphered = m_cipher.EncryptMany(views);
    std::string lines;
    for (std::size_t i = 0; i < heads.size(); ++i)
        lines += heads[i] + enciphered[2 * i] + ";" + enciphered[2 * i + 1] + "\n";
    for (std::size_t i = rowTexts; i < plain.size(); ++i)
        lines += "Gehalten=" + enciphered[i] + ";" + std::to_string(heldCounts[i - rowTexts]) + "\n";
    return lines;
}

std::optional<std::string> CDatenManagerLogic::FeeFileChecksum(plat::WriteFailure* unread) const
{
    // The file the sync reads: a work file left without its fee file becomes it.
    const std::string work = plat::programFileToWrite(DataFileRel(kFeeWorkFile));
    const std::string path = exists(work) && !exists(plat::programFileToWrite(DataFileRel(kFeeFile)))
                                 ? work
                                 : plat::programFileToRead(DataFileRel(kFeeFile));
    if (!plat::fileExists(path))
        return std::nullopt;
    errno = 0;
    const std::optional<std::string> bytes = plat::readFile(path, plat::FileKind::ClubData);
    if (!bytes) {
        if (unread)
            *unread = {Kind::ReadSource, path, errno};
        return std::nullopt;
    }
    return plat::contentChecksum(*bytes);
}

bool CDatenManagerLogic::ReadRenameNote(const std::string& memberChecksum)
{
    const std::string notePath = plat::programFileToRead(DataFileRel(kRenameNote));
    // One that does not read may hold a renamed member's record: the sync
    // and the save keep off it until it reads or is gone.
    const auto damaged = [&] {
        m_damagedNote = notePath;
        return false;
    };
    const std::optional<std::string> note = plat::readFile(notePath, plat::FileKind::ClubData);
    if (!note || note->empty() || note->back() != '\n')
        return damaged();
    std::vector<std::pair<std::string, std::string>> lines;
    {
        std::stringstream in(*note);
        for (std::string line; std::getline(in, line);) {
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos)
                return damaged();
            lines.emplace_back(line.substr(0, equals), line.substr(equals + 1));
        }
    }
    const auto isChecksum = [](const std::string& text) {
        return text.size() == 8 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
    };
    if (lines.empty() || lines[0].first != "Beitraege" || !isChecksum(lines[0].second))
        return damaged();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto& [name, value] = lines[i];
        const std::size_t fields = SplitFields(value).size();
        if (!(name == "Mitglieder" && isChecksum(value)) && !(name == "Zeile" && fields == 5)
            && !(name == "Gehalten" && fields == 2))
            return damaged();
    }
    // Written for the fee file as it stands: once the sync has replaced it,
    // the note is spent.
    const std::optional<std::string> fees = FeeFileChecksum();
    if (!fees || lines[0].second != *fees)
        return false;

    struct Row {
        bool hasIdentity = false;
        int namesake = 0;
        std::string saved, identity; // enciphered keys
    };
    std::map<std::size_t, Row> noted;
    std::vector<std::pair<std::string, int>> held;
    bool found = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto& [name, value] = lines[i];
        if (name == "Mitglieder") {
            if (found)
                break;
            found = value == memberChecksum;
            continue;
        }
        if (!found)
            continue;
        const std::vector<std::string> fields = SplitFields(value);
        try {
            if (name == "Zeile" && fields.size() == 5)
                noted[std::stoul(fields[0])] = Row{fields[1] == "1", std::stoi(fields[2]), fields[3], fields[4]};
            else if (name == "Gehalten" && fields.size() == 2)
                held.emplace_back(fields[0], std::stoi(fields[1]));
        } catch (const std::exception&) {
            return damaged();
        }
    }
    if (!found)
        return false;

    const auto decipher = [this](const std::string& text) {
        return text.empty() ? std::optional<std::string>("") : m_cipher.DecryptChecked(text);
    };
    std::unordered_map<std::string, int> counted;
    m_savedRows.clear();
    for (int r = 0; r < m_list.GetItemCount(); ++r) {
        SavedRow& row = m_savedRows.emplace_back();
        row.saved = CurrentIdentity(r);
        const std::string key = MemberKey(row.saved, false);
        if (const auto it = noted.find(static_cast<std::size_t>(r)); it != noted.end()) {
            const std::optional<std::string> saved = decipher(it->second.saved);
            const std::optional<std::string> identity = decipher(it->second.identity);
            std::string* names[3] = {&row.identity.nachname, &row.identity.vorname, &row.identity.gebDat};
            if (!saved || !identity || (it->second.hasIdentity && !ParseMemberKey(*identity, names))) {
                m_savedRows.clear();
                return damaged();
            }
            if (*saved == key) {
                row.hasIdentity = it->second.hasIdentity;
                row.namesake = it->second.namesake;
                if (!row.hasIdentity)
                    row.identity = {};
                continue;
            }
            row.identity = {};
        }
        row.hasIdentity = true;
        row.identity = row.saved;
        row.namesake = counted[key]++;
    }
    std::map<std::string, int> heldRecords(counted.begin(), counted.end());
    for (const auto& [text, count] : held) {
        const std::optional<std::string> key = decipher(text);
        if (!key) {
            m_savedRows.clear();
            return damaged();
        }
        if (key->empty())
            continue;
        if (count > 0)
            heldRecords[*key] = count;
        else
            heldRecords.erase(*key);
    }
    m_heldRecords = std::move(heldRecords);
    m_savedChecksum = memberChecksum;
    return true;
}

void CDatenManagerLogic::RemoveRenameNote()
{
    // One that stays holds only for the member and fee files it names.
    const std::string note = plat::programFileToWrite(DataFileRel(kRenameNote));
    if (plat::fileExists(note))
        (void)plat::removeFile(note);
}

bool CDatenManagerLogic::RefusedForDamagedNote()
{
    if (m_damagedNote.empty())
        return false;
    if (plat::entryKind(m_damagedNote) == plat::EntryKind::Missing) {
        m_damagedNote.clear();
        return false;
    }
    FeeMessage("Abgleich_Notiz_nicht_lesbar", m_damagedNote);
    return true;
}
