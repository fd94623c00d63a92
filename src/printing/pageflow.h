#pragma once
// A printout that runs as long as its list: its parts (a row with what
// belongs to it, a block's heading, a note) go one below the other, and a
// part that would reach below the page's foot begins a new page. Every page
// begins with the printout's head, and a block that goes on from one page
// to the next has its heading again below it.
//
// Each call lays the printout out from its first part, so that a page comes
// out the same whether it is drawn alone, among the others or only counted.
// Each part is measured by drawing it on a surface that draws nothing, so a
// part may be drawn more than once: whatever it changes besides the page
// must come out the same every time.
//
//     CPageFlow flow(page, number, foot, head);
//     flow.SetHeading(columnHeads, ruleDown);
//     for (...) flow.Place(row);
//     flow.SetHeading({});
//     flow.Place(officials);
//     int pages = flow.Pages();

#include <functional>
#include <memory>

class CPrintLayout;

class CPageFlow {
public:
    // Draws at `row` (inches) and returns the row where what follows begins.
    using Part = std::function<double(CPrintLayout& page, double row)>;
    // The same, told whether it is the first part below its block's
    // heading on the page.
    using BlockPart = std::function<double(CPrintLayout& page, double row, bool blockTop)>;
    // What runs the height of a block on one page (rules down a grid): drawn
    // once the block's last part on the page is placed, from the row where
    // its heading begins there to the row where that part ends; `ends` tells
    // whether the block ends on this page or goes on to the next.
    using Frame = std::function<void(CPrintLayout& page, double top, double bottom, bool ends)>;

    // Lays the printout out on `page`, drawing only page `pageToDraw` (from
    // 1) on it; 0 draws none. Nothing but a part alone on its page reaches
    // below `foot` (inches). `head` is drawn from the top of every page.
    CPageFlow(CPrintLayout& page, int pageToDraw, double foot, Part head);
    ~CPageFlow();
    CPageFlow(const CPageFlow&) = delete;
    CPageFlow& operator=(const CPageFlow&) = delete;

    // The heading of the parts placed next: drawn together with the first of
    // them, and below the head of every further page they go on to. An empty
    // heading ends the block; end the last block so that its frame is
    // drawn on its last page. A block ended without parts shows its heading
    // alone.
    void SetHeading(Part heading, Frame frame = {});
    void Place(const BlockPart& part);
    void Place(const Part& part);
    // The part placed next begins a new page, unless nothing stands on this
    // one yet.
    void BreakPage() { m_break = true; }

    // The pages begun so far.
    int Pages() const { return m_pages; }
    // The page asked for is one of them.
    bool Drawn() const { return m_pageToDraw >= 1 && m_pageToDraw <= m_pages; }

private:
    struct Snapshot;
    class BlankSurface;
    CPrintLayout& Live();
    void StartPage();
    double Run(CPrintLayout& on, const BlockPart& part, bool withHeading);
    void DrawFrame(bool ends);

    CPrintLayout& m_page;
    int m_pageToDraw;
    int m_foot; // device units
    Part m_head;
    Part m_heading;
    Frame m_frame;
    double m_blockTop = 0.0;
    bool m_headingDrawn = false;
    bool m_afterHeading = false;
    bool m_pageEmpty = true;
    bool m_break = false;
    int m_pages = 0;
    double m_row = 0.0;
    std::unique_ptr<Snapshot> m_initial;
    std::unique_ptr<BlankSurface> m_blank;
    std::unique_ptr<CPrintLayout> m_scratch;
};
