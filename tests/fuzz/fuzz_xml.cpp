// The XML reader as every reader of the program uses it (DataXmlFile, decrypt
// after load, no plug-in installed), then the tree written back as the
// club-data writers write it, read again and written once more.
#include "core/dataxmlfile.h"
#include "fuzz_support.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::init();
    return 0;
}

namespace {

// Walks the tree as the readers do: by name, along the same-named chains.
void walk(const XmlItem& item, int depth)
{
    XmlItem::Position pos = item.GetFirstChildPosition();
    while (pos) {
        const XmlItem* child = item.GetNextChild(pos);
        for (const XmlItem* same = child; same; same = same->GetNextSibling()) {
            (void)same->GetItemInt("DURCHGANG");
            (void)same->GetItemValue("Nachname");
            walk(*same, depth + 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::beginInput();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The root name of the club data or of the schedules, by the input's length.
    const char* root = size % 2 ? "RURUVOVUZUDAVA" : "SPIELPLAN";
    fuzzsupport::writeFile("Sonstiges/fuzz.xml", bytes);

    DataXmlFile file(root, "");
    const bool loaded = file.Load(fuzzsupport::path("Sonstiges/fuzz.xml"), true);
    walk(file.m_root, 0);
    if (loaded) {
        file.SortByNachname();
        file.SortItemsNumeric("TASK", "Mitgliedsnummer", false);
        fuzzsupport::check(file.Save(fuzzsupport::path("Sonstiges/out.xml"), CXmlFile::kAttributeLimit),
                           "a loaded tree can be saved");
        // Saved without being parsed back or not: it reads back as the same tree.
        fuzzsupport::check(file.ReadsBackAsWritten(CXmlFile::kAttributeLimit), "a saved tree reads back as it was");
        DataXmlFile again(root, "");
        // What the program wrote it must read again.
        fuzzsupport::check(again.Load(fuzzsupport::path("Sonstiges/out.xml"), true), "a saved tree loads");
        walk(again.m_root, 0);
        again.Save(fuzzsupport::path("Sonstiges/out.xml"), CXmlFile::kAttributeLimit);
    }
    fuzzsupport::removeAll("Sonstiges");
    return 0;
}
