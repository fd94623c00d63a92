#include "app/aboutdlg.h"

#include "controls/picturectrl.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "0.1"
#endif

QIcon VelmoraIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The banner's green fading to black, with an ice stock seen from above.
        QLinearGradient gradient(0, 0, size, 0);
        gradient.setColorAt(0, QColor(0, 255, 123));
        gradient.setColorAt(1, QColor(0, 0, 0));
        p.setBrush(gradient);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(size * 0.22, size * 0.22, size * 0.56, size * 0.56));
        p.setBrush(QColor(25, 25, 25));
        p.drawEllipse(QRectF(size * 0.40, size * 0.40, size * 0.20, size * 0.20));
        icon.addPixmap(pixmap);
    }
    return icon;
}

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
