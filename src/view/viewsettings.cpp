// The settings sheet's command and the view's two readers of the settings
// file "Sonstiges\Eigenschafts_Werte.ini": the points for a win, a draw and a
// loss, and the list font with its colour.
#include "controls/propertysheet.h"
#include "core/inifile.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "platform/reportlistmodel.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "settings/proppagefont.h"
#include "settings/proppagelistview.h"
#include "settings/proppagepoints.h"
#include "settings/settingsfile.h"
#include "view/gleitorview.h"

#include <QPalette>

namespace {

// After the property sheet has run modally, the view reads the settings file back into its own
// members, and the list reader goes on to push font and text colour into the widget.
// m_listColouring links the list parts: while it is off, the default font returns and no text
// colour is given.
constexpr const char* kSheetSection = "EIGENSCHAFTEN";

} // namespace

void CGleitorView::ReadPoints()
{
    // These go in first, so a section that gives no values leaves 2, 1 and 0 rather than the
    // points of an earlier read.
    m_pointsWin = 2;
    m_pointsDraw = 1;
    m_pointsLoss = 0;
    const settingsfile::SectionRead read = settingsfile::ReadSection(settingsfile::kPoints);
    if (!read.values)
        return;
    const std::vector<std::string>& v = *read.values;
    m_pointsWin = ReadCellInteger(v[0]);
    m_pointsDraw = ReadCellInteger(v[1]);
    m_pointsLoss = ReadCellInteger(v[2]);
}

void CGleitorView::ReadListFont(plat::ReportListView* list)
{
    const ListFont defaults;
    const settingsfile::SectionRead read = settingsfile::ReadSection(settingsfile::kListView);
    // A file that did not open or has too few sections gives the default font, and a section that
    // was read replaces the fields one by one. If the file opened but the section gave no values,
    // the font stays as it was. m_listColouring changes only when values were read.
    if (!read.opened || read.sectionCount < settingsfile::kListView) {
        m_listFont = defaults;
    } else if (read.values) {
        const std::vector<std::string>& v = *read.values;
        m_listFont.face = v[0];
        // Integer division drops the fraction: 125 gives 12, and 1 to 9 give 0, for which no pixel
        // size is set below.
        m_listFont.size = ReadCellInteger(v[1]) / 10; // tenths of a point
        m_listFont.bold = settings::IsFlagSet(v[2]);
        m_listFont.italic = settings::IsFlagSet(v[3]);
        m_listFont.strikeOut = settings::IsFlagSet(v[4]);
        m_listFont.underline = settings::IsFlagSet(v[5]);
        m_listFont.red = ReadCellInteger(v[6]);
        m_listFont.green = ReadCellInteger(v[7]);
        m_listFont.blue = ReadCellInteger(v[8]);
        m_listColouring = settings::IsFlagSet(v[9]);
    }
    m_listFont.weight = m_listFont.bold ? 700 : 400;
    // The stored font shows only together with its colour.
    if (!m_listColouring)
        m_listFont = defaults;
    if (!list)
        return;

    QFont font(plat::toQString(m_listFont.face));
    // The height is the stored size itself, in pixels.
    if (m_listFont.size > 0)
        font.setPixelSize(m_listFont.size);
    font.setWeight(m_listFont.weight >= 700 ? QFont::Bold : QFont::Normal);
    font.setItalic(m_listFont.italic);
    font.setUnderline(m_listFont.underline);
    font.setStrikeOut(m_listFont.strikeOut);
    list->setFont(font);

    // Every row takes the text colour; selection, background and the
    // system's colours stay as they are.
    QPalette palette;
    // Without a colour the palette goes out with no role set, which also takes back a text colour
    // from an earlier call.
    if (const std::optional<QColor> colour = ListTextColour())
        palette.setColor(QPalette::Text, *colour);
    list->setPalette(palette);
    list->viewport()->update();
}

std::optional<QColor> CGleitorView::ListTextColour() const
{
    if (!m_listColouring)
        return std::nullopt;
    // The mask keeps the low byte, so each part stays within 0 to 255: a stored 300 becomes 44.
    return QColor(m_listFont.red & 0xFF, m_listFont.green & 0xFF, m_listFont.blue & 0xFF);
}

void CGleitorView::OnProperties()
{
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, m_languageName);
    auto text = [&texts](const char* key) { return texts.GetValue(kSheetSection, key, ""); };

    CMyPropertySheet sheet(text("DlgText"), nullptr, 0);
    // The member points at a local object, so it has to be cleared before this method returns.
    m_pPropertySheet = &sheet;
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;

    CPropPagePoints pointsPage;
    CPropPageListView listPage;
    // The font page is given the addresses of the other two, so they are declared before it and
    // outlive it.
    CPropPageFont fontPage(*this, &pointsPage, &listPage);
    fontPage.SetTitle(text("Schrift_Tab_Titel"));
    pointsPage.SetTitle(text("Punkte_Tab_Titel"));
    listPage.SetTitle(text("ListView_Tab_Titel"));

    auto header = [&text](const char* titleKey, const QColor& colour) {
        CMyPropertySheet::PageHeader entry;
        entry.title = text(titleKey);
        entry.backgroundColor = colour;
        return entry;
    };
    sheet.AddPage(&fontPage, header("Titel_Schrift", QColor(23, 130, 210)));
    pointsPage.m_strLanguage = m_languageName;
    listPage.m_strLanguage = m_languageName;
    sheet.AddPage(&pointsPage, header("Titel_Punkte", QColor(123, 130, 210)));
    sheet.AddPage(&listPage, header("Titel_ListView", QColor(128, 255, 255)));

    const int result = RunModalDialog(ViewDialog::Properties, [&sheet] { return sheet.DoModal(); });
    // The points are read again however the sheet was closed, the list font only after OK.
    ReadPoints();
    if (result == plat::IDOK)
        ReadListFont(GetListView());
    m_pPropertySheet = nullptr;
}
