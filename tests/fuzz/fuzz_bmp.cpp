// The bitmap decoder that every picture of the program goes through (the
// picture control, the association's header and footer pictures): the bytes
// decoded as they are, and as the file that holds them, then drawn scaled as
// the picture control draws them.
#include "controls/bmpfile.h"
#include "fuzz_support.h"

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
    const QImage image = DecodeBmp(bytes);
    fuzzsupport::writeFile("Sonstiges/bild.bmp", bytes);
    fuzzsupport::check(LoadBmpFile(fuzzsupport::path("Sonstiges/bild.bmp")) == image, "the file decodes as its bytes");
    if (image.isNull())
        return 0;

    // Every pixel comes from the file: at least one bit of it each.
    const long long pixels = static_cast<long long>(image.width()) * image.height();
    fuzzsupport::check(image.width() > 0 && image.height() > 0, "a decoded picture has pixels");
    fuzzsupport::check(pixels <= 8LL * static_cast<long long>(size), "no more pixels than the file holds bits");

    QImage target(64, 48, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter painter(&target);
    painter.drawImage(QRect(0, 0, 64, 48), image);
    return 0;
}
