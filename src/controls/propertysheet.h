#pragma once
// A property sheet with a header banner above its tabs and its buttons in a
// column on the right. Each page comes with a header entry (title, subtitle,
// icon, colour, alignment) that the banner shows while the page is active.
// Page Down shows the previous page and Page Up the next one, both wrapping.

#include "controls/bannerctrl.h"

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <string>
#include <vector>

class QPushButton;
class QTabWidget;
class CMyPropertySheet;

// One page of a sheet. Its controls may be built at once, but it counts as
// created, and OnInitDialog runs, only when it is first shown in the sheet.
class CPropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit CPropertyPage(const std::string& title = std::string());
    ~CPropertyPage() override;

    // The tab's title (Windows-1252).
    void SetTitle(const std::string& title);
    std::string GetTitle() const { return m_title; }
    bool HasWindow() const { return m_initialised; }
    CMyPropertySheet* GetSheet() const { return m_sheet; }
    // Marks the page changed: the sheet's Apply button becomes usable.
    void SetModified(bool modified = true);

    virtual bool OnInitDialog() { return true; }
    virtual bool OnSetActive() { return true; }
    // False keeps the page: the sheet neither switches nor closes.
    virtual bool OnKillActive() { return true; }
    // Closing with OK or the Apply button; false keeps the sheet open.
    virtual bool OnApply()
    {
        OnOK();
        return true;
    }
    virtual void OnOK() {}
    virtual void OnCancel() {}

private:
    friend class CMyPropertySheet;
    std::string m_title;
    CMyPropertySheet* m_sheet = nullptr;
    bool m_initialised = false;
};

// Sheet flags, as the callers set them in m_psh.dwFlags.
enum : unsigned { PSH_NOAPPLYNOW = 0x80, PSH_HASHELP = 0x200 };

class CMyPropertySheet : public QDialog {
    Q_OBJECT
public:
    struct PageHeader {
        int icon = 0; // resource number of the icon, 0 for none
        std::string title;
        std::string subtitle;
        QColor backgroundColor; // invalid: the system's window colour
        int alignment = 0;      // 0 left, 1 centre, 2 right
    };

    struct SheetHeader {
        unsigned dwFlags = 0;
    } m_psh;

    CMyPropertySheet(const std::string& caption, QWidget* parent = nullptr, int selectPage = 0);
    ~CMyPropertySheet() override;

    // The page stays the caller's; the sheet only shows it.
    void AddPage(CPropertyPage* page, const PageHeader& header);
    void UpdateHeader();

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    int GetActiveIndex() const;
    CPropertyPage* GetActivePage() const { return GetPage(GetActiveIndex()); }
    // Activating a page creates it on its first activation.
    bool SetActivePage(int index);
    bool SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

    // Runs the sheet: plat::IDOK or plat::IDCANCEL.
    int DoModal();

    CBannerCtrl& Banner() { return m_banner; }
    QTabWidget* TabControl() const { return m_tabs; }
    // OK, Cancel, Apply, Help; nullptr for those the sheet has none of.
    QPushButton* Button(int which) const;
    enum { ButtonOk, ButtonCancel, ButtonApply, ButtonHelp };

    void accept() override;
    void reject() override;
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CPropertyPage;
    void OnInitDialog();
    void tabChanged(int index);
    void activate(int index);
    bool applyPages();
    void pageModified();

    CBannerCtrl m_banner;
    std::vector<QPointer<CPropertyPage>> m_pages;
    std::vector<PageHeader> m_headers;
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_buttons[4] = {nullptr, nullptr, nullptr, nullptr};
    int m_startPage = 0;
    int m_shownIndex = -1;
    bool m_initialised = false;
    bool m_switching = false;
    bool m_filtering = false;
};
