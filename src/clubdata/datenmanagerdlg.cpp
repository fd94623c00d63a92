/*
 * Builds the manager's window and ties it to the logic object it owns. Commands started by
 * buttons, tree, list and keys go to the logic through Run, state changes come back through
 * m_stateChanged to Refresh, and the dialogs, pictures and PDF reader the logic asks for are
 * reached through the hooks. The constructor builds the controls and sets the hooks; OnInitDialog
 * has to follow before the window is used, as it loads the texts, fills the tree and lets the
 * window hear the keys. The logic decides when the dialog ends, and Run then closes the window.
 */
#include "clubdata/datenmanagerdlg.h"

#include "clubdata/auswahllistedlg.h"
#include "clubdata/beitraegedlg.h"
#include "clubdata/clubfields.h"
#include "clubdata/httprequestdlg.h"
#include "clubdata/newentrydlg.h"
#include "clubdata/newmitglieddlg.h"
#include "clubdata/pwddialogs.h"
#include "clubdata/searchdlgs.h"
#include "clubdata/sendmaildlg.h"
#include "controls/controlid.h"
#include "controls/picturectrl.h"
#include "controls/resourceimages.h"
#include "event/eventframe.h"
#include "event/viewdata.h"
#include "pdf/pdfreader.h"
#include "platform/htmltooltip.h"
#include "platform/reportlistmodel.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using L = CDatenManagerLogic;

// The buttons along the bottom edge, in their order, with the text they
// show until the language file replaces it.
struct ButtonSpec {
    int id;
    const char* templateText;
    // Section and key of the caption in the language file; the print button takes its caption from
    // another section than the rest.
    const char* section;
    const char* key;
};
const ButtonSpec kButtons[] = {
    {L::idCancel, "Abbrechen", clubdata::kManagerSection, "Button_Abbrechen"},
    {L::idSave, "Speichern", clubdata::kManagerSection, "Button_Speichern"},
    {L::idDelete, "L\xC3\xB6schen", clubdata::kManagerSection, "Button_Loeschen"},
    {L::idFont, "Schrift", clubdata::kManagerSection, "Button_Schrift"},
    {L::idMail, "eMail", clubdata::kManagerSection, "Button_eMail"},
    {L::idChangePassword, "Passwort \xC3\xA4ndern", clubdata::kManagerSection, "Button_Passwort_aendern"},
    {L::idDownload, "HTTP-Verbindung", clubdata::kManagerSection, "Button_HTTP"},
    {L::idPrint, "Drucken", "Zielbewerb eingeben", "Button_Drucken"},
    {L::idLabels, "Etiketten drucken", clubdata::kManagerSection, "Button_Etiketten"},
};

} // namespace

CDatenManagerDlg::CDatenManagerDlg(QWidget* parent)
    : QDialog(parent)
{
    // Stays until Refresh finds the logic set up or with a window text of its own.
    setWindowTitle(QStringLiteral("RURuvovUzudava"));
    setWindowIcon(VelmoraIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    m_logic.m_owner = this;
    m_logic.m_stateChanged = [this] { Refresh(); };
    BuildControls();
    InstallDefaultHooks();
    resize(1100, 640);
}

CDatenManagerDlg::~CDatenManagerDlg()
{
    // The logic is destroyed after this body and cancels a running list fill on its way. The
    // callback and most hooks hold this, so they are dropped first and nothing can reach back into
    // a window that is half gone.
    m_logic.m_stateChanged = nullptr;
    m_logic.m_hooks = {};
}

void CDatenManagerDlg::BuildControls()
{
    m_tree = new QTreeWidget(this);
    SetDlgCtrlID(m_tree, L::idTree);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    // A double click runs the tree command, so it must not fold or unfold the branch as well.
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setItemDelegate(new plat::ReportListDelegate(m_tree));
    m_tree->setFixedWidth(190);

    // The view works directly on the logic's table, so rows are not copied into the window.
    m_listView = new plat::ReportListView(&m_logic.m_list, this);
    SetDlgCtrlID(m_listView, L::idList);
    m_listView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listView->setVisible(false);

    m_picture = new CPictureCtrl(this);
    SetDlgCtrlID(m_picture, L::idPicture);
    m_picture->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_picture->setFixedSize(110, 130);
    m_picture->SetMode(CPictureCtrl::ModeFitInside);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_tree, 0, 0);
    grid->addWidget(m_picture, 1, 0, Qt::AlignHCenter);
    grid->setRowMinimumHeight(2, 24);
    // The list spans rows 0 to 2, beside the tree, the picture and a gap of 24 pixels; the buttons
    // take row 3 across both columns.
    grid->addWidget(m_listView, 0, 1, 3, 1);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    for (const ButtonSpec& spec : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(spec.templateText), this);
        SetDlgCtrlID(button, spec.id);
        // Push buttons in a QDialog are auto-default, so the focused one would answer Return. With
        // that off, Return goes to Save, the default set below.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        m_buttons[spec.id] = button;
    }
    m_buttons[L::idSave]->setDefault(true);
    buttons->addStretch(1);
    m_info = new QLabel(this);
    SetDlgCtrlID(m_info, L::idInfo);
    buttons->addWidget(m_info);
    grid->addLayout(buttons, 3, 0, 1, 2);
    setSizeGripEnabled(true);

    connect(m_buttons[L::idCancel], &QPushButton::clicked, this, &CDatenManagerDlg::reject);
    connect(m_buttons[L::idSave], &QPushButton::clicked, this, [this] { Run([this] { m_logic.OnSaveList(); }); });
    connect(m_buttons[L::idDelete], &QPushButton::clicked, this, [this] { Run([this] { m_logic.OnDelete(); }); });
    connect(m_buttons[L::idFont], &QPushButton::clicked, this, [this] { Run([this] { m_logic.OnListFont(); }); });
    connect(m_buttons[L::idMail], &QPushButton::clicked, this, [this] { Run([this] { m_logic.OnMail(); }); });
    connect(m_buttons[L::idChangePassword], &QPushButton::clicked, this,
            [this] { Run([this] { m_logic.OnChangePassword(); }); });
    connect(m_buttons[L::idDownload], &QPushButton::clicked, this, [this] { Run([this] { m_logic.OnDownload(); }); });
    connect(m_buttons[L::idPrint], &QPushButton::clicked, this, [this] { Run([this] { m_logic.OnPrintList(); }); });
    connect(m_buttons[L::idLabels], &QPushButton::clicked, this,
            [this] { Run([this] { m_logic.OnPrintLabels(); }); });

    // current is null when the tree is emptied, and the selection text is then emptied too. Only
    // the caption is handed over here; the command itself waits for a double click or for Space in
    // the tree.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        m_logic.SelectTreeText(current ? plat::fromQString(current->text(0)) : std::string());
    });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        m_logic.SelectTreeText(plat::fromQString(item->text(0)));
        Run([this] { m_logic.OnTreeActivate(); });
    });
    connect(m_listView, &QAbstractItemView::doubleClicked, this,
            [this] { Run([this] { m_logic.OnListDblClk(); }); });
    connect(m_listView, &QAbstractItemView::clicked, this, [this] { Run([this] { m_logic.OnListClick(); }); });
    // currentChanged also follows the arrow keys, so the picture keeps up without a click. The
    // index is invalid when no row is current any more, and then there is nothing to show.
    connect(m_listView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    Run([this, row = current.row()] { m_logic.OnListItemChanged(row); });
            });
    connect(m_listView, &plat::ReportListView::headerClicked, this, [this](int column, int button) {
        if (button == 0)
            Run([this, column] { m_logic.OnColumnClick(column); });
    });
    // The tooltip first: the list's event filter reaches for it from its first event on.
    m_tooltip = new plat::HtmlTooltip(this);
    // Takes a colour apart from 0xRRGGBB: 0xFF8000 gives red 255, green 128 and blue 0.
    const auto colour = [](unsigned rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); };
    m_tooltip->SetColours(colour(L::kTooltipColours[0]), colour(L::kTooltipColours[1]),
                          colour(L::kTooltipColours[2]));
    // An item view gets its mouse events at the viewport, so the filter has to sit there; without
    // mouse tracking, moves would arrive only while a button is held.
    m_listView->viewport()->installEventFilter(this);
    m_listView->viewport()->setMouseTracking(true);
}

// The manager's own dialogs run modally over it and work on its logic.
template <typename D> void CDatenManagerDlg::RunDialog()
{
    // exec returns when the dialog has closed, and so does the hook built on it. The logic counts
    // on that: it looks at the edited row right after the hook, and lets go of the synchronised
    // fees then.
    D dialog(m_logic, this);
    dialog.OnInitDialog();
    dialog.exec();
}

void CDatenManagerDlg::InstallDefaultHooks()
{
    m_logic.m_hooks.showPicture = [this](const std::string& path) {
        // An empty path or a file that does not load clears the picture, so that the one of the
        // row before does not stay.
        if (path.empty() || !m_picture->LoadFromFile(path))
            m_picture->SetBitmap(QImage());
        m_picture->SetMode(CPictureCtrl::ModeFitInside);
    };
    m_logic.m_hooks.runClubDialog = [this] { RunDialog<CNewEntry>(); };
    m_logic.m_hooks.runMemberDialog = [this] { RunDialog<CNewMitglied>(); };
    m_logic.m_hooks.runClubSearch = [this] { RunDialog<CSearch>(); };
    m_logic.m_hooks.runMemberSearch = [this] { RunDialog<CSearchMitglied>(); };
    m_logic.m_hooks.runFeeDialog = [this] { RunDialog<CMitgliedsBeitraege>(); };
    m_logic.m_hooks.applyListFont = [this] { ApplyListFont(); };
    m_logic.m_hooks.runDownloadDialog = [this] {
        CHttpRequestDlg dialog(m_logic, this);
        dialog.OnInitDialog();
        dialog.exec();
        return dialog.m_bImported;
    };
    m_logic.m_hooks.onMail = [this] { RunDialog<CSendMail>(); };
    m_logic.m_hooks.runPrintSetup = [this](CMitgliedsBeitraegeLogic* fees) {
        // The fee dialog can be open over the manager when it asks for this set-up; the new dialog
        // then belongs over that one and not over the window beneath it. fees is null when the
        // club or member list is to be printed.
        QWidget* over = QApplication::activeModalWidget();
        CAuswahlListeZTDlg dialog(m_logic, fees, over ? over : this);
        dialog.OnInitDialog();
        return dialog.exec() == QDialog::Accepted;
    };
    // The tournament's main view keeps the documents folder and the reader.
    m_logic.m_hooks.documentsFolder = [] {
        // Without a frame or an active event the folder is empty, at which the logic's print
        // commands stop without writing.
        IEventFrame* frame = EventFrame();
        CGleitorViewData* view = frame ? frame->GetActiveEvent() : nullptr;
        return view ? pdf::GetDocumentsFolder(*view) : std::string();
    };
    m_logic.m_hooks.openPdf = [](const std::string& path) {
        IEventFrame* frame = EventFrame();
        if (CGleitorViewData* view = frame ? frame->GetActiveEvent() : nullptr)
            pdf::OpenPdfInReader(*view, path);
    };
    m_logic.m_hooks.runChangePassword = [] {
        CChangePwd dialog(nullptr);
        dialog.OnInitDialog();
        dialog.exec();
    };
}

void CDatenManagerDlg::ApplyListFont()
{
    const CDatenManagerLogic::ListFont& f = m_logic.m_listFont;
    QFont font(plat::toQString(f.m_strFaceName));
    // The size in tenths of a point is the cell height in pixels, in tens.
    font.setPixelSize(std::max(1, f.m_nSize / 10));
    font.setBold(f.m_bBold);
    font.setItalic(f.m_bItalic);
    font.setStrikeOut(f.m_bStrikeOut);
    font.setUnderline(f.m_bUnderline);
    m_listView->setFont(font);
    QPalette palette = m_listView->palette();
    palette.setColor(QPalette::Text, QColor(f.m_nRed & 0xFF, f.m_nGreen & 0xFF, f.m_nBlue & 0xFF));
    m_listView->setPalette(palette);
    m_listView->viewport()->update();
}

QPushButton* CDatenManagerDlg::Button(int id) const
{
    // Null for an id without a button. Elsewhere the map is indexed directly, which would add a
    // null entry for an unknown id and break the loop in Refresh, so only ids from kButtons may be
    // used there.
    const auto it = m_buttons.find(id);
    return it == m_buttons.end() ? nullptr : it->second;
}

int CDatenManagerDlg::DoModal()
{
    // The result is not asked for: when the set-up fails, the window still comes up, with Cancel
    // as its only enabled button.
    OnInitDialog();
    return exec();
}

bool CDatenManagerDlg::OnInitDialog()
{
    // False means that no language texts were loaded: the captions of kButtons stay and the tree
    // is empty. The event filters are installed all the same; the list's viewport has this one
    // already, and Qt does not call it twice for that.
    const bool ok = m_logic.OnInitDialog();
    if (ok) {
        SetTexts();
        FillTree();
    }
    // Every control hears the keys first, as the dialog's keyboard handling wants.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    Refresh();
    return ok;
}

void CDatenManagerDlg::SetTexts()
{
    for (const ButtonSpec& spec : kButtons)
        m_buttons[spec.id]->setText(plat::toQString(m_logic.Text(spec.section, spec.key)));
    m_info->setText(plat::toQString(m_logic.Text(clubdata::kManagerSection, "Static_Hinweis")));
}

void CDatenManagerDlg::FillTree()
{
    m_tree->clear();
    for (const auto& top : m_logic.Tree()) {
        auto* item = new QTreeWidgetItem(m_tree, QStringList(plat::toQString(top.text)));
        for (const auto& child : top.children)
            new QTreeWidgetItem(item, QStringList(plat::toQString(child.text)));
        item->setExpanded(true);
    }
}

void CDatenManagerDlg::Refresh()
{
    // Runs at each Notify of the logic, often several times within one command. It may only copy
    // state to the widgets: calling something here that notifies in turn would lead straight back
    // into it.
    if (m_logic.IsInitialised() || !m_logic.WindowText().empty())
        setWindowTitle(plat::toQString(m_logic.WindowText()));
    if (m_logic.IsInitialised())
        m_listView->setVisible(m_logic.IsListVisible());
    for (const auto& [id, button] : m_buttons)
        button->setEnabled(m_logic.IsButtonEnabled(id));
}

template <typename F> void CDatenManagerDlg::Run(F&& command)
{
    // The logic cannot close a window; EndDialog only notes the end and its result, which are
    // looked at once the command has returned. A command of the logic called without Run could end
    // the dialog and leave the window open. m_finishing lets done run only once, even if further
    // commands come through on a logic that has ended.
    command();
    if (m_logic.HasEnded() && !m_finishing) {
        m_finishing = true;
        m_tooltip->HideTip();
        done(m_logic.Result() == plat::IDOK ? QDialog::Accepted : QDialog::Rejected);
    }
}

void CDatenManagerDlg::reject()
{
    // Escape and the Cancel button both land here. QDialog::reject is not called, since the logic
    // first asks about unsaved changes and stays open when saving them fails; the closing comes
    // from Run.
    Run([this] { m_logic.OnButtonCancel(); });
}

void CDatenManagerDlg::closeEvent(QCloseEvent* event)
{
    // Once the logic has ended, the close goes through without a second question. If it has still
    // not ended after OnClose, the save failed, and ignoring the event keeps the window and its
    // rows.
    if (!m_logic.HasEnded())
        Run([this] { m_logic.OnClose(); });
    if (m_logic.HasEnded())
        event->accept();
    else
        event->ignore();
}

bool CDatenManagerDlg::eventFilter(QObject* watched, QEvent* event)
{
    const QWidget* focus = QApplication::focusWidget();
    // A key the focus control passes up to its parent was seen already.
    if (event->type() == QEvent::KeyPress && m_logic.IsInitialised() && watched == focus) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The logic knows no widgets, so the focus is reduced to list, tree or anything else;
        // Space starts a command only in the first two.
        L::Focus where = L::Focus::Other;
        if (focus == m_listView)
            where = L::Focus::List;
        else if (focus == m_tree)
            where = L::Focus::Tree;
        bool consumed = false;
        // Run hands nothing back, so the lambda leaves the answer in consumed. Returning true
        // below keeps the key from the control.
        Run([&] { consumed = m_logic.OnKeyDown(key->key(), key->modifiers() & Qt::ControlModifier, where); });
        if (consumed)
            return true;
    }
    // The row under the mouse goes to the logic and the tooltip's text comes from it, both through
    // callbacks, so the tooltip needs to know nothing of clubs or members.
    if (watched == m_listView->viewport() &&
        m_tooltip->TrackItemView(
            m_listView, event, m_logic.TooltipRow(), [this](int row) { m_logic.OnListHotTrack(row); },
            [this] { return m_logic.BuildRowTooltip(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}
