// "languageSys.dat" and the language files as the windows read them: the
// language's name in each of the ways it is read (and checked, for it becomes
// part of a path), the chooser's listing, the message texts with their
// captions, the main frame's banner texts and title, and then one of the
// windows' uses: the main menu translated afresh, the view's columns of
// every mode, or a language switch, which rebuilds the menu and relabels the
// columns.
//
// Byte 0: bits 0-1 the file the rest becomes: 0 "languageSys.dat", 1
// "Sprachen\deutsch.dll", 2 "Sprachen\englisch.dll" (3 as 0); bits 3-4 the
// windows' use: 0 the menu, 1 the view's modes, 2 the switch to the language
// of bit 2, 3 the view's modes and then that switch. The main frame and the
// view live for the whole run, as they do in the program. Each use builds
// menus or columns anew, which costs far more than reading the texts: an
// input runs one of them.
#include "app/mainframe.h"
#include "app/menuresource.h"
#include "core/inifile.h"
#include "core/language.h"
#include "platform/commands.h"
#include "fuzz_support.h"
#include "platform/filewriter.h"
#include "platform/text.h"
#include "view/gleitorview.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <string>

namespace {

// A menu bar as BuildMainMenu leaves it, before any translation.
class UntranslatedMenu {
public:
    UntranslatedMenu() { BuildMainMenu(&m_bar, [](QMenu*) {}, {}); }

    // Made untranslated again: every item shows its resource text, and the
    // language popup holds its placeholder alone, as a menu just built.
    // (Building a menu costs far more than translating it.)
    QMenuBar& Reset()
    {
        resetItems(&m_bar);
        return m_bar;
    }

    QMenuBar& Bar() { return m_bar; }

    // Every item's text, command and state, in menu order.
    static std::string Describe(QWidget* container)
    {
        std::string out;
        for (QAction* action : container->actions()) {
            out += plat::fromQString(action->text()) + "|" + std::to_string(CommandRouter::CommandOf(action)) + "|"
                   + (action->isEnabled() ? "1" : "0") + (action->isChecked() ? "1" : "0") + "\n";
            if (QMenu* sub = action->menu())
                out += "{" + Describe(sub) + "}";
        }
        return out;
    }

private:
    static void resetItems(QWidget* container)
    {
        for (QAction* action : container->actions()) {
            if (action->isSeparator())
                continue;
            const QVariant text = action->property("resourceText");
            if (!text.isValid()) {
                // A language the translation put into the language popup.
                container->removeAction(action);
                delete action;
                continue;
            }
            action->setText(text.toString());
            if (QMenu* sub = action->menu()) {
                if (text.toString() == QLatin1String(kLanguagePopupKey))
                    resetLanguagePopup(sub);
                resetItems(sub);
            }
        }
    }

    static void resetLanguagePopup(QMenu* popup)
    {
        for (QAction* action : popup->actions())
            if (CommandRouter::CommandOf(action) == cmd::LanguageFirst
                && action->property("resourceText").isValid())
                return;
        // The translation gave the placeholder's place to the languages.
        auto* placeholder = new QAction(QString::fromLatin1(kLanguagePlaceholderKey), popup);
        CommandRouter::SetCommandOf(placeholder, cmd::LanguageFirst);
        placeholder->setProperty("resourceText", placeholder->text());
        placeholder->setStatusTip(QString::fromUtf8(cmd::promptLine(cmd::LanguageFirst)));
        popup->insertAction(popup->actions().value(0), placeholder);
    }

    QMenuBar m_bar;
};

struct Windows {
    CMainFrame frame;
    CGleitorView* view = nullptr;
    UntranslatedMenu menu;
    Windows()
    {
        frame.OnCreate();
        view = new CGleitorView;
        frame.SetView(view);
        view->OnInitialUpdate();
    }
};

Windows* g_windows = nullptr;

Windows& windows()
{
    return *g_windows;
}

const char* const kFiles[] = {"languageSys.dat", "Sprachen/deutsch.dll", "Sprachen/englisch.dll"};
std::string g_original[3];

// The name must leave no way out of "Sprachen".
void checkName(const std::string& name)
{
    fuzzsupport::check(name.empty() || lang::isListedLanguage(name), "only a listed language is used");
    fuzzsupport::check(name.find_first_of("/\\") == std::string::npos, "a language name holds no separator");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept to the end of the process: tearing down the main window's
    // application at exit trips over Qt's own clean-up.
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    fuzzsupport::init();
    lang::setChosenLanguage("deutsch");
    for (int i = 0; i < 3; ++i)
        g_original[i] = plat::readFile(fuzzsupport::path(kFiles[i])).value_or("");
    g_windows = new Windows;
    // Translated again after a reset, the menu is what translating a menu
    // just built gives.
    Windows& w = windows();
    QMenuBar fresh;
    BuildMainMenu(&fresh, [](QMenu*) {}, {});
    w.frame.TranslateMenu(&fresh);
    for (int i = 0; i < 2; ++i) {
        w.frame.TranslateMenu(&w.menu.Reset());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    fuzzsupport::check(UntranslatedMenu::Describe(&fresh) == UntranslatedMenu::Describe(&w.menu.Bar()),
                       "a menu made untranslated again translates as a new one");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::beginInput();
    if (size == 0)
        return 0;
    const int which = data[0] % 4 == 3 ? 0 : data[0] % 4;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzzsupport::writeFile(kFiles[which], rest);

    // The name, each way a window reads it.
    for (auto mode : {lang::SysFileMode::CreateAndKeep, lang::SysFileMode::ReadOnly,
                      lang::SysFileMode::ReadOnlyNoCase})
        checkName(lang::readLanguageName(mode));
    for (const std::string& name : lang::listLanguages(true))
        (void)lang::languageFileHasSections(name);

    // Texts of messages and captions.
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, lang::readLanguageName());
    for (auto caption : {lang::Caption::Fehler, lang::Caption::Information, lang::Caption::Warnung,
                         lang::Caption::Frage, lang::Caption::Gruppe})
        (void)lang::captionText(texts, caption);
    for (int n = 1; n <= 110; ++n)
        (void)lang::messageText(texts, n);

    // The main frame's banner texts and title.
    Windows& w = windows();
    w.frame.LoadBannerTexts();
    w.frame.SetMainWindowTitle(texts.GetValue("PROGRAM_HEADER", "MainHeader", ""));

    const int use = (data[0] >> 3) & 3;
    if (use == 0) {
        // A menu translated afresh.
        w.frame.TranslateMenu(&w.menu.Reset());
    }
    if (use == 1 || use == 3) {
        w.view->SetupTarget1Event();
        w.view->SetupTarget2Event();
        w.view->SetupTeamGroupA();
    }
    if (use >= 2) {
        // The switch relabels the columns of the mode the view is in.
        w.frame.OnLanguage((data[0] >> 2) & 1);
        checkName(w.frame.LanguageName());
    }

    // The file written is put back, and "languageSys.dat", where the
    // program writes the name chosen. The language file not written stays as
    // the program last read it.
    fuzzsupport::writeFile(kFiles[which], g_original[which]);
    if (which != 0)
        fuzzsupport::writeFile(kFiles[0], g_original[0]);
    // The menus a language switch replaced go now, as the event loop would
    // let them go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
