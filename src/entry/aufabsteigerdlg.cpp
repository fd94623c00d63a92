/*
 * Builds the dialog that edits the promotion and relegation settings and keeps its controls in
 * step with the working strings of the logic it derives from. What the user types or picks goes
 * through the connected handlers into the logic; UpdateData brings the logic's strings back with
 * signals blocked, so the way back starts no handler. Controls are found by their Setting value,
 * which ties the code to the order of that enum. InitDialog has to run before the window is shown,
 * as the constructor leaves the place lists and most captions empty.
 */
#include "entry/aufabsteigerdlg.h"

#include "controls/controlid.h"
#include "controls/editfields.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Group box, "von", "Platz", "bis", "Platz", from-place, to-place, "Symbol",
// symbol, "Eingabe des Textes", text.
constexpr std::array<int, 11> kPromotionIds = {1093, 1096, 1094, 1097, 1095, 1054, 1055, 1103, 1003, 1105, 1001};
// Same order as the promotion IDs, as BuildGroup picks them by position: ids[5], the from-place
// box, is 1056 here and 1054 above.
constexpr std::array<int, 11> kRelegationIds = {1098, 1101, 1099, 1102, 1100, 1056, 1057, 1104, 1004, 1106, 1002};

} // namespace

CAuf_Absteiger_Dlg::CAuf_Absteiger_Dlg(CGleitorViewData& view, QWidget* parent)
    : QDialog(parent)
    , CAufAbsteigerLogic(view)
{
    SetOwner(this);
    auto* column = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    BuildGroup(m_groups[0], AufsteigerPlatz, kPromotionIds);
    BuildGroup(m_groups[1], AbsteigerPlatz, kRelegationIds);
    groups->addWidget(m_groups[0].box);
    groups->addWidget(m_groups[1].box);
    column->addLayout(groups);

    m_btnOK = withId(new QPushButton(this), 1);
    m_btnCancel = withId(new QPushButton(this), 2);
    m_btnOK->setDefault(true);
    // QDialog gives its push buttons auto-default, by which a focused Cancel would answer Enter.
    // With it off, Enter stays with OK.
    m_btnOK->setAutoDefault(false);
    m_btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    column->addLayout(buttons);
    connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CAuf_Absteiger_Dlg::~CAuf_Absteiger_Dlg() = default;

// The four settings of a group follow one another from `first`: from-place, to-place, symbol,
// text. The lambdas below keep these values, so an enum in another order would send edits to the
// wrong setting.
void CAuf_Absteiger_Dlg::BuildGroup(GroupControls& group, int first, const std::array<int, 11>& ids)
{
    const auto fromPlace = static_cast<Setting>(first);
    const auto toPlace = static_cast<Setting>(first + 1);
    const auto symbol = static_cast<Setting>(first + 2);
    const auto text = static_cast<Setting>(first + 3);

    group.box = withId(new QGroupBox(this), ids[0]);
    group.from = withId(new QLabel(group.box), ids[1]);
    group.place = withId(new QLabel(group.box), ids[2]);
    group.to = withId(new QLabel(group.box), ids[3]);
    group.place2 = withId(new QLabel(group.box), ids[4]);
    auto makePlaceBox = [&group](int id) {
        auto* box = editCombo(group.box, id);
        box->setMinimumContentsLength(3);
        return box;
    };
    group.fromPlace = makePlaceBox(ids[5]);
    group.toPlace = makePlaceBox(ids[6]);
    group.symbolLabel = withId(new QLabel(QStringLiteral("Symbol"), group.box), ids[7]);
    group.symbol = withId(new QLineEdit(group.box), ids[8]);
    group.symbol->setAlignment(Qt::AlignCenter);
    group.symbol->setFixedWidth(48);
    group.textLabel = withId(new QLabel(group.box), ids[9]);
    group.textLabel->setAlignment(Qt::AlignCenter);
    group.text = withId(new QPlainTextEdit(group.box), ids[10]);
    group.text->setTabChangesFocus(true);
    // Room for four lines; a longer text scrolls.
    group.text->setFixedHeight(group.text->fontMetrics().lineSpacing() * 4 + 12);
    group.text->setMinimumWidth(260);

    auto* grid = new QGridLayout(group.box);
    grid->addWidget(group.from, 0, 0);
    grid->addWidget(group.place, 0, 1);
    grid->addWidget(group.fromPlace, 0, 2);
    grid->addWidget(group.to, 0, 3);
    grid->addWidget(group.place2, 0, 4);
    grid->addWidget(group.toPlace, 0, 5);
    grid->setColumnStretch(6, 1);
    auto* symbolRow = new QHBoxLayout;
    symbolRow->addWidget(group.symbolLabel);
    symbolRow->addWidget(group.symbol);
    symbolRow->addStretch(1);
    grid->addLayout(symbolRow, 1, 0, 1, 7);
    grid->addWidget(group.textLabel, 2, 0, 1, 7);
    grid->addWidget(group.text, 3, 0, 1, 7);

    // textEdited and activated are sent for the user's actions alone, not for texts set by the
    // program. `place = place` copies the structured binding, which a C++17 lambda cannot capture
    // by its name.
    for (auto [box, place] : {std::pair{group.fromPlace, fromPlace}, std::pair{group.toPlace, toPlace}}) {
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, place = place](const QString& typed) {
            OnPlaceTyped(place, plat::fromQString(typed));
        });
        connect(box, &QComboBox::activated, this, [this, place = place](int index) {
            OnPlacePicked(place, index);
            UpdateData();
        });
    }
    connect(group.symbol, &QLineEdit::textEdited, this, [this, symbol](const QString& typed) {
        OnSymbolChanged(symbol, plat::fromQString(typed));
        UpdateData();
    });
    QPlainTextEdit* edit = group.text;
    // QPlainTextEdit has no signal for user edits alone: textChanged also follows setPlainText,
    // which is why UpdateData blocks it.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, text, edit] {
        // Lines of a stored text end as in every file of the program, with CR LF.
        OnTextChanged(text, plat::fromQString(edit->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"))));
    });
}

// `place` must be one of the four place settings. Those from AbsteigerPlatz on belong to group 1,
// and whatever is not the first place of a group gets the to-box, so AbsteigerPlatz2 gives
// m_groups[1].toPlace.
QComboBox* CAuf_Absteiger_Dlg::PlaceBox(Setting place) const
{
    const GroupControls& group = m_groups[place >= AbsteigerPlatz ? 1 : 0];
    return (place == AufsteigerPlatz || place == AbsteigerPlatz) ? group.fromPlace : group.toPlace;
}

QLineEdit* CAuf_Absteiger_Dlg::SymbolEdit(Setting symbol) const
{
    return m_groups[symbol >= AbsteigerPlatz ? 1 : 0].symbol;
}

QPlainTextEdit* CAuf_Absteiger_Dlg::TextEdit(Setting text) const
{
    return m_groups[text >= AbsteigerPlatz ? 1 : 0].text;
}

void CAuf_Absteiger_Dlg::ApplyTexts()
{
    const Texts& t = GetTexts();
    setWindowTitle(plat::toQString(t.caption));
    m_btnOK->setText(plat::toQString(t.ok));
    m_btnCancel->setText(plat::toQString(t.cancel));
    for (size_t g = 0; g < 2; ++g) {
        GroupControls& group = m_groups[g];
        group.box->setTitle(plat::toQString(g == 0 ? t.titlePromotion : t.titleRelegation));
        group.from->setText(plat::toQString(t.from));
        group.place->setText(plat::toQString(t.place));
        group.to->setText(plat::toQString(t.to));
        group.place2->setText(plat::toQString(t.place2));
        group.textLabel->setText(plat::toQString(t.text));
    }
}

// OnInitDialog comes first, so that the logic is set up before captions, place entries and working
// strings are read from it.
void CAuf_Absteiger_Dlg::InitDialog()
{
    OnInitDialog();
    ApplyTexts();
    for (Setting place : {AufsteigerPlatz, AufsteigerPlatz2, AbsteigerPlatz, AbsteigerPlatz2}) {
        QComboBox* box = PlaceBox(place);
        // Adding the first entry to an empty combo box makes it the current one, which must not
        // count as a change; UpdateData below puts the working string in its place.
        const QSignalBlocker blocker(box);
        box->clear();
        for (const std::string& entry : m_placeEntries)
            box->addItem(plat::toQString(entry));
    }
    UpdateData();
    adjustSize();
}

int CAuf_Absteiger_Dlg::DoModal()
{
    InitDialog();
    return exec() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
}

// A control is written only where it differs from its working string. Writing the same text again
// would move the cursor while the user types, since symbol edits come through here on each
// keystroke.
void CAuf_Absteiger_Dlg::UpdateData()
{
    for (int s = 0; s < SettingCount; ++s) {
        const auto setting = static_cast<Setting>(s);
        const QString value = plat::toQString(m_working[static_cast<size_t>(s)]);
        if (IsPlace(setting)) {
            QComboBox* box = PlaceBox(setting);
            const QSignalBlocker blocker(box);
            // The combo box and its line edit are separate senders, so blocking one does not
            // silence the other.
            const QSignalBlocker editBlocker(box->lineEdit());
            if (box->currentText() != value)
                box->setEditText(value);
        } else if (IsSymbol(setting)) {
            QLineEdit* edit = SymbolEdit(setting);
            const QSignalBlocker blocker(edit);
            if (edit->text() != value)
                edit->setText(value);
        } else {
            QPlainTextEdit* edit = TextEdit(setting);
            const QSignalBlocker blocker(edit);
            // The edit gives its lines back with LF alone. Compared with CR LF, a stored text of
            // two lines would never equal the one shown, and each refresh would reset it, cursor
            // and undo history included.
            const QString lines = QString(value).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            if (edit->toPlainText() != lines)
                edit->setPlainText(lines);
        }
    }
}

// A refusal keeps the dialog open and moves the focus to the first refused place. SettingCount
// stands for no such place; the focus then stays where it is.
void CAuf_Absteiger_Dlg::OnOk()
{
    if (OnButtonOk()) {
        accept();
        return;
    }
    const Setting refused = FirstRefusedPlace();
    if (refused != SettingCount)
        PlaceBox(refused)->setFocus();
}
