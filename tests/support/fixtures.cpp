#include "support/fixtures.h"

#include "core/language.h"
#include "platform/filewriter.h"
#include "platform/foldercopy.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"

#include <filesystem>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

std::string builtProgramFolder()
{
    return VELMORA_BUILT_PROGRAM_DIR;
}

namespace {

// The thread's capabilities with CAP_DAC_OVERRIDE set or cleared in the
// effective set; false when the kernel refuses.
bool setFileOverride(bool on)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned bit = 1u << CAP_DAC_OVERRIDE;
    if (on)
        data[0].effective |= bit & data[0].permitted;
    else
        data[0].effective &= ~bit;
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

FileModesEnforced::FileModesEnforced()
{
    if (::geteuid() != 0) {
        m_active = true;
        return;
    }
    m_dropped = setFileOverride(false);
    m_active = m_dropped;
}

FileModesEnforced::~FileModesEnforced()
{
    if (m_dropped)
        setFileOverride(true);
}

void ProgramFolderTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_folder = plat::fromFsPath(std::filesystem::path(m_dir.path().toStdString()));
    plat::setProgramFolder(m_folder);
    plat::setSettingsFolder(plat::joinPath(m_folder, ".settings"));
    scriptedUi().reset();
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    plat::setCopyFaultForTesting(0);
    lang::setChosenLanguage({});
}

void ProgramFolderTest::TearDown()
{
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    plat::setCopyFaultForTesting(0);
    plat::setDurabilityLogForTesting(nullptr);
    lang::setChosenLanguage({});
    plat::setProgramFolder({});
    plat::setSettingsFolder({});
}

std::string ProgramFolderTest::path(std::string_view rel) const
{
    return plat::joinPath(m_folder, rel);
}

void ProgramFolderTest::copyShippedResources()
{
    namespace fs = std::filesystem;
    for (const char* sub : {"Sprachen", "Sonstiges", "Spielplan", "Startkarten"}) {
        const fs::path from = fs::path(builtProgramFolder()) / sub;
        if (!fs::exists(from))
            continue;
        fs::copy(from, plat::fsPath(path(sub)), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
}

void ProgramFolderTest::chooseLanguage(const std::string& name)
{
    writeFile("languageSys.dat", "[choosen]\r\nlanguage=" + name + "\r\n");
    lang::setChosenLanguage(name);
}

void ProgramFolderTest::writeFile(std::string_view rel, std::string_view bytes)
{
    const std::string p = path(rel);
    plat::createFolders(plat::folderOf(p));
    ASSERT_TRUE(plat::writeFileAtomic(p, bytes).ok) << p;
}

std::string ProgramFolderTest::readFile(std::string_view rel) const
{
    return plat::readFile(path(rel)).value_or(std::string());
}

bool ProgramFolderTest::exists(std::string_view rel) const
{
    return plat::fileExists(path(rel)) || plat::folderExists(path(rel));
}

} // namespace testsupport
