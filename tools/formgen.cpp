// formgen FOLDER: draws the blank forms shipped in "Startkarten" with the
// documents' own code, each named by its key in "einstellung.ini".
#include "pdf/pdfausgabe.h"
#include "platform/paths.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: formgen FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    plat::createFolders(folder);
    // Only the documents' own defaults, never a settings file lying about.
    plat::setProgramFolder(folder);
    CPdfAusgabe writer(nullptr);
    bool ok = writer.WriteBlankTargetCard(plat::joinPath(folder, "Zielbewerb.pdf"));
    ok = writer.WriteBlankRefereeReport(plat::joinPath(folder, "Spielbericht.pdf")) && ok;
    ok = writer.WriteBlankPlayerPass(plat::joinPath(folder, "Spielerpass.pdf")) && ok;
    ok = writer.WriteBlankTournamentForm(plat::joinPath(folder, "Turniere.pdf")) && ok;
    ok = writer.WriteBlankStartCardFront(plat::joinPath(folder, "Mannschaftskarte_Vorderseite.pdf")) && ok;
    ok = writer.WriteBlankStartCardBack(plat::joinPath(folder, "Mannschaftskarte_Rueckseite.pdf")) && ok;
    if (!ok) {
        std::fprintf(stderr, "formgen: a form could not be written into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
