// The certificates, whose pages are not drawn yet: the command makes the
// documents folder and writes nothing.
#include "pdf/pdfausgabe.h"

std::string CPdfAusgabe::WriteCertificates(const std::string&)
{
    return {};
}
