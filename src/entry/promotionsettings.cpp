/*
 * Edits eight text settings in a working copy and mirrors accepted changes into the view, using a
 * table of member pointers indexed by Setting. OnInitDialog must run before the handlers, because
 * it builds the place list and lays the event's stored values over the defaults. The place
 * handlers also keep a refused flag for each setting. OnButtonOk consults these flags before it
 * copies the whole working set and saves the event.
 */
#include "entry/promotionsettings.h"

#include "controls/numberfield.h"
#include "core/inifile.h"
#include "core/language.h"
#include "event/viewdata.h"
#include "eventfile/eventfiles.h"
#include "platform/ui.h"

namespace {

constexpr const char* kSection = "Einstellungen";

} // namespace

bool CAufAbsteigerLogic::IsPlace(Setting s)
{
    return s == AufsteigerPlatz || s == AufsteigerPlatz2 || s == AbsteigerPlatz || s == AbsteigerPlatz2;
}

bool CAufAbsteigerLogic::IsSymbol(Setting s)
{
    return s == AufsteigerSymbol || s == AbsteigerSymbol;
}

std::string CGleitorViewData::*CAufAbsteigerLogic::ViewField(Setting s)
{
    // The entries must stand in the order of the Setting enum, since the value is the index:
    // AbsteigerPlatz is 4 and picks m_Absteiger_Platz. SettingCount is no valid argument.
    static constexpr std::string CGleitorViewData::*fields[SettingCount] = {
        &CGleitorViewData::m_Aufsteiger_Platz,  &CGleitorViewData::m_Aufsteiger_Platz_2,
        &CGleitorViewData::m_Aufsteiger_Symbol, &CGleitorViewData::m_Aufsteiger_Eingabe,
        &CGleitorViewData::m_Absteiger_Platz,   &CGleitorViewData::m_Absteiger_Platz_2,
        &CGleitorViewData::m_Absteiger_Symbol,  &CGleitorViewData::m_Absteiger_Eingabe,
    };
    return fields[s];
}

// The defaults stand in the order of Setting, so "**" at index 2 and "*" at index 6 are the two
// symbols.
CAufAbsteigerLogic::CAufAbsteigerLogic(CGleitorViewData& view)
    : m_working{"1", "2", "**", "**)", "3", "5", "*", "*)"}
    , m_view(view)
{
}

void CAufAbsteigerLogic::OnInitDialog()
{
    // Nothing is reported without a language file: the texts stay empty.
    CIniTextFile file(4);
    lang::loadLanguageFile(file, m_view.m_languageName);
    auto text = [&file](const char* key) { return file.GetValue(kSection, key, ""); };
    m_texts.caption = text("DlgText");
    m_texts.ok = text("Text_OK");
    m_texts.cancel = text("Text_Cancel");
    m_texts.titlePromotion = text("Text_Titel_Aufsteiger");
    m_texts.from = text("Text_von");
    m_texts.place = text("Text_Platz");
    m_texts.to = text("Text_bis");
    m_texts.place2 = text("Text_Platz2");
    m_texts.text = text("Text_Eingabe");
    m_texts.titleRelegation = text("Text_Titel_Absteiger");

    // Emptied first, so that a second opening does not append the places again. Entry i holds the
    // number i + 1, on which OnPlacePicked relies.
    m_placeEntries.clear();
    for (int n = 1; n <= m_view.m_list.GetItemCount(); ++n)
        m_placeEntries.push_back(std::to_string(n));

    // A setting the event holds replaces the dialog's default; an empty one does not.
    for (int s = 0; s < SettingCount; ++s) {
        const std::string& stored = m_view.*ViewField(static_cast<Setting>(s));
        if (!stored.empty())
            m_working[static_cast<size_t>(s)] = stored;
    }
    // A refusal left from an earlier opening would otherwise block OK.
    m_refused.fill(false);
}

void CAufAbsteigerLogic::OnPlaceTyped(Setting place, const std::string& text)
{
    // The working copy takes even a refused text; the flag keeps it from being saved. With 10 rows
    // "10" is accepted, while "0", "11" and "3x" set the flag and leave the view's field alone.
    m_working[place] = text;
    std::string& field = m_view.*ViewField(place);
    // Digits alone: "3x" is no place.
    const std::optional<int> n = ReadWholeNumber(text);
    if (text.empty() || (n && *n >= 1 && *n <= m_view.m_list.GetItemCount())) {
        field = text;
        m_refused[place] = false;
        return;
    }
    m_refused[place] = true;
    ShowMessage(29, true);
}

void CAufAbsteigerLogic::OnPlacePicked(Setting place, int index)
{
    // An index outside the list changes nothing, not even a pending refusal.
    if (index < 0 || index >= static_cast<int>(m_placeEntries.size()))
        return;
    m_working[place] = std::to_string(index + 1);
    m_view.*ViewField(place) = m_working[place];
    m_refused[place] = false;
}

void CAufAbsteigerLogic::OnSymbolChanged(Setting symbol, const std::string& text)
{
    m_working[symbol] = text;
    if (text.size() > 2) {
        ShowMessage(36, false);
        // After "***" the working copy is empty while the view still has its last accepted symbol;
        // OnButtonOk then overwrites that with the empty text.
        m_working[symbol].clear();
        return;
    }
    if (!text.empty())
        m_view.*ViewField(symbol) = text;
}

void CAufAbsteigerLogic::OnTextChanged(Setting text, const std::string& value)
{
    // Free text is not checked, and unlike a symbol an empty one reaches the view at once.
    m_working[text] = value;
    m_view.*ViewField(text) = value;
}

CAufAbsteigerLogic::Setting CAufAbsteigerLogic::FirstRefusedPlace() const
{
    // Only the place handlers set these flags, so the result is a place or SettingCount.
    for (int s = 0; s < SettingCount; ++s)
        if (m_refused[static_cast<size_t>(s)])
            return static_cast<Setting>(s);
    return SettingCount;
}

bool CAufAbsteigerLogic::OnButtonOk()
{
    // A place the dialog refused would otherwise reach the file as typed.
    if (FirstRefusedPlace() != SettingCount) {
        ShowMessage(29, true);
        return false;
    }
    // This also writes defaults nobody touched: an event without a promotion symbol holds "**"
    // after OK.
    for (int s = 0; s < SettingCount; ++s)
        m_view.*ViewField(static_cast<Setting>(s)) = m_working[static_cast<size_t>(s)];
    eventfile::SaveEvent(m_view);
    return true;
}

void CAufAbsteigerLogic::ShowMessage(int number, bool error) const
{
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, m_view.m_languageName);
    plat::messageBox(lang::messageText(texts, number),
                     lang::captionText(texts, error ? lang::Caption::Fehler : lang::Caption::Information),
                     plat::MB_OK | (error ? plat::MB_ICONSTOP : plat::MB_ICONINFORMATION), m_owner);
}
