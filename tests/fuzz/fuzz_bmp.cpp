// A bitmap file through the reader, by the rules of pictures on screen and
// of printed pictures, and drawn on a page as the printouts draw header
// pictures. Whatever both rules read, they read alike; the file reads as its
// bytes do, and a picture on screen has no more pixels than its file has
// bits. The seeds in corpus/bmp are small pictures of each header form, made
// by hand or by Qt: the program itself writes no bitmap files.
#include "controls/bmpfile.h"
#include "fuzz_support.h"
#include "platform/drawsurface.h"
#include "platform/filewriter.h"
#include "printing/printlayout.h"

#include <QImage>
#include <QPainter>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::beginInput();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // A header of a few bytes can promise a picture of 256 MB, which the
    // printing rules then fill: such inputs cost all the time and reach
    // nothing that smaller pictures do not. The limit is checked by the
    // same test as the program's.
    BmpReadRules screenRules;
    BmpReadRules printingRules = BmpReadRules::Printing();
    screenRules.maxPixels = printingRules.maxPixels = 1 << 22;
    const QImage screen = DecodeBmp(bytes, screenRules);
    const QImage printed = DecodeBmp(bytes, printingRules);
    fuzzsupport::check(screen.isNull() || printed.isNull() || screen == printed, "both rules read alike");
    if (!screen.isNull()) {
        const long long pixels = static_cast<long long>(screen.width()) * screen.height();
        fuzzsupport::check(pixels <= 8LL * static_cast<long long>(size), "no more pixels than the file holds bits");
    }

    // Drawing a picture of many millions of pixels only measures Qt's
    // scaling; the reader has done its work on it above.
    if (printed.isNull() || static_cast<long long>(printed.width()) * printed.height() > (1 << 20))
        return 0;
    const std::string path = fuzzsupport::programFolder() + "/picture.bmp";
    if (!plat::writeFileAtomic(path, bytes).ok)
        return 0;
    fuzzsupport::check(LoadBmpFile(path) == screen, "the file reads as its bytes");
    QImage page(80, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    plat::PainterSurface surface(painter, plat::PainterSurface::Device{10, 10, 80, 100, true});
    CPrintLayout layout(0, 0, 80, 100, &surface);
    layout.PrintBitmap(0.5, 0.5, 1.5, 3.5, path);
    return 0;
}
