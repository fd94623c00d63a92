#pragma once
// The modeless result list of the lane-card entry: the games of the heat
// being entered with the results stored so far, filled once when it opens.
// It lives in its owner's result-list slot; OK, Escape and the close box
// have the owner release it (CBahnkartenDlg::ReleaseResultList).

#include "controls/bannerctrl.h"
#include "entry/ergebnislistelogic.h"

#include <QDialog>
#include <QFont>

class CBahnkartenDlg;
class CCellStyleListCtrl;
class QPushButton;

class CErgebnisListeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CErgebnisListeDlg(CBahnkartenDlg& owner, QWidget* parent = nullptr);

    // Builds the window, fills it and shows it. True in every case.
    bool CreateAndFill();
    // The result-list factory the lane-card dialog calls: a filled, shown list.
    static QWidget* Open(CBahnkartenDlg& owner);

    void OnButtonOk();
    void OnButtonCancel();
    void reject() override;

    CCellStyleListCtrl* ResultList() const { return m_resultList; }
    const CBannerCtrl& Banner() const { return m_banner; }

private:
    void BuildControls();
    void Fill(bool finalPairs);
    void ReleaseThroughOwner();

    CBahnkartenDlg& m_owner;
    CBannerCtrl m_banner;
    CCellStyleListCtrl* m_resultList = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QFont m_listFont;
    bool m_releasing = false;
};
