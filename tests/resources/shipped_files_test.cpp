// The tests start from the data files as the build makes them. What the
// program writes into its own folder while it runs (`make run`: a history,
// the chosen language) must not reach them, or a run before `make test`
// changes what the tests see.
#include "platform/filewriter.h"
#include "platform/paths.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using ShippedFiles = testsupport::ProgramFolderTest;

TEST_F(ShippedFiles, WhatTheProgramWroteIntoItsFolderNeverReachesATest)
{
    const std::string rel = "Sonstiges/Geschrieben_" + std::to_string(::getpid()) + ".ini";
    const std::string written = plat::joinPath(VELMORA_PROGRAM_DIR, rel);
    ASSERT_TRUE(plat::writeFileAtomic(written, "[Mannschaften]\r\n0=Altdorf\r\n").ok);

    copyShippedResources();
    const bool reached = exists(rel);
    std::filesystem::remove(plat::fsPath(written));

    EXPECT_FALSE(reached);
    EXPECT_TRUE(exists("Sprachen/deutsch.dll"));
    EXPECT_TRUE(exists("Startkarten/Zielbewerb.pdf"));
}

} // namespace
