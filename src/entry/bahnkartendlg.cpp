/*
 * Shows one lane card at fixed positions and couples its cells, combo boxes and buttons to the
 * logic the dialog derives from. A user action runs an operation of that logic and then
 * AfterLogic, which writes the state back through UpdateData, moves the focus, posts a pending
 * removal step and closes the dialog once m_end is set. Cancelling takes the same path, so the
 * logic has its say there too. InitDialog must succeed before the dialog is run, which DoModal
 * sees to. The result list is a separate window, made by a registered factory and released by this
 * dialog.
 */
#include "entry/bahnkartendlg.h"

#include "controls/editfields.h"
#include "event/viewdata.h"
#include "platform/idlestep.h"
#include "platform/steptimes.h"
#include "platform/text.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Shared by all dialogs of the class. As a static inside a function it is constructed at the first
// call, so a factory can be registered before this file's own globals are set up.
CBahnkartenDlg::ResultListFactory& resultListFactory()
{
    static CBahnkartenDlg::ResultListFactory factory;
    return factory;
}

// The card was laid out in dialog units of an 8 pt dialog font.
QRect dlu(int x, int y, int w, int h)
{
    // Both scalings cut off the fraction: dlu(27, 38, 19, 17) becomes x 40, y 61, 28 wide and 27
    // high. The next cell, at 47, starts at pixel 70, which leaves a gap of two pixels.
    auto px = [](int v) { return v * 3 / 2; };
    auto py = [](int v) { return v * 13 / 8; };
    return QRect(px(x), py(y), px(w), py(h));
}

const QColor kLabelColour(143, 141, 148);
const QColor kSumColour(225, 225, 225);
const QColor kNetColour(255, 122, 122);

void setBase(QLineEdit* edit, const QColor& colour)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, colour);
    edit->setPalette(palette);
}

// An unchanged list is left alone. Otherwise the edit text is saved first, since clear empties the
// field and addItems makes the first entry current, and then put back; the blocked signals keep
// this from looking like a choice.
void setItems(QComboBox* combo, const std::vector<std::string>& items)
{
    QStringList wanted;
    for (const auto& item : items)
        wanted << plat::toQString(item);
    QStringList current;
    for (int i = 0; i < combo->count(); ++i)
        current << combo->itemText(i);
    if (current == wanted)
        return;
    const QSignalBlocker block(combo);
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(wanted);
    combo->setEditText(text);
}

} // namespace

CBahnkartenDlg::CBahnkartenDlg(CGleitorViewData& view, QWidget* parent)
    : QDialog(parent)
    , CBahnkartenLogic(view)
{
    m_owner = this;
    // With this the logic takes a heat out piecemeal, and ScheduleRemovalStep has to drive it.
    SetRemovalInSteps(true);
    setWindowTitle(QStringLiteral("Bahnkarten eingeben"));
    resize(dlu(0, 0, 507, 145).size());
    BuildControls();
}

CBahnkartenDlg::~CBahnkartenDlg()
{
    // A result list never outlives its owner.
    ReleaseResultList();
}

void CBahnkartenDlg::SetResultListFactory(ResultListFactory factory)
{
    resultListFactory() = std::move(factory);
}

std::string CBahnkartenDlg::GetHeatComboText() const
{
    return plat::fromQString(m_comboDurchgang->currentText());
}

QLineEdit* CBahnkartenDlg::CellEdit(int cell) const
{
    if (cell < 0 || cell >= kCellCount)
        return nullptr;
    return m_cellWidgets[static_cast<size_t>(cell)];
}

void CBahnkartenDlg::BuildControls()
{
    QFont cellFont(QStringLiteral("Arial"));
    cellFont.setPixelSize(20);
    cellFont.setWeight(QFont::Normal);
    auto makeEdit = [&](const QRect& r, bool readOnly) {
        auto* edit = new QLineEdit(this);
        edit->setGeometry(r);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFont(cellFont);
        edit->setReadOnly(readOnly);
        edit->setFrame(true);
        edit->setTextMargins(0, 0, 0, 0);
        return edit;
    };

    for (int side = 0; side < 2; ++side) {
        const int x0 = side ? 313 : 27;
        for (int row = 0; row < 3; ++row) {
            const int y = 38 + 18 * row;
            const int h = row == 2 ? 18 : 17;
            for (int end = 1; end <= 6; ++end) {
                QLineEdit* edit = makeEdit(dlu(x0 + 20 * (end - 1), y, 19, h), false);
                const int cell = EndCell(side, row, end);
                // Counts by side, row and end: side 1, row 2, end 6 gives 18 + 12 + 5 = 35, the
                // last of the 36 places. m_cellWidgets goes by the logic's own cell numbers
                // instead.
                m_editKehre[static_cast<size_t>(side * 18 + row * 6 + end - 1)] = edit;
                m_cellWidgets[static_cast<size_t>(cell)] = edit;
                if (row == 2)
                    setBase(edit, kSumColour);
            }
            // Sums and net values are editable like the ends and so run a rule when changed; only
            // the row labels and end numbers are read-only.
            QLineEdit* sum = makeEdit(dlu(side ? 433 : 147, y, 52, h), false);
            setBase(sum, kSumColour);
            m_cellWidgets[static_cast<size_t>(SumCell(side, row))] = sum;
            QLineEdit* label = makeEdit(dlu(side ? 301 : 15, y, 11, h), true);
            label->setText(QString::fromLatin1(row == 0 ? "+" : row == 1 ? "-" : "S"));
            setBase(label, kLabelColour);
            (side ? m_editRowLabelGegner : m_editRowLabelAnspieler)[static_cast<size_t>(row)] = label;
        }
        QLineEdit* net = makeEdit(dlu(side ? 433 : 147, 92, 52, 18), false);
        setBase(net, kNetColour);
        m_cellWidgets[static_cast<size_t>(side ? kOpponentNet : kStarterNet)] = net;
        for (int end = 1; end <= 6; ++end) {
            QLineEdit* number = makeEdit(dlu(x0 + 20 * (end - 1), 20, 19, 17), true);
            number->setText(QString::number(end));
            setBase(number, kLabelColour);
            (side ? m_editEndNumberGegner : m_editEndNumberAnspieler)[static_cast<size_t>(end - 1)] = number;
        }
    }
    // These are second pointers to widgets already in m_cellWidgets, so they can be set only after
    // the loop has filled it.
    m_editPlusAnspieler = m_cellWidgets[static_cast<size_t>(SumCell(0, 0))];
    m_editMinusAnspieler = m_cellWidgets[static_cast<size_t>(SumCell(0, 1))];
    m_editStrafAnspieler = m_cellWidgets[static_cast<size_t>(SumCell(0, 2))];
    m_editNetAnspieler = m_cellWidgets[static_cast<size_t>(kStarterNet)];
    m_editPlusGegner = m_cellWidgets[static_cast<size_t>(SumCell(1, 0))];
    m_editMinusGegner = m_cellWidgets[static_cast<size_t>(SumCell(1, 1))];
    m_editStrafGegner = m_cellWidgets[static_cast<size_t>(SumCell(1, 2))];
    m_editNetGegner = m_cellWidgets[static_cast<size_t>(kOpponentNet)];

    // Every change the user makes to a cell runs its rule; what the logic
    // sets reaches the widgets with their signals blocked (UpdateData).
    for (int cell = 0; cell < kCellCount; ++cell) {
        QLineEdit* edit = m_cellWidgets[static_cast<size_t>(cell)];
        if (!edit)
            continue;
        connect(edit, &QLineEdit::textChanged, this, [this, cell](const QString& text) {
            OnCellUpdate(cell, plat::fromQString(text));
            AfterLogic();
        });
    }

    m_staticDurchgang = new QLabel(QStringLiteral("Durchgang"), this);
    m_staticDurchgang->setGeometry(dlu(220, 38, 60, 10));
    m_staticDurchgang->setAlignment(Qt::AlignCenter);
    // A typed heat or round is taken as it is typed and an entry as it is
    // taken from the list: one choice, one question.
    m_comboDurchgang = editCombo(this, 1147);
    m_comboDurchgang->setGeometry(dlu(234, 50, 31, 14));
    m_staticRunde = new QLabel(QStringLiteral("Runde"), this);
    m_staticRunde->setGeometry(dlu(220, 75, 60, 10));
    m_staticRunde->setAlignment(Qt::AlignCenter);
    m_comboRunde = editCombo(this, 1149);
    m_comboRunde->setGeometry(dlu(234, 85, 31, 14));

    // OnEditchangeDurchgang takes no text, so m_heatText has to be set before the call. textEdited
    // stays silent when an entry is picked, which leaves that case to activated alone.
    connect(m_comboDurchgang->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        m_heatText = plat::fromQString(text);
        OnEditchangeDurchgang();
        AfterLogic();
    });
    connect(m_comboDurchgang, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        m_heatText = plat::fromQString(m_comboDurchgang->itemText(index));
        OnSelchangeDurchgang(index);
        AfterLogic();
    });
    connect(m_comboRunde->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        m_strRunde = plat::fromQString(text);
        OnEditchangeRunde();
        AfterLogic();
    });
    connect(m_comboRunde, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        m_strRunde = plat::fromQString(m_comboRunde->itemText(index));
        OnSelchangeRunde(index);
        AfterLogic();
    });

    auto makeButton = [&](const char* text, const QRect& r) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        button->setGeometry(r);
        // Switches off QDialog's auto-default, so that Enter goes to the one default button,
        // weiter, even while another button has the focus.
        button->setAutoDefault(false);
        return button;
    };
    m_btnErgebnisse = makeButton("Ergebnisse", dlu(220, 20, 61, 11));
    m_btnWeiter = makeButton("weiter >>", dlu(275, 119, 50, 16));
    m_btnWeiter->setDefault(true);
    m_btnZurueck = makeButton("<< zurück", dlu(174, 119, 50, 16));
    m_btnOK = makeButton("OK", dlu(7, 119, 50, 16));
    m_btnCancel = makeButton("Abbrechen", dlu(450, 119, 50, 16));
    m_btnZurueck->setEnabled(false);

    connect(m_btnWeiter, &QPushButton::clicked, this, [this] {
        OnWeiter();
        AfterLogic();
    });
    connect(m_btnZurueck, &QPushButton::clicked, this, [this] {
        OnZurueck();
        AfterLogic();
    });
    connect(m_btnErgebnisse, &QPushButton::clicked, this, [this] {
        OnErgebnisse();
        AfterLogic();
    });
    connect(m_btnOK, &QPushButton::clicked, this, [this] {
        OnButtonOk();
        AfterLogic();
    });
    connect(m_btnCancel, &QPushButton::clicked, this, &CBahnkartenDlg::reject);
}

bool CBahnkartenDlg::InitDialog()
{
    m_clientWidth = width();
    OnInitDialog();
    if (m_end != End::None)
        return false;
    ApplyTexts();
    // The banner gets its content and height before Create; the siblings are moved last, when the
    // banner is there. paintEvent reads the widgets' positions and so follows the move.
    ApplyBanner();
    m_Banner.SetHeight(m_banner.height);
    m_Banner.Create(this);
    m_Banner.MoveSiblingsDown(this);
    UpdateData();
    ScheduleRemovalStep();
    return true;
}

// At most one step is posted at a time. AfterLogic calls this after each command, and without the
// flag such calls would start further chains of steps beside the first.
void CBahnkartenDlg::ScheduleRemovalStep()
{
    if (m_removalStepScheduled || !RemovalPending())
        return;
    m_removalStepScheduled = true;
    // After the repaint of what the command showed; a key pressed meanwhile
    // comes first, and its command finishes the rest itself.
    plat::postIdleStep(this, [this] {
        // Cleared before the step, or the call that posts the next one would return at once. With
        // StepRemoval returning true, true and then false, three steps are run and AfterLogic
        // follows the last.
        m_removalStepScheduled = false;
        if (StepRemoval())
            ScheduleRemovalStep();
        else
            // The last step may have left the heat only shown (its save
            // without the heat failed): the fields follow.
            AfterLogic();
    });
}

int CBahnkartenDlg::DoModal()
{
    if (!InitDialog())
        return QDialog::Rejected;
    return exec();
}

void CBahnkartenDlg::ApplyTexts()
{
    setWindowTitle(plat::toQString(m_texts.caption));
    m_btnOK->setText(plat::toQString(m_texts.ok));
    m_btnZurueck->setText(plat::toQString(m_texts.zurueck));
    m_btnWeiter->setText(plat::toQString(m_texts.weiter));
    m_btnCancel->setText(plat::toQString(m_texts.cancel));
    m_btnErgebnisse->setText(plat::toQString(m_texts.ergebnisse));
    m_staticDurchgang->setText(plat::toQString(m_texts.durchgang));
    m_staticRunde->setText(plat::toQString(m_texts.runde));
}

// UpdateData calls this even after a typed character, so an unchanged banner is skipped.
// m_bannerApplied covers the first call, when the default m_bannerShown could already equal
// m_banner and the widget would stay unset. The height is not handled here; InitDialog sets it
// once.
void CBahnkartenDlg::ApplyBanner()
{
    if (m_bannerApplied && m_bannerShown == m_banner)
        return;
    m_bannerShown = m_banner;
    m_bannerApplied = true;
    m_Banner.SetTextColor(m_banner.red ? QColor(255, 0, 0) : QColor(0, 0, 0));
    m_Banner.SetFontSizes(m_banner.titleSize, m_banner.descriptionSize);
    m_Banner.SetTextMargin(m_banner.textMargin);
    m_Banner.SetAlignment(m_banner.alignment);
    m_Banner.SetTitle(m_banner.title);
    m_Banner.SetDescriptionIndent(m_banner.descriptionIndent);
    m_Banner.SetDescription1(m_banner.description[0]);
    m_Banner.SetDescription2(m_banner.description[1]);
    m_Banner.SetDescription3(m_banner.description[2]);
    m_Banner.SetDescription4(m_banner.description[3]);
    m_Banner.SetDescription5(m_banner.description[4]);
}

void CBahnkartenDlg::UpdateData()
{
    for (int cell = 0; cell < kCellCount; ++cell)
        if (QLineEdit* edit = m_cellWidgets[static_cast<size_t>(cell)])
            syncFieldText(edit, Cell(cell));
    m_btnWeiter->setEnabled(m_buttons.weiter);
    m_btnZurueck->setEnabled(m_buttons.zurueck);
    m_btnErgebnisse->setEnabled(m_buttons.ergebnisse);
    m_btnOK->setEnabled(m_buttons.ok);
    // Lists before texts: setItems carries the old edit text over, and syncComboText then brings
    // it to what the logic holds.
    setItems(m_comboDurchgang, m_heatItems);
    setItems(m_comboRunde, m_roundItems);
    syncComboText(m_comboDurchgang, m_heatText);
    syncComboText(m_comboRunde, m_strRunde);
    ApplyBanner();
}

void CBahnkartenDlg::AfterLogic()
{
    if (m_ending)
        return;
    UpdateData();
    plat::markStep("widgets updated");
    // m_focus is a request for one move: it is carried out and reset to None, so the next
    // operation does not pull the focus back. The penalty labels can take it because a read-only
    // QLineEdit still accepts focus.
    switch (m_focus) {
    case Focus::StarterNet:
        m_editNetAnspieler->setFocus();
        break;
    case Focus::StarterPenaltyLabel:
        m_editRowLabelAnspieler[2]->setFocus();
        break;
    case Focus::OpponentPenaltyLabel:
        m_editRowLabelGegner[2]->setFocus();
        break;
    case Focus::None:
        break;
    }
    m_focus = Focus::None;
    ScheduleRemovalStep();
    if (m_end != End::None) {
        // Set before done, so that a reject arriving while the dialog closes goes straight to
        // QDialog::reject and does not ask the logic again.
        m_ending = true;
        QDialog::done(m_end == End::Accepted ? QDialog::Accepted : QDialog::Rejected);
    }
}

// Does not close by itself: OnButtonCancel decides, and AfterLogic ends the dialog only if m_end
// has been set. If it stays None, the dialog stays open.
void CBahnkartenDlg::reject()
{
    if (m_ending) {
        QDialog::reject();
        return;
    }
    OnButtonCancel();
    AfterLogic();
}

void CBahnkartenDlg::OpenResultList()
{
    if (const auto& factory = resultListFactory())
        m_pErgebnisListeDlg = factory(*this);
}

void CBahnkartenDlg::ReleaseResultList()
{
    if (QWidget* list = m_pErgebnisListeDlg.data()) {
        // The pointer is cleared before close, so a call that closing the list brings back here
        // finds null and does not delete the list twice. QPointer also turns null by itself when
        // the list is deleted elsewhere.
        m_pErgebnisListeDlg.clear();
        list->close();
        delete list;
    }
}

void CBahnkartenDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // The card's grid on both sides, along the edges of its cells: it shows
    // in the gaps between them. A blue line parts the penalty row from the
    // plus and minus rows.
    QPainter painter(this);
    for (int side = 0; side < 2; ++side) {
        const auto& labels = side ? m_editRowLabelGegner : m_editRowLabelAnspieler;
        const auto& numbers = side ? m_editEndNumberGegner : m_editEndNumberAnspieler;
        const QRect sum = m_cellWidgets[static_cast<size_t>(SumCell(side, 0))]->geometry();
        const QRect net = m_cellWidgets[static_cast<size_t>(side ? kOpponentNet : kStarterNet)]->geometry();
        const int left = labels[0]->geometry().left();
        // Taken as left plus width because QRect::right is one less: the sum cell of side 0 has
        // left 220 and width 78, so the line runs at 298, not 297.
        const int right = sum.left() + sum.width();
        const int top = numbers[0]->geometry().top();
        const int plusTop = labels[0]->geometry().top();
        const int minusTop = labels[1]->geometry().top();
        const int penaltyTop = labels[2]->geometry().top();
        const int netTop = net.top();
        const int netBottom = net.top() + net.height();

        painter.setPen(QPen(Qt::black, 1));
        for (int y : {top, plusTop, minusTop, netTop})
            painter.drawLine(left, y, right, y);
        // The net box stands below the sum column only, so the lines between the ends stop at
        // netTop while the two beside the sum column run on to netBottom.
        painter.drawLine(sum.left(), netBottom, right, netBottom);
        painter.drawLine(left, top, left, netTop);
        for (const QLineEdit* number : numbers)
            painter.drawLine(number->geometry().left(), top, number->geometry().left(), netTop);
        for (int x : {sum.left(), right})
            painter.drawLine(x, top, x, netBottom);

        painter.setPen(QPen(QColor(0, 0, 255), 2));
        painter.drawLine(left, penaltyTop, right, penaltyTop);
    }
}
