/*
 * Shows the fee grid with boxes for amount and year and leaves the work to m_logic. The box texts
 * reach the logic only on apply; after apply, save and the closing question, Refresh takes the
 * title and the state of the print button from it. The close button, Esc and the window's own
 * close box all lead to OnCloseButton, which asks first, and m_closing marks that the window may
 * go. OnInitDialog has to follow construction to fill texts and boxes.
 */
#include "clubdata/beitraegedlg.h"

#include "clubdata/clubfields.h"
#include "clubdata/datenmanagerlogic.h"
#include "controls/controlid.h"
#include "controls/numberfield.h"
#include "controls/resourceimages.h"
#include "platform/htmltooltip.h"
#include "platform/reportlistmodel.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Red is in the highest of the three bytes: 0x102030 gives red 16, green 32, blue 48.
QColor rgb(unsigned value)
{
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

} // namespace

CMitgliedsBeitraege::CMitgliedsBeitraege(CDatenManagerLogic& owner, QWidget* parent, clubdata::Clock clock)
    : QDialog(parent)
    , m_owner(owner)
    , m_logic(owner, std::move(clock))
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(VelmoraIcon());
    m_logic.m_window = this;

    // The grid's event filter reaches for the tooltip from its first event on.
    m_tooltip = new plat::HtmlTooltip(this);
    const auto& colours = CDatenManagerLogic::kTooltipColours;
    m_tooltip->SetColours(rgb(colours[0]), rgb(colours[1]), rgb(colours[2]));

    m_gridView = withId(new plat::ReportListView(&m_logic.m_grid, this), 2132);
    m_gridView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Mouse events of an item view arrive at its viewport, so the filter sits there. Without mouse
    // tracking, moves would come only while a button is held.
    m_gridView->viewport()->installEventFilter(this);
    m_gridView->viewport()->setMouseTracking(true);
    connect(m_gridView, &plat::ReportListView::headerClicked, this, [this](int column, int button) {
        if (button == 0)
            m_logic.OnGridColumnClick(column);
    });

    m_amountCombo = withId(new QComboBox(this), 2139);
    m_amountCombo->setEditable(true);
    // Without NoInsert, Enter in the box would add the typed text to its list.
    m_amountCombo->setInsertPolicy(QComboBox::NoInsert);
    m_amountCombo->setMinimumWidth(90);
    AcceptNumbers(m_amountCombo, NumberKind::Amount);
    m_yearCombo = withId(new QComboBox(this), 2134);
    m_yearCombo->setEditable(true);
    m_yearCombo->setInsertPolicy(QComboBox::NoInsert);
    m_yearCombo->setMinimumWidth(90);
    AcceptNumbers(m_yearCombo, NumberKind::Whole, 4);
    m_amountLabel = withId(new QLabel(this), 2137);
    m_yearLabel = withId(new QLabel(this), 2138);

    m_applyButton = withId(new QPushButton(QStringLiteral("\u00dcbernehmen"), this), 2080);
    // Enter applies amount and year. The other buttons give up autoDefault below, so the focus
    // does not make one of them the default.
    m_applyButton->setDefault(true);
    m_saveButton = withId(new QPushButton(QStringLiteral("Speichern"), this), 2045);
    m_closeButton = withId(new QPushButton(QStringLiteral("Abbrechen"), this), plat::IDCANCEL);
    m_printButton = withId(new QPushButton(QStringLiteral("Drucken"), this), 2081);
    for (QPushButton* b : {m_saveButton, m_closeButton, m_printButton})
        b->setAutoDefault(false);
    connect(m_applyButton, &QPushButton::clicked, this, &CMitgliedsBeitraege::OnApply);
    connect(m_saveButton, &QPushButton::clicked, this, &CMitgliedsBeitraege::OnSaveButton);
    connect(m_closeButton, &QPushButton::clicked, this, &CMitgliedsBeitraege::OnCloseButton);
    // Printing the fee list comes with the PDF lists.
    connect(m_printButton, &QPushButton::clicked, this, [this] {
        m_owner.OnPrintFees(m_logic);
    });

    auto* boxes = new QGridLayout;
    boxes->addWidget(m_closeButton, 1, 0);
    boxes->addWidget(m_saveButton, 1, 1);
    boxes->setColumnMinimumWidth(2, 20);
    boxes->addWidget(m_amountLabel, 0, 3);
    boxes->addWidget(m_amountCombo, 1, 3);
    boxes->addWidget(m_yearLabel, 0, 4);
    boxes->addWidget(m_yearCombo, 1, 4);
    boxes->addWidget(m_applyButton, 1, 5);
    boxes->addWidget(m_printButton, 1, 6);
    boxes->setColumnStretch(7, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_gridView, 1);
    layout->addLayout(boxes);
    setSizeGripEnabled(true);

    // Has to come after all widgets are made, since findChildren returns those that exist now, at
    // any depth. The viewport is met twice, but Qt still calls the filter once per event.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    resize(900, 480);
}

CMitgliedsBeitraege::~CMitgliedsBeitraege() = default;

void CMitgliedsBeitraege::OnInitDialog()
{
    auto text = [this](const char* section, const char* key) { return plat::toQString(m_owner.Text(section, key)); };
    {
        m_applyButton->setText(text("VEREIN_ANLEGEN", "Button_Uebernehmen"));
        m_saveButton->setText(text(clubdata::kManagerSection, "Button_Speichern"));
        m_closeButton->setText(text("MITGLIED_ANLEGEN", "Button_Schliessen"));
        m_printButton->setText(text("Zielbewerb eingeben", "Button_Drucken"));
        m_amountLabel->setText(text(clubdata::kFeeSection, "Static_Betrag"));
        m_yearLabel->setText(text(clubdata::kFeeSection, "Static_Jahr"));
    }
    m_logic.OnInitDialog();
    m_amountCombo->clear();
    for (const std::string& item : m_logic.m_amountItems)
        m_amountCombo->addItem(plat::toQString(item));
    // Set after the items, because the first item added to an empty combo box becomes current and
    // would overwrite this text.
    m_amountCombo->setEditText(plat::toQString(m_logic.m_amountText));
    m_yearCombo->clear();
    for (const std::string& item : m_logic.m_yearItems)
        m_yearCombo->addItem(plat::toQString(item));
    m_yearCombo->setEditText(plat::toQString(m_logic.m_yearText));
    Refresh();
}

void CMitgliedsBeitraege::Refresh()
{
    setWindowTitle(plat::toQString(m_logic.WindowText()));
    m_printButton->setEnabled(m_logic.IsPrintEnabled());
}

// Saving does not call this, so a text typed but not applied stays out of the logic.
void CMitgliedsBeitraege::TakeBoxTexts()
{
    m_logic.m_amountText = plat::fromQString(m_amountCombo->currentText());
    m_logic.m_yearText = plat::fromQString(m_yearCombo->currentText());
}

void CMitgliedsBeitraege::OnApply()
{
    TakeBoxTexts();
    m_logic.OnApply();
    m_gridView->viewport()->update();
    Refresh();
}

void CMitgliedsBeitraege::OnSaveButton()
{
    // A save that failed keeps the dialog open with its mark.
    const bool saved = m_logic.SaveFees();
    Refresh();
    if (saved) {
        // Set before accept(), so that a close event on the way out passes without asking again.
        m_closing = true;
        m_tooltip->HideTip();
        accept();
    }
}

void CMitgliedsBeitraege::OnCloseButton()
{
    if (m_closing)
        return;
    const bool settled = m_logic.ConfirmSaveFees();
    Refresh();
    if (!settled)
        return;
    m_closing = true;
    m_tooltip->HideTip();
    // A plain reject() would be the override below: it would come back to OnCloseButton, return at
    // the m_closing test and leave the window open.
    QDialog::reject();
}

void CMitgliedsBeitraege::reject()
{
    OnCloseButton();
}

void CMitgliedsBeitraege::closeEvent(QCloseEvent* event)
{
    if (!m_closing)
        OnCloseButton();
    // Tested again, because OnCloseButton sets the flag only when the question was settled.
    // Ignoring the event keeps the window open.
    if (m_closing)
        event->accept();
    else
        event->ignore();
}

namespace {

// The type is tested before the cast, since the filter receives events of all kinds. Only the Ctrl
// bit counts, so Ctrl+Shift+S matches too.
bool isCtrlS(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_S && (key->modifiers() & Qt::ControlModifier);
}

} // namespace

// Serves keys that reach the dialog itself, as the filter is installed on its children only.
// QDialog turns Esc into reject().
void CMitgliedsBeitraege::keyPressEvent(QKeyEvent* event)
{
    if (isCtrlS(event)) {
        OnSaveButton();
        return;
    }
    QDialog::keyPressEvent(event);
}

// An unhandled key travels from the focus widget up through its parents, which pass this filter
// too. The comparison with the focus widget makes one key press save once, and returning true
// keeps it from keyPressEvent.
bool CMitgliedsBeitraege::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+S saves wherever the focus is.
    if (isCtrlS(event) && watched == QApplication::focusWidget()) {
        OnSaveButton();
        return true;
    }
    // The tooltip gets the hot row and two callbacks: one tells the logic of a new row, the other
    // builds the text. On true the event ends here and the grid does not see it.
    if (watched == m_gridView->viewport() &&
        m_tooltip->TrackItemView(
            m_gridView, event, m_logic.HotRow(), [this](int row) { m_logic.OnGridHotTrack(row); },
            [this] { return m_logic.BuildTooltipHtml(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}
