#include "core/xmlplains.h"

#include "core/stringcipher.h"
#include "core/xmlitem.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace xmlplains {

namespace {

// The files known, the one used last at the end. Bounded in files and in
// values: the manager reads three files and writes a fourth aside.
constexpr std::size_t kFilesKept = 8;
constexpr std::size_t kValuesKept = std::size_t{2} << 20;

// Looked up by the texts as they stand in a document, without a copy. An
// enciphered text begins with its random salt: its first bytes and its
// length spread the texts as well as the whole would.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const
    {
        return std::hash<std::string_view>()(text.substr(0, 32)) ^ (text.size() * 0x9E3779B97F4A7C15ull);
    }
};
using Plains = std::unordered_map<std::string, cipherengine::KnownPlain, TextHash, std::equal_to<>>;

struct KnownFile {
    std::string path;
    Plains plains;
};

// Readers decipher on a thread of their own while the window paints.
struct Store {
    std::mutex mutex;
    std::vector<KnownFile> files;
    unsigned generation = 0;
    bool enabled = true;

    // What was known under another cipher generation holds no more.
    void Check()
    {
        if (generation == CStringCipher::Generation())
            return;
        files.clear();
        generation = CStringCipher::Generation();
    }
    KnownFile& FileOf(const std::string& path)
    {
        auto it = std::find_if(files.begin(), files.end(), [&](const KnownFile& f) { return f.path == path; });
        if (it == files.end()) {
            files.push_back(KnownFile{path, {}});
            return files.back();
        }
        std::rotate(it, it + 1, files.end());
        return files.back();
    }
    void Trim()
    {
        std::size_t values = 0;
        for (const KnownFile& f : files)
            values += f.plains.size();
        while (files.size() > 1 && (files.size() > kFilesKept || values > kValuesKept)) {
            values -= files.front().plains.size();
            files.erase(files.begin());
        }
    }
};

Store& store()
{
    static Store s;
    return s;
}

bool keeping()
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.enabled;
}

} // namespace

std::vector<cipherengine::KnownPlain> Find(const std::vector<std::string_view>& stored)
{
    std::vector<cipherengine::KnownPlain> out(stored.size());
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.Check();
    if (!s.enabled || s.files.empty())
        return out;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        for (auto f = s.files.rbegin(); f != s.files.rend(); ++f) {
            const auto it = f->plains.find(stored[i]);
            if (it != f->plains.end()) {
                out[i] = it->second;
                break;
            }
        }
    }
    return out;
}

void Remember(const std::string& path, const std::vector<const XmlItem*>& items, bool replace)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.Check();
    if (!s.enabled || path.empty())
        return;
    // A text carried over from another file is known as it was there.
    std::vector<const cipherengine::KnownPlain*> plains(items.size(), nullptr);
    for (std::size_t i = 0; i < items.size(); ++i) {
        plains[i] = items[i]->KnownPlainOfValue();
        for (auto f = s.files.rbegin(); !plains[i] && f != s.files.rend(); ++f) {
            const auto it = f->plains.find(items[i]->GetValue());
            if (it != f->plains.end())
                plains[i] = &it->second;
        }
    }
    Plains kept;
    KnownFile& file = s.FileOf(path);
    // Written anew, a file mostly holds the texts it held: they stay where
    // they are, and only when the texts it no longer holds are many is what
    // is known of it made afresh.
    const bool afresh = replace && file.plains.size() > 2 * items.size() + 1024;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!plains[i])
            continue;
        auto& to = afresh ? kept : file.plains;
        const auto it = to.find(items[i]->GetValue());
        if (it == to.end())
            to.emplace(items[i]->GetValue(), *plains[i]);
        else if (it->second.text != plains[i]->text || it->second.ok != plains[i]->ok)
            it->second = *plains[i];
    }
    if (afresh)
        file.plains = std::move(kept);
    s.Trim();
}

void Forget(const std::string& path)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.files, [&](const KnownFile& f) { return f.path == path; });
}

void ForgetAll()
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.files.clear();
}

void SetEnabledForTesting(bool enabled)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.files.clear();
    s.enabled = enabled;
}

EncipheredFields::EncipheredFields(const CStringCipher& cipher)
    : m_cipher(cipher)
{
}

void KeepFields(const XmlItem& record, std::vector<StoredField>& fields)
{
    std::size_t at = 0;
    XmlItem::Position pos = record.GetFirstChildPosition();
    while (pos) {
        const XmlItem* field = record.GetNextChild(pos);
        if (field->IsCData() || field->IsComment())
            continue;
        if (at >= fields.size() || fields[at].name != field->GetName()) {
            fields.resize(at);
            fields.push_back(StoredField{field->GetName(), {}, {}});
        }
        StoredField& f = fields[at++];
        if (f.text != field->GetValue())
            f.text = field->GetValue();
        const cipherengine::KnownPlain* plain = field->KnownPlainOfValue();
        if (!plain)
            f.plain.known = false;
        else if (!f.plain.known || f.plain.ok != plain->ok || f.plain.text != plain->text)
            f.plain = *plain;
    }
    fields.resize(at);
}

const StoredField* FindField(const std::vector<StoredField>& fields, std::string_view name)
{
    for (const StoredField& f : fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

XmlItem* EncipheredFields::Add(XmlItem& record, std::string_view name, std::string_view plain, std::string_view former,
                               const cipherengine::KnownPlain* known)
{
    XmlItem* item = record.AddItem(name, {});
    if (item)
        m_pending.push_back(Pending{item, std::string(plain), former, known ? *known : cipherengine::KnownPlain{}});
    return item;
}

XmlItem* EncipheredFields::Add(XmlItem& record, std::string_view name, std::string_view plain, const StoredField* former)
{
    return former ? Add(record, name, plain, former->text, &former->plain) : Add(record, name, plain);
}

XmlItem* EncipheredFields::Carry(XmlItem& record, std::string_view name, const XmlItem& former)
{
    XmlItem* item = record.AddItem(name, former.GetValue());
    if (!item)
        return nullptr;
    if (const cipherengine::KnownPlain* plain = former.KnownPlainOfValue(); plain && plain->ok)
        item->SetEncipheredValue(former.GetValue(), plain->text);
    return item;
}

void EncipheredFields::Finish()
{
    // What is not known of a former text the files known may know.
    std::vector<std::string_view> formers;
    std::vector<std::size_t> asked;
    for (std::size_t i = 0; i < m_pending.size(); ++i) {
        if (!m_pending[i].known.known && !m_pending[i].former.empty()) {
            formers.push_back(m_pending[i].former);
            asked.push_back(i);
        }
    }
    std::vector<cipherengine::KnownPlain> found = Find(formers);
    for (std::size_t j = 0; j < asked.size(); ++j)
        m_pending[asked[j]].known = std::move(found[j]);
    const bool keep = keeping();
    std::vector<std::string_view> fresh;
    std::vector<std::size_t> freshOf;
    for (std::size_t i = 0; i < m_pending.size(); ++i) {
        const Pending& p = m_pending[i];
        if (keep && cipherengine::KeepsPlain(p.former, p.known, p.plain)) {
            p.item->SetEncipheredValue(p.former, p.plain);
        } else {
            fresh.push_back(p.plain);
            freshOf.push_back(i);
        }
    }
    const std::vector<std::string> made = m_cipher.EncryptMany(fresh);
    for (std::size_t j = 0; j < made.size(); ++j)
        m_pending[freshOf[j]].item->SetEncipheredValue(made[j], fresh[j]);
    m_pending.clear();
}

} // namespace xmlplains
