#pragma once
// The modeless target entry dialogs: start number, name and the lane scores
// of one heat (CZielschiessen1Dlg, the view's slot m_pTarget1Dlg) or two
// heats (CZielschiessen2Dlg, m_pTarget2Dlg). What they do is
// CTargetEntryLogic; these classes only move the fields' contents in and out.
//
// The view creates one, stores it in its slot and calls CreateAndInit. When
// the dialog closes (OK, Abbrechen, the end of the rows) it hides and calls
// the close handler as its very last action; the handler is the view's
// CloseTarget1NamesDialog or CloseTarget2NamesDialog, which saves a
// row-editing run and must delete the dialog with deleteLater() because the
// call comes from one of the dialog's own slots.

#include "controls/autocompletecombo.h"
#include "entry/rowfollower.h"
#include "entry/targetentrylogic.h"

#include <QDialog>
#include <array>
#include <functional>

class CGleitorViewData;
class CUpDownButtons;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the two dialogs share; each of them names its own controls and texts.
class CTargetEntryDlg : public QDialog {
    Q_OBJECT
public:
    using CloseHandler = std::function<void()>;

    // Builds and fills the window and shows it. False when the window could
    // not be made.
    bool CreateAndInit();

    // Button 2 and the window's close command (Escape and the title bar's
    // close button reach it through reject()).
    void OnCancel();
    void reject() override;

    CTargetEntryLogic& Logic() { return m_logic; }

    // Fields -> members (true) or members -> fields (false). Writing the
    // fields runs none of their change handlers.
    void UpdateData(bool saveAndValidate);

protected:
    // The control numbers and the language keys of one of the dialogs.
    struct Layout {
        int heats;
        int startNumber, spin, startNumberLabel;
        int name, nameLabel;
        std::array<std::array<int, 4>, 2> lanes;
        std::array<int, 2> sums, sumLabels, groups;
        int total, totalLabel; // two heats only
        int next, back, del;
        // Keys of the dialog's section.
        const char* startNumberText;
        const char* nameText;
        std::array<const char*, 2> groupTexts, sumTexts;
        const char* totalText;
        const char* cancelText;
        const char* nextText;
        const char* backText;
        const char* deleteText;
    };
    CTargetEntryDlg(CGleitorViewData& view, const Layout& layout, CloseHandler closeHandler, QWidget* parent);

    // Sees every key press in the dialog's windows before they do.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildHeat(int heat);
    void SetTexts(const CIniTextFile& texts);
    void OnChangeLane(int heat, int lane);
    void OnChangeStartNumber();
    void OnDeltaPosStartNumber(int delta);
    void OnEditChangeName();
    void Run(CTargetEntryLogic::Result (CTargetEntryLogic::*handler)());
    void CloseThroughView();
    // The values not typed into take what the row shown holds now.
    void FollowShownRow();

    CGleitorViewData& m_view;
    const Layout m_layout;
    CloseHandler m_closeHandler;
    CTargetEntryLogic m_logic;
    CRowFollower m_follower;
    bool m_created = false;
    bool m_closing = false;
    int m_shownItemsRevision = -1;
    CCompletionKeyWatch m_keyWatch;

    QLabel* m_startNumberLabel = nullptr;
    QLineEdit* m_startNumber = nullptr;
    CUpDownButtons* m_spin = nullptr;
    QLabel* m_nameLabel = nullptr;
    CAutoCompleteCombo* m_name = nullptr;
    std::array<QGroupBox*, 2> m_groups{};
    std::array<std::array<QLineEdit*, 4>, 2> m_lanes{};
    std::array<QLineEdit*, 2> m_sums{};
    std::array<QLabel*, 2> m_sumLabels{};
    QLabel* m_totalLabel = nullptr;
    QLineEdit* m_total = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_delete = nullptr;
};

// One heat: dialog 136, texts of section "Zielschiessen 1".
class CZielschiessen1Dlg : public CTargetEntryDlg {
    Q_OBJECT
public:
    // Without a close handler the dialog empties the view's slot and deletes
    // itself later, as the view's close would (without saving).
    explicit CZielschiessen1Dlg(CGleitorViewData& view, CloseHandler closeHandler = {}, QWidget* parent = nullptr);
};

// Two heats: dialog 150, texts of section "Zielschiessen 2".
class CZielschiessen2Dlg : public CTargetEntryDlg {
    Q_OBJECT
public:
    explicit CZielschiessen2Dlg(CGleitorViewData& view, CloseHandler closeHandler = {}, QWidget* parent = nullptr);
};
