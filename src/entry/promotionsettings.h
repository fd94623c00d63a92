#pragma once
// The promotion and relegation settings of a championship, as their dialog
// edits them: for the promoted and for the relegated places a range of places
// (from, to), a symbol of at most two characters and a text printed beneath
// the standings. Every accepted change goes into the view at once; OK copies
// all eight into the view and saves the event, Cancel writes nothing to disk.

#include <array>
#include <string>
#include <vector>

class CGleitorViewData;
class QWidget;

class CAufAbsteigerLogic {
public:
    // The eight settings, in the order of the event file's keys.
    enum Setting {
        AufsteigerPlatz,
        AufsteigerPlatz2,
        AufsteigerSymbol,
        AufsteigerEingabe,
        AbsteigerPlatz,
        AbsteigerPlatz2,
        AbsteigerSymbol,
        AbsteigerEingabe,
        SettingCount
    };
    static bool IsPlace(Setting s);
    static bool IsSymbol(Setting s);
    // The view's field of a setting.
    static std::string CGleitorViewData::*ViewField(Setting s);

    explicit CAufAbsteigerLogic(CGleitorViewData& view);
    virtual ~CAufAbsteigerLogic() = default;

    void SetOwner(QWidget* owner) { m_owner = owner; }

    // Section "Einstellungen"; empty texts without a language file.
    struct Texts {
        std::string caption, ok, cancel;
        std::string titlePromotion, titleRelegation;
        std::string from, place, to, place2, text;
    };
    const Texts& GetTexts() const { return m_texts; }

    // The dialog's defaults, replaced by the view's settings that are set,
    // and the place lists 1 to the number of rows.
    void OnInitDialog();

    // A place typed: taken when it is empty or a place of the list; another
    // is reported and stays in the field, and the view keeps its place.
    void OnPlaceTyped(Setting place, const std::string& text);
    // Entry `index` of a place list chosen.
    void OnPlacePicked(Setting place, int index);
    // A symbol longer than two characters is reported and emptied; an empty
    // one leaves the view's symbol until OK.
    void OnSymbolChanged(Setting symbol, const std::string& text);
    void OnTextChanged(Setting text, const std::string& value);

    // OK: false, after a message, while a place that was refused as typed has
    // not been corrected; otherwise the eight settings go into the view, the
    // event is saved and the dialog ends with OK.
    bool OnButtonOk();
    // The first place refused and not corrected since, or SettingCount.
    Setting FirstRefusedPlace() const;

    std::array<std::string, SettingCount> m_working;
    std::vector<std::string> m_placeEntries;

private:
    void ShowMessage(int number, bool error) const;

    CGleitorViewData& m_view;
    QWidget* m_owner = nullptr;
    Texts m_texts;
    std::array<bool, SettingCount> m_refused{};
};
