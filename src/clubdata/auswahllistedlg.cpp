/*
 * Builds the print setup window and couples it to m_logic, which holds the two column lists, the
 * ticks and the lines text. Apart from Cancel, every control connected here goes through Run:
 * selection and text go from the widgets into the logic, the command changes the logic, and the
 * widgets are filled again from it. OnInitDialog has to follow construction, as it loads the
 * columns and replaces the built-in texts with those from m_main.
 */
#include "clubdata/auswahllistedlg.h"

#include "clubdata/beitraegelogic.h"
#include "clubdata/clubfields.h"
#include "clubdata/datenmanagerlogic.h"
#include "controls/controlid.h"
#include "controls/hoverbutton.h"
#include "controls/numberfield.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kSection = "AUSWAHL_LISTE_DIALOG";
constexpr const char* kPrintSection = "Drucken_Mannschaft_Bahnkarten";

QListWidget* makeList(QWidget* parent, int id)
{
    auto* list = withId(new QListWidget(parent), id);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setMinimumSize(200, 260);
    return list;
}

CHoverButton* makeMoveButton(QWidget* parent, int id, const char* text)
{
    auto* button = withId(new CHoverButton(parent), id);
    button->setText(QString::fromLatin1(text));
    // A button in a QDialog has autoDefault on by itself: with the focus on "-->", Enter would
    // press that button instead of OK.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// With `fees` null the columns come from the main list and go to the main print columns, otherwise
// both belong to the fee dialog. The logic keeps references to them, so their owner must outlive
// this window.
CAuswahlListeZTDlg::CAuswahlListeZTDlg(CDatenManagerLogic& main, CMitgliedsBeitraegeLogic* fees, QWidget* parent)
    : QDialog(parent)
    , m_main(main)
    , m_logic(main, fees ? fees->m_grid : main.m_list, fees ? fees->m_printColumns : main.m_printColumns)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Spalten ausw\u00E4hlen"));
    m_possibleLabel = withId(new QLabel(QStringLiteral("m\u00F6gliche Spalten"), this), 1326);
    m_displayedLabel = withId(new QLabel(QStringLiteral("angezeigte Spalten in Ausdruck"), this), 1327);
    m_possibleList = makeList(this, 1320);
    m_displayedList = makeList(this, 1321);
    m_moveRight = makeMoveButton(this, 1322, "-->");
    m_moveAllRight = makeMoveButton(this, 1325, "==>");
    m_moveLeft = makeMoveButton(this, 1323, "<--");
    m_moveAllLeft = makeMoveButton(this, 1324, "<==");
    m_fontButton = withId(new CHoverButton(this), 1328);
    m_fontButton->setAutoDefault(false);
    m_linesLabel = withId(new QLabel(QStringLiteral("Anzahl Zeilen:"), this), 1145);
    m_lines = withId(new QLineEdit(this), 1001);
    // Digits only, as the edit's style has it.
    AcceptNumbers(m_lines, NumberKind::Whole);
    m_lines->setMaximumWidth(80);
    m_orientation = withId(new QGroupBox(QStringLiteral("Orientierung"), this), 1070);
    m_portrait = withId(new QCheckBox(QStringLiteral("Hochformat"), m_orientation), 1075);
    m_landscape = withId(new QCheckBox(QStringLiteral("Querformat"), m_orientation), 1076);
    m_okButton = withId(new QPushButton(QStringLiteral("OK"), this), plat::IDOK);
    m_okButton->setDefault(true);
    m_cancelButton = withId(new QPushButton(QStringLiteral("Cancel"), this), plat::IDCANCEL);
    m_cancelButton->setAutoDefault(false);

    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    for (QPushButton* button : {m_moveRight, m_moveAllRight, m_moveLeft, m_moveAllLeft})
        moves->addWidget(button);
    moves->addStretch(1);
    auto* orientation = new QVBoxLayout(m_orientation);
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_possibleLabel, 0, 0);
    grid->addWidget(m_displayedLabel, 0, 2);
    grid->addWidget(m_possibleList, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(m_displayedList, 1, 2);
    auto* side = new QVBoxLayout;
    side->addWidget(m_okButton);
    side->addWidget(m_cancelButton);
    side->addSpacing(12);
    side->addWidget(m_orientation);
    auto* lines = new QHBoxLayout;
    lines->addWidget(m_linesLabel);
    lines->addWidget(m_lines);
    side->addLayout(lines);
    auto* font = new QHBoxLayout;
    font->addWidget(m_fontButton);
    font->addStretch(1);
    side->addLayout(font);
    side->addStretch(1);
    grid->addLayout(side, 1, 3);

    connect(m_moveRight, &QPushButton::clicked, this, [this] { Run([this] { m_logic.MoveSelectedRight(); }); });
    connect(m_moveAllRight, &QPushButton::clicked, this, [this] { Run([this] { m_logic.MoveAllRight(); }); });
    connect(m_moveLeft, &QPushButton::clicked, this, [this] { Run([this] { m_logic.MoveSelectedLeft(); }); });
    connect(m_moveAllLeft, &QPushButton::clicked, this, [this] { Run([this] { m_logic.MoveAllLeft(); }); });
    // The clicked item is not passed on: the logic takes the first selected entry of that list. If
    // B and D are both selected, B moves.
    connect(m_possibleList, &QListWidget::itemDoubleClicked, this,
            [this] { Run([this] { m_logic.MoveFirstSelected(true); }); });
    connect(m_displayedList, &QListWidget::itemDoubleClicked, this,
            [this] { Run([this] { m_logic.MoveFirstSelected(false); }); });
    // setChecked does not send clicked, so ShowLogic can set the ticks without starting these
    // commands again.
    connect(m_portrait, &QCheckBox::clicked, this, [this] { Run([this] { m_logic.OnPortrait(); }); });
    connect(m_landscape, &QCheckBox::clicked, this, [this] { Run([this] { m_logic.OnLandscape(); }); });
    connect(m_fontButton, &QPushButton::clicked, this, [this] { Run([this] { m_logic.OnChooseFont(); }); });
    // accept() waits until Run is over. When OnOk gives false, the window stays open with what the
    // user entered.
    connect(m_okButton, &QPushButton::clicked, this, [this] {
        bool ok = false;
        Run([&] { ok = m_logic.OnOk(); });
        if (ok)
            accept();
    });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

CAuswahlListeZTDlg::~CAuswahlListeZTDlg() = default;

// The logic is filled first, because ShowLogic at the end copies the columns, ticks and lines text
// from it.
void CAuswahlListeZTDlg::OnInitDialog()
{
    auto q = [this](const char* section, const char* key) { return plat::toQString(m_main.Text(section, key)); };
    m_logic.OnInitDialog();
    setWindowTitle(q(kSection, "DlgText"));
    m_possibleLabel->setText(q(kSection, "Moegliche_Spalten"));
    m_displayedLabel->setText(q(kSection, "Angezeigte_Spalten"));
    m_linesLabel->setText(q(kSection, "Anzahl_Zeilen"));
    m_okButton->setText(q(clubdata::kManagerSection, "Button_OK"));
    m_cancelButton->setText(q(clubdata::kManagerSection, "Button_Abbrechen"));
    m_orientation->setTitle(q(kPrintSection, "Orientierung"));
    m_portrait->setText(q(kPrintSection, "Hochformat"));
    m_landscape->setText(q(kPrintSection, "Querformat"));
    for (CHoverButton* button : {m_moveRight, m_moveAllRight, m_moveLeft, m_moveAllLeft})
        button->SetFlat(false, true);
    m_moveRight->SetTooltipText(m_main.Text(kSection, "Markierten_Eintrag"), true);
    m_moveLeft->SetTooltipText(m_main.Text(kSection, "Markierten_Eintrag"), true);
    m_moveAllRight->SetTooltipText(m_main.Text(kSection, "Alle_Eintraege"), true);
    m_moveAllLeft->SetTooltipText(m_main.Text(kSection, "Alle_Eintraege"), true);
    m_fontButton->SetIcon(2149);
    m_fontButton->SetFlat(true, true);
    m_fontButton->SetTooltipText(m_main.Text(clubdata::kManagerSection, "Button_Schriftart"), true);
    ShowLogic();
}

// Takes only what the user changes without a command. The ticks are left out because OnPortrait
// and OnLandscape set them in the logic.
void CAuswahlListeZTDlg::TakeFromWidgets()
{
    auto take = [](QListWidget* list, std::vector<CAuswahlListeZTLogic::Entry>& entries) {
        // Row i belongs to entry i, as ShowLogic adds the rows in entry order. The loop ends at
        // the shorter side: 3 rows against 5 entries set flags 0 to 2.
        for (int i = 0; i < list->count() && i < static_cast<int>(entries.size()); ++i)
            entries[static_cast<std::size_t>(i)].selected = list->item(i)->isSelected();
    };
    take(m_possibleList, m_logic.m_possible);
    take(m_displayedList, m_logic.m_displayed);
    m_logic.m_linesText = plat::fromQString(m_lines->text());
}

void CAuswahlListeZTDlg::ShowLogic()
{
    auto show = [](QListWidget* list, const std::vector<CAuswahlListeZTLogic::Entry>& entries) {
        // clear() deletes the items as well, so no item pointer may be kept across a command.
        list->clear();
        for (const auto& e : entries) {
            // The list as parent appends the item and owns it. setSelected works only on an item
            // already in a list, so it must come second.
            auto* item = new QListWidgetItem(plat::toQString(e.text), list);
            item->setSelected(e.selected);
        }
    };
    show(m_possibleList, m_logic.m_possible);
    show(m_displayedList, m_logic.m_displayed);
    // A click on the ticked box unticks it in Qt, but OnPortrait sets its flag again and this line
    // puts the tick back.
    m_portrait->setChecked(m_logic.m_portraitChecked);
    m_landscape->setChecked(m_logic.m_landscapeChecked);
    // Setting the text would move the cursor to the end and drop the undo steps, so an unchanged
    // text is left alone.
    if (plat::fromQString(m_lines->text()) != m_logic.m_linesText)
        m_lines->setText(plat::toQString(m_logic.m_linesText));
}

// The order is fixed: without the first step the command would work on old selections and lines
// text, without the last the window would show the state before it.
template <typename F> void CAuswahlListeZTDlg::Run(F&& command)
{
    TakeFromWidgets();
    command();
    ShowLogic();
}
