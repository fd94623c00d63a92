/*
 * Keeps at most one QTranslator of its own in the application and remembers its language.
 * setQtLanguage swaps it, and standardButtonText reads whatever texts are in force at that moment.
 * The application object must exist before a translator is installed.
 */
#include "platform/qtlanguage.h"

#include "platform/text.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>

namespace plat {

namespace {

struct Installed {
    // The application owns the translator as its parent; QPointer turns null when it is deleted
    // there.
    QPointer<QTranslator> translator;
    std::string language;
};

Installed& installed()
{
    static Installed state;
    return state;
}

// The language files that Qt has translations for, by the language they hold.
std::string qtLanguageOf(std::string_view languageName)
{
    if (equalsNoCase(languageName, "deutsch"))
        return "de";
    return {};
}

} // namespace

bool setQtLanguage(std::string_view languageName)
{
    const std::string language = qtLanguageOf(languageName);
    Installed& state = installed();
    if (state.translator && state.language == language)
        return true;
    // The old translator goes before the new one loads, so a failed load leaves English and an
    // empty language, and the next call tries again.
    if (state.translator) {
        QCoreApplication::removeTranslator(state.translator);
        delete state.translator;
    }
    state.language.clear();
    if (language.empty())
        return true;

    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_") + QString::fromStdString(language),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    state.translator = translator;
    state.language = language;
    return true;
}

std::string qtLanguage()
{
    return installed().translator ? installed().language : std::string();
}

QString standardButtonText(QDialogButtonBox::StandardButton button)
{
    // Never shown: the box only makes Qt create the button with its text.
    QDialogButtonBox box;
    QPushButton* made = box.addButton(button);
    return made ? made->text() : QString();
}

} // namespace plat
