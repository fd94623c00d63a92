/*
 * Checks heat numbers while they are typed. The hook set by Connect passes the text to its box's
 * handler, Refuse judges it and shows the message, and a text returned by the handler is written
 * back into the box.
 */
#include "printing/heatrange.h"

#include "core/inifile.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "event/viewdata.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QComboBox>
#include <QLineEdit>

int CHeatRangeCheck::HighestHeat() const
{
    return m_view.m_modeSpecialSchedule ? m_view.m_scheduleHeatCount : m_view.m_list.GetItemCount();
}

// True means refused, with the message already shown. Of 8 heats, 8 is accepted while 0 and 9 are
// refused; the last heat is read afresh at each edit.
bool CHeatRangeCheck::Refuse(const std::string& text) const
{
    const int heat = ReadCellInteger(text);
    if (heat != 0 && heat <= HighestHeat())
        return false;
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, m_view.m_languageName);
    lang::showMessage(texts, 11, lang::Caption::Information, plat::MB_OK | plat::MB_ICONEXCLAMATION, m_owner);
    return true;
}

std::optional<std::string> CHeatRangeCheck::OnEditChangeVon(const std::string& text) const
{
    if (!Refuse(text))
        return std::nullopt;
    return "1";
}

std::optional<std::string> CHeatRangeCheck::OnEditChangeBis(const std::string& text) const
{
    if (!Refuse(text))
        return std::nullopt;
    return std::to_string(HighestHeat());
}

void CHeatRangeCheck::Connect(QComboBox* von, QComboBox* bis) const
{
    // textEdited comes from typing only, never from setEditText.
    auto hook = [this](QComboBox* box, std::optional<std::string> (CHeatRangeCheck::*check)(const std::string&) const) {
        if (!box || !box->lineEdit())
            return;
        // The box is the connection's context object, so the connection ends when the box is
        // destroyed.
        QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box, [this, box, check](const QString& text) {
            if (const std::optional<std::string> reset = (this->*check)(plat::fromQString(text)))
                box->setEditText(plat::toQString(*reset));
        });
    };
    hook(von, &CHeatRangeCheck::OnEditChangeVon);
    hook(bis, &CHeatRangeCheck::OnEditChangeBis);
}
