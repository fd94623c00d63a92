#pragma once
// What the club and the member dialog share: texts from one language
// section, the salutation and title boxes that complete what is typed (the
// completion switch hears every key of the dialog), and the picture frame
// with its file choice.

#include "controls/autocompletecombo.h"

#include <QDialog>
#include <string>
#include <utility>
#include <vector>

class CDatenManagerLogic;
class CPictureCtrl;

class CClubDataEntryDialog : public QDialog {
    Q_OBJECT
public:
    CClubDataEntryDialog(CDatenManagerLogic& owner, QWidget* parent);
    ~CClubDataEntryDialog() override;

    CAutoCompleteCombo* m_anrede = nullptr; // 1055
    CAutoCompleteCombo* m_titel = nullptr;  // 1056
    CPictureCtrl* m_picture = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Call once every control is made.
    void WatchKeys();
    // A control whose text (title, label or button text) is a key of `section`.
    void AddText(QWidget* widget, const char* key) { m_texts.emplace_back(widget, key); }
    void SetTexts(const char* section);
    void LoadSalutationLists();
    // Shows the picture at `path`, none for a path that does not load.
    void ShowPictureFile(const std::string& path);
    // The file-open dialog for a bitmap: its path, or "" when cancelled.
    std::string ChooseBitmapFile();

    CDatenManagerLogic& m_owner;

private:
    void Complete(CAutoCompleteCombo* box);

    CCompletionKeyWatch m_keyWatch;
    std::vector<std::pair<QWidget*, const char*>> m_texts;
};
