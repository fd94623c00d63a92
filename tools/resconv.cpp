// resconv IN OUT: UTF-8 text with LF line ends -> Windows-1252 with CR LF.
// Fails on a character the code page cannot hold, naming its line.
#include "platform/text.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

// Reads IN whole, converts it line by line into a buffer, and opens OUT only after every line has
// converted, so a bad character leaves an existing OUT untouched.
int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::cerr << "usage: resconv IN OUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "resconv: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);

    std::string out;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool ok = true;
    // A last line without LF also gets CR LF; an empty input gives an empty output.
    while (std::getline(lines, line)) {
        ++number;
        // Input that already has CR LF would otherwise end up with CR CR LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string converted;
        if (!plat::utf8ToCp1252(line, converted)) {
            std::cerr << argv[1] << ":" << number << ": not representable in Windows-1252\n";
            // Carries on, so one run reports every bad line.
            ok = false;
        }
        out += converted;
        out += "\r\n";
    }
    if (!ok)
        return 1;
    std::error_code ec;
    // An error here is ignored: without the folder, opening OUT fails and is reported below.
    std::filesystem::create_directories(std::filesystem::path(argv[2]).parent_path(), ec);
    std::ofstream o(argv[2], std::ios::binary | std::ios::trunc);
    o << out;
    if (!o) {
        std::cerr << "resconv: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
