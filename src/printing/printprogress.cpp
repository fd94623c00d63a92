#include "printing/printprogress.h"

#include "platform/text.h"
#include "platform/ui.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

namespace {

std::function<long long()> g_clock;

// What a title bar puts beside the caption: the window's icon, its buttons
// and their margins, each about as wide as the bar is high.
constexpr int kTitleBarButtons = 5;

long long nowMs()
{
    if (g_clock)
        return g_clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void CPrintProgress::SetClockForTesting(std::function<long long()> clock)
{
    g_clock = std::move(clock);
}

CPrintProgress::CPrintProgress(QWidget* owner, PrintProgressTexts texts, int pageCount)
    : m_owner(owner)
    , m_texts(std::move(texts))
    , m_pageCount(pageCount)
    , m_startMs(nowMs())
{
}

CPrintProgress::~CPrintProgress()
{
    delete m_window.data();
}

bool CPrintProgress::BeforePage(int position)
{
    const long long now = nowMs();
    if (!m_window && !m_stopped && now - m_startMs >= kShowAfterMs)
        Show();
    // A few changes a second are enough to read; a repaint for each of a
    // few thousand short pages would slow the job down.
    if (m_window && (m_shownAtMs < 0 || now - m_shownAtMs >= kRedrawAfterMs || position == m_pageCount)) {
        m_shownAtMs = now;
        m_line->setText(plat::toQString(m_texts.page + " " + std::to_string(position) + " " + m_texts.of + " " +
                                        std::to_string(m_pageCount)));
    }
    return LetEventsThrough();
}

bool CPrintProgress::BeforeEnd()
{
    return LetEventsThrough();
}

bool CPrintProgress::LetEventsThrough()
{
    // Until the window stands, input waits for the job's end: a click must
    // not start a second job inside this one.
    QCoreApplication::processEvents(m_window ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return !m_stopped;
}

void CPrintProgress::Show()
{
    QWidget* over = plat::dialogOwner(m_owner);
    auto* window = new QDialog(over, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const QString caption = plat::toQString(m_texts.caption);
    window->setWindowTitle(caption);
    window->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(window);
    m_line = new QLabel(window);
    m_line->setAlignment(Qt::AlignCenter);
    // Wide enough for the last page's number from the start.
    m_line->setMinimumWidth(m_line->fontMetrics().horizontalAdvance(
                                plat::toQString(m_texts.page + " " + std::to_string(m_pageCount) + " " + m_texts.of +
                                                " " + std::to_string(m_pageCount))) +
                            40);
    // The title bar holds the caption whole beside its icon and buttons,
    // however narrow the window's line and button would leave it.
    QFont titleFont = window->font();
    titleFont.setBold(true);
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    window->setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(caption) +
                            kTitleBarButtons * std::max(titleBar, QFontMetrics(titleFont).height() * 2));
    auto* stop = new QPushButton(plat::toQString(m_texts.stop), window);
    layout->addWidget(m_line);
    layout->addWidget(stop, 0, Qt::AlignHCenter);
    // The page being drawn is finished; then the job ends, and nothing of it stays.
    QObject::connect(stop, &QPushButton::clicked, window, [this, stop] {
        m_stopped = true;
        stop->setEnabled(false);
    });
    QObject::connect(window, &QDialog::rejected, window, [this] { m_stopped = true; });
    window->adjustSize();
    plat::centreOver(window, over);
    window->show();
    m_window = window;
}
