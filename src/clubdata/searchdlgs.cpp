/*
 * Builds two search windows and passes what is typed in them to the manager logic, which does the
 * searching. The constructors create and lay out the widgets without captions; OnInitDialog then
 * takes the texts from the owner, so it must run before a dialog is of use. The search button
 * leads to OnSearch, which reads the widgets at that moment and calls SearchClubs or SearchMembers
 * on the owner. Both dialogs keep just a reference to the owner, which has to outlive them.
 */
#include "clubdata/searchdlgs.h"

#include "clubdata/clubfields.h"
#include "controls/controlid.h"
#include "core/language.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kSearchSection = "VEREIN_SUCHEN";
// The close button and the surname label take their texts from this section, the other captions
// from kSearchSection.
constexpr const char* kMemberSection = "MITGLIED_ANLEGEN";

QString text(const CDatenManagerLogic& owner, const char* section, const char* key)
{
    return plat::toQString(owner.Text(section, key));
}

} // namespace

// --- Clubs

CSearch::CSearch(CDatenManagerLogic& owner, QWidget* parent)
    : QDialog(parent)
    , m_owner(owner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    m_fieldGroup = withId(new QGroupBox(this), 2165);
    // The position in this array is the box index used throughout: index 1 is control 2051, gets
    // the caption "Static_Nachname" and searches Field::Nachname. A change of order here needs the
    // same change in OnInitDialog and OnSearch.
    const int ids[4] = {2048, 2051, 2049, 2050};
    auto* boxes = new QHBoxLayout(m_fieldGroup);
    for (int i = 0; i < 4; ++i) {
        m_boxes[i] = withId(new QCheckBox(m_fieldGroup), ids[i]);
        boxes->addWidget(m_boxes[i]);
        // `i` is captured by value, so each box keeps its own index after the loop has ended.
        connect(m_boxes[i], &QCheckBox::clicked, this, [this, i] { OnCheck(i); });
    }
    m_textGroup = withId(new QGroupBox(this), 2164);
    auto* textLayout = new QVBoxLayout(m_textGroup);
    m_text = withId(new QLineEdit(m_textGroup), 2052);
    m_text->setMinimumWidth(360);
    textLayout->addWidget(m_text);

    m_searchButton = withId(new QPushButton(this), 2059);
    m_searchButton->setDefault(true);
    m_closeButton = withId(new QPushButton(this), plat::IDCANCEL);
    // Without this the close button would become the default one while it has the focus, and Enter
    // would close the dialog instead of searching.
    m_closeButton->setAutoDefault(false);
    connect(m_searchButton, &QPushButton::clicked, this, &CSearch::OnSearch);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fieldGroup);
    layout->addWidget(m_textGroup);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_closeButton);
    buttons->addWidget(m_searchButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The window follows the size its layout asks for, so it grows with the captions set later,
    // and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CSearch::~CSearch() = default;

void CSearch::OnInitDialog()
{
    setWindowTitle(text(m_owner, kSearchSection, "DlgText_Verein"));
    m_fieldGroup->setTitle(text(m_owner, kSearchSection, "Static_Suchen_nach"));
    const char* keys[4] = {"Static_Vereinsname", "Static_Nachname", "Static_Bezirk", "Static_Land"};
    for (int i = 0; i < 4; ++i)
        m_boxes[i]->setText(text(m_owner, kSearchSection, keys[i]));
    m_textGroup->setTitle(text(m_owner, kSearchSection, "Static_Suchtext"));
    m_searchButton->setText(text(m_owner, kSearchSection, "Button_Suchen"));
    m_closeButton->setText(text(m_owner, kMemberSection, "Button_Schliessen"));
    // Only for its error box: an over-long path is told at once.
    m_owner.BuildDataFilePath(clubdata::kClubFile);
}

void CSearch::OnCheck(int index)
{
    // The clicked box keeps the state the click gave it, so a second click on a ticked box leaves
    // none ticked. setChecked does not emit clicked, so unticking the others does not lead back
    // here.
    for (int i = 0; i < 4; ++i)
        if (i != index)
            m_boxes[i]->setChecked(false);
    m_text->setFocus();
}

void CSearch::OnSearch()
{
    using Field = CDatenManagerLogic::ClubSearchField;
    const Field fields[4] = {Field::Vereinsname, Field::Nachname, Field::Bezirk, Field::Land};
    // The first ticked box decides the field. With none ticked the loop runs through to the
    // message below and no search is started.
    for (int i = 0; i < 4; ++i) {
        if (m_boxes[i]->isChecked()) {
            m_owner.SearchClubs(fields[i], plat::fromQString(m_text->text()));
            return;
        }
    }
    plat::messageBox(m_owner.Message(88) + "\n" + m_owner.Message(89),
                     m_owner.Text(lang::kCaptionSection, "Titel_Information"), plat::MB_OK | plat::MB_ICONEXCLAMATION,
                     this);
}

// --- Members

CSearchMitglied::CSearchMitglied(CDatenManagerLogic& owner, QWidget* parent)
    : QDialog(parent)
    , m_owner(owner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    m_label = withId(new QLabel(this), 2152);
    m_text = withId(new QLineEdit(this), 2046);
    m_text->setMinimumWidth(220);
    m_searchButton = withId(new QPushButton(this), 2070);
    m_searchButton->setDefault(true);
    m_closeButton = withId(new QPushButton(this), plat::IDCANCEL);
    m_closeButton->setAutoDefault(false);
    connect(m_searchButton, &QPushButton::clicked, this, &CSearchMitglied::OnSearch);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_label, 0, 0);
    layout->addWidget(m_text, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_closeButton);
    buttons->addStretch(1);
    buttons->addWidget(m_searchButton);
    layout->setRowMinimumHeight(1, 8);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CSearchMitglied::~CSearchMitglied() = default;

void CSearchMitglied::OnInitDialog()
{
    setWindowTitle(text(m_owner, kSearchSection, "DlgText_Mitglied"));
    m_label->setText(text(m_owner, kMemberSection, "Static_Nachname"));
    m_searchButton->setText(text(m_owner, kSearchSection, "Button_Suchen"));
    m_closeButton->setText(text(m_owner, kMemberSection, "Button_Schliessen"));
    // The result is dropped here as in the club dialog; the call is made for its error box.
    m_owner.BuildDataFilePath(clubdata::kMemberFile);
}

void CSearchMitglied::OnSearch()
{
    // The text is passed on as typed, an empty one too; no check is made here.
    m_owner.SearchMembers(plat::fromQString(m_text->text()));
}
