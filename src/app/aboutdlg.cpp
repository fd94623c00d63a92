/*
 * Builds the About box completely in its constructor: the picture on the left, three lines of text
 * beside it and an OK button below. Each widget has the dialog as its parent, so Qt deletes them
 * with it.
 */
#include "app/aboutdlg.h"

#include "controls/picturectrl.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#ifndef VELMORA_VERSION
// Used only when the build defines no version. It must stay a string literal, since it is joined
// to the name text at compile time.
#define VELMORA_VERSION "0.1"
#endif

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8("Info über Velmora"));

    m_picture = new CPictureCtrl(this);
    m_picture->setFixedSize(120, 90);
    m_picture->SetMode(CPictureCtrl::ModeFitInside);
    m_picture->LoadBitmap(147);

    auto* texts = new QVBoxLayout;
    auto* name = new QLabel(QStringLiteral("Velmora Version " VELMORA_VERSION), this);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    texts->addWidget(name);
    texts->addWidget(new QLabel(QString::fromUtf8("Turnierverwaltung für den Eisstocksport"), this));
    texts->addWidget(new QLabel(
        QString::fromUtf8("Mannschafts- und Zielbewerbe: Bahnkarten, Tabellen, Ranglisten und Ausdrucke"), this));
    // Takes up spare height, which keeps the lines together at the top beside the picture.
    texts->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(m_picture, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}
