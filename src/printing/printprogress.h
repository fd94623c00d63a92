#pragma once
// The small window of a long print job: which page it is on, and a button
// that stops it. It comes up only once the job has run half a second, and is
// modal: the other windows take no input meanwhile but go on painting, since
// the job lets the events through between its pages.

#include <QDialog>
#include <QPointer>
#include <functional>
#include <string>

class QLabel;
class QWidget;

// The window's texts (Windows-1252), from the language file.
struct PrintProgressTexts {
    std::string caption;
    std::string page; // "Seite"
    std::string of;   // "von"
    std::string stop; // the button
};

class CPrintProgress {
public:
    static constexpr int kShowAfterMs = 500;
    static constexpr int kRedrawAfterMs = 50;

    CPrintProgress(QWidget* owner, PrintProgressTexts texts, int pageCount);
    ~CPrintProgress();
    CPrintProgress(const CPrintProgress&) = delete;
    CPrintProgress& operator=(const CPrintProgress&) = delete;

    // Before the job's page `position` (from 1): shows where the job is,
    // and lets the waiting events through. False once the user stopped it.
    bool BeforePage(int position);
    // After the last page, before the job is put in place.
    bool BeforeEnd();
    bool Shown() const { return m_window != nullptr; }

    // Test seam: the clock the half second is measured on, in
    // milliseconds; null goes back to the real one.
    static void SetClockForTesting(std::function<long long()> nowMs);

private:
    bool LetEventsThrough();
    void Show();

    QWidget* m_owner;
    PrintProgressTexts m_texts;
    int m_pageCount;
    long long m_startMs;
    long long m_shownAtMs = -1; // when the line last changed
    bool m_stopped = false;
    QPointer<QDialog> m_window;
    QLabel* m_line = nullptr;
};
