#pragma once
// The documents folder, the external PDF reader and the blank forms: the
// view's side of every PDF the program writes or ships.

#include <string>

class CGleitorViewData;

namespace pdf {

// Makes sure "Dokumente" exists in the folder the program writes in
// (plat::writeFolder: beside the program, or the user's own), telling the
// user once when it was made, and returns that folder, in which the
// documents go to "Dokumente"; empty, after an error box, when the folder
// cannot be made.
std::string GetDocumentsFolder(const CGleitorViewData& view);
// Hands the PDF file to the external reader, asking for the reader when
// none is set and the desktop has no opener. While m_pdfPrintOnly is
// set the file goes to the system's print command instead, and the mark
// is cleared.
void OpenPdfInReader(CGleitorViewData& view, const std::string& file);
// A blank form of "Startkarten": the file that section "Dateien" of
// "Startkarten\einstellung.ini" names under `key`, shown in the reader.
void OpenBlankSheet(CGleitorViewData& view, const char* key);

} // namespace pdf
