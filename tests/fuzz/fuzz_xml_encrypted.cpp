// The encrypted form of an XML file, read with the encryption plug-in
// installed in the program folder. The first byte chooses what the rest is:
//   even: the whole file as it lies on disk (DATALEN, CDATA, Base64 ...);
//   odd:  the clear text inside, encrypted by the plug-in under the empty
//         password every reader uses, so the decrypted parse is reached.
#include "core/base64coder.h"
#include "core/dataxmlfile.h"
#include "fuzz_support.h"
#include "platform/paths.h"
#include "platform/plugin.h"

#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::init();
    std::error_code ec;
    std::filesystem::copy_file(VELMORA_TEST_ENCRYPTION_PLUGIN,
                               plat::fsPath(fuzzsupport::path(plat::kEncryptionPluginFile)),
                               std::filesystem::copy_options::overwrite_existing, ec);
    fuzzsupport::check(!ec && plat::loadEncryptionInterface(), "the plug-in loads");
    return 0;
}

namespace {

std::string encryptedFile(const std::string& clear)
{
    const VelmoraEncryptionInterface* plugin = plat::loadEncryptionInterface();
    std::string text = clear;
    text.push_back('\0');
    unsigned char* out = nullptr;
    std::size_t length = 0;
    fuzzsupport::check(plugin->Encrypt(reinterpret_cast<const unsigned char*>(text.data()), text.size(), "", &out,
                                       &length) != 0,
                       "encrypt");
    CBase64Coder coder;
    coder.Encode(out, length);
    plugin->FreeBuffer(&out);
    return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<SPIELPLAN DATALEN=\"" + std::to_string(length) +
           "\">\r\n  <![CDATA[" + coder.GetEncoded() + "]]>\r\n</SPIELPLAN>\r\n";
}

void walk(const XmlItem& item)
{
    XmlItem::Position pos = item.GetFirstChildPosition();
    while (pos) {
        for (const XmlItem* same = item.GetNextChild(pos); same; same = same->GetNextSibling()) {
            (void)same->GetItemInt("BAHN");
            walk(*same);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::beginInput();
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Once the wrong-password question is answered Yes: the reader tries
    // again and must still come to an end.
    fuzzsupport::ui().answers.push_back(data[0] & 2 ? plat::IDYES : plat::IDNO);
    fuzzsupport::writeFile("Spielplan/fuzz.xml", data[0] & 1 ? encryptedFile(rest) : rest);

    DataXmlFile file("SPIELPLAN", "");
    file.Load(fuzzsupport::path("Spielplan/fuzz.xml"), true);
    walk(file.m_root);
    fuzzsupport::check(fuzzsupport::ui().messageCount <= 2, "at most one question and its repeat");
    return 0;
}
