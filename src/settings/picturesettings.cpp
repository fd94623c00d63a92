/*
 * Moves the picture settings between the file, plain values and the view, and works out how far
 * down a printout may start. Read turns the positional keys into Values, ApplyToView passes them
 * on with the margin limited by TopMarginOnPaper, and Write lays them out in the same order again.
 * The limit follows from the heights of the pictures whose flags are set.
 */
#include "settings/picturesettings.h"

#include "controls/bmpfile.h"
#include "event/viewdata.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <vector>

namespace picturesettings {

namespace {

// The order is the file format, since Read goes by position: path and flag alternate per picture,
// and the margin comes last.
const std::vector<const char*> kKeys = {
    "Pfad_LEV_Kopfzeile",    "Anzeige_LEV_Kopfzeile",    "Pfad_LEV_Fusszeile",   "Anzeige_LEV_Fusszeile",
    "Pfad_VEREIN_Kopfzeile", "Anzeige_VEREIN_Kopfzeile", "Pfad_VEREIN_Fusszeile", "Anzeige_VEREIN_Fusszeile",
    "Pfad_LEV_pdf",          "Pfad_LEV_pdf_Anzeige",     "Oberer_Rand"};

} // namespace

bool Reading::FlagSet(size_t picture) const
{
    // An index out of range or missing values count as not set.
    return opened && values && picture < kPictureCount && settings::IsFlagSet(values->flags[picture]);
}

Reading Read()
{
    const settings::SectionsRead read = settings::ReadSections(kFileName, {{1, kKeyCount}});
    Reading reading;
    reading.opened = read.opened;
    if (!read.opened || !read.values[0])
        return reading;
    const std::vector<std::string>& v = *read.values[0];
    Values values;
    for (size_t i = 0; i < kPictureCount; ++i) {
        // Picture 2, the club's header, takes its path from position 4 and its flag from position
        // 5.
        values.paths[i] = v[2 * i];
        values.flags[i] = v[2 * i + 1];
    }
    values.topMargin = v[10];
    reading.values = std::move(values);
    return reading;
}

float TopMarginValue(const std::string& text)
{
    return static_cast<float>(settings::DecimalValue(text));
}

namespace {

constexpr double kPaperFoot = 11.0;
constexpr double kFooterPictureBottom = 11.40;
constexpr double kRoomBelowHeader = 3.5;

// The height in inches of the picture the show flags choose of a pair (the
// association's before the club's), 100 pixels to the inch as printed; 0
// without one or when it cannot be read.
double ChosenPictureHeight(const Values& values, size_t association, size_t club)
{
    const std::string* path = nullptr;
    // The association's picture wins when both flags are set, even if its path is empty, which
    // then gives 0.
    if (settings::IsFlagSet(values.flags[association]))
        path = &values.paths[association];
    else if (settings::IsFlagSet(values.flags[club]))
        path = &values.paths[club];
    if (!path || path->empty())
        return 0.0;
    const QImage image = LoadBmpFile(*path, BmpReadRules::Printing());
    return image.isNull() ? 0.0 : image.height() / 100.0;
}

} // namespace

double LargestTopMargin(const Values& values)
{
    const double header = ChosenPictureHeight(values, 0, 2);
    const double footer = ChosenPictureHeight(values, 1, 3);
    // A footer of 120 pixels is 1.2 inches high and raises the foot to 10.2; one of 30 pixels
    // would give 11.1, so the paper's 11.0 holds.
    const double foot = footer > 0 ? std::min(kPaperFoot, kFooterPictureBottom - footer) : kPaperFoot;
    // With that foot of 10.2 and a header of 150 pixels, 10.2 - 1.5 - 3.5 leaves 5.2 inches.
    const double room = foot - header - kRoomBelowHeader;
    // In whole tenths, as the margin list offers them.
    return room > 0 ? std::floor(room * 10 + 1e-9) / 10 : 0.0;
}

double TopMarginOnPaper(const Values& values, bool& cut)
{
    const double stored = TopMarginValue(values.topMargin);
    // Set first so that both early returns report a cut; only a margin within the limits clears
    // it.
    cut = true;
    if (stored < 0.0)
        return 0.0;
    // The stored number is single precision: "5.4" is a hair above 5.4.
    const double largest = LargestTopMargin(values);
    if (stored > largest + 1e-4)
        return largest;
    cut = false;
    return stored;
}

void ApplyToView(const Reading& reading, CGleitorViewData& view)
{
    if (!reading.opened)
        return;
    if (reading.values) {
        view.m_sponsorPaths = reading.values->paths;
        bool cut = false;
        view.m_topMargin = TopMarginOnPaper(*reading.values, cut);
        view.m_topMarginCut = cut;
    }
    // Stands outside the check for values, so an opened file without them switches all pictures
    // off while the view keeps its paths and margin.
    for (size_t i = 0; i < kPictureCount; ++i)
        view.m_sponsorShow[i] = reading.FlagSet(i);
}

settings::WriteOutcome Write(const Values& values, plat::WriteFailure* failure)
{
    // Must match kKeys entry for entry.
    std::vector<std::string> plain;
    for (size_t i = 0; i < kPictureCount; ++i) {
        plain.push_back(values.paths[i]);
        plain.push_back(values.flags[i]);
    }
    plain.push_back(values.topMargin);
    return settings::WriteAnew(kFileName, {{"Landesverband", kKeys, std::move(plain)}}, failure);
}

} // namespace picturesettings
