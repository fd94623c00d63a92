// "languageSys.dat" and the language files as the windows read them: the
// language's name in each of the ways it is read (and checked, for it becomes
// part of a path), the chooser's listing, the main frame's menu, banner texts
// and title, the view's columns of every mode, a language switch that
// relabels them, and the message texts with their captions.
//
// Byte 0 chooses the file the rest becomes: 0 "languageSys.dat", 1
// "Sprachen\deutsch.dll", 2 "Sprachen\englisch.dll" (3 as 0); bit 2 which
// language the switch goes to. The main frame and the view live for the
// whole run, as they do in the program.
#include "app/mainframe.h"
#include "app/menuresource.h"
#include "core/inifile.h"
#include "core/language.h"
#include "fuzz_support.h"
#include "platform/filewriter.h"
#include "view/gleitorview.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <string>

namespace {

struct Windows {
    CMainFrame frame;
    CGleitorView* view = nullptr;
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

    // The main frame: a menu translated afresh, banner texts, title; the view
    // in every mode; then a language switch, which relabels the columns.
    Windows& w = windows();
    QMenuBar bar;
    BuildMainMenu(&bar, [](QMenu*) {}, {});
    w.frame.TranslateMenu(&bar);
    w.frame.LoadBannerTexts();
    w.frame.SetMainWindowTitle(texts.GetValue("PROGRAM_HEADER", "MainHeader", ""));
    w.view->SetupTarget1Event();
    w.view->SetupTarget2Event();
    w.view->SetupTeamGroupA();
    w.frame.OnLanguage((data[0] >> 2) & 1);
    checkName(w.frame.LanguageName());

    for (int i = 0; i < 3; ++i)
        fuzzsupport::writeFile(kFiles[i], g_original[i]);
    // The menus a language switch replaced go now, as the event loop would
    // let them go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
