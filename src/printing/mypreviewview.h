#pragma once
// The print preview: a toolbar of eight buttons above the pages of the print
// view, which it shows one or two at a time, fitted into the window or
// zoomed. It draws a page when the user moves to it, in the order the user
// moves, and only the pages shown: the lane-card layouters step from the page
// they drew last (the same page again, one back or one forward). A repaint,
// a zoom or a resize shows the pages drawn already.
//
// The toolbar's texts come from the language file ("LEISTE_SEITENANSICHT");
// the page-count button always names the other choice. Close (58112), the
// snapshot (58119) and print (close, then 57607) are the main frame's
// commands: the preview asks for them through commandRequested.

#include "platform/commands.h"
#include "printing/printjob.h"

#include <QImage>
#include <QWidget>
#include <map>
#include <string>

class QPrinter;
class QPushButton;
class QScrollArea;

class CMyPreviewView : public QWidget {
    Q_OBJECT
public:
    // The toolbar's commands.
    enum Command : int {
        IdClose = cmd::PreviewClose,
        IdNumPage = cmd::PreviewNumPage,
        IdNext = cmd::PreviewNext,
        IdPrev = cmd::PreviewPrev,
        IdPrint = cmd::PreviewPrint,
        IdZoomIn = cmd::PreviewZoomIn,
        IdZoomOut = cmd::PreviewZoomOut,
        IdSnapshot = cmd::PreviewSnapshot,
        IdFilePrint = cmd::FilePrint,
    };
    enum ZoomState { ZoomOut = 0, ZoomMiddle = 1, ZoomIn = 2 };

    CMyPreviewView(CPrintView& view, QPrinter& printer, QWidget* parent = nullptr);
    ~CMyPreviewView() override;

    // The toolbar's texts: from the active language's file; when
    // "languageSys.dat" or that file cannot be read, a message built from
    // "Sprachen\englisch.dll" and the buttons keep their resource captions.
    // Returns 0: the preview opens in every case.
    int OnCreate();
    // Counts the pages through the view's page preparation and draws the
    // first page. False when the view refused the preview.
    bool SetPrintView();

    // The page-count button: enabled while zoomed out with more than one
    // page, captioned with the choice it makes.
    void OnUpdateNumPageChange();

    // The toolbar's own commands.
    void OnNextPage();
    void OnPrevPage();
    void OnNumPageChange();
    void OnZoomIn();
    void OnZoomOut();

    int CurrentPage() const { return m_nCurrentPage; }
    int MaxPage() const { return m_info.GetMaxPage(); }
    // The pages shown: one while zoomed in, else one or two.
    int PagesShown() const;
    int ZoomState() const { return m_nZoomState; }
    QPushButton* Button(int id) const;
    // The window that shows the pages (the snapshot's preview window).
    QWidget* PreviewWindow() const;
    // The picture of a page drawn for the pages shown; null when not drawn.
    QImage PageImage(int page) const;

    // The captions of the page-count button (Windows-1252).
    std::string m_strOnePage = "1 Seite";
    std::string m_strTwoPages = "2 Seiten";

signals:
    void commandRequested(int id);

private:
    class PageCanvas;
    void BuildToolBar();
    void SetCaption(int id, const std::string& text);
    // Shows the pages from `page` on; `navigated`: the user moved, so every
    // page shown is drawn again; otherwise only pages not drawn yet are.
    void SetCurrentPage(int page, bool navigated);
    void DrawShownPages(bool navigated);
    void UpdateToolBar();
    void RelayoutPages();
    void Execute(int id);

    CPrintView& m_view;
    QPrinter& m_printer;
    CPrintInfo m_info;
    bool m_prepared = false;
    int m_nCurrentPage = 1;
    int m_nPages = 1;        // pages shown while zoomed out
    int m_nZoomOutPages = 1; // the same, kept while zoomed
    int m_nZoomState = ZoomOut;
    double m_renderDpi = 96;
    std::map<int, QImage> m_drawn; // the pages drawn since the user last moved
    std::map<int, QPushButton*> m_buttons;
    QWidget* m_toolBar = nullptr;
    QScrollArea* m_pageArea = nullptr;
    PageCanvas* m_canvas = nullptr;
};
