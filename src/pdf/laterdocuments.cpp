// The team start cards and the certificates, whose pages are not drawn yet:
// their commands make the documents folder and write nothing.
#include "pdf/pdfausgabe.h"

std::string CPdfAusgabe::WriteStartCardFront(const std::string&)
{
    return {};
}

std::string CPdfAusgabe::WriteStartCardBack(const std::string&)
{
    return {};
}

std::string CPdfAusgabe::WriteStartCardBothSides(const std::string&)
{
    return {};
}

std::string CPdfAusgabe::WriteCertificates(const std::string&)
{
    return {};
}
