/*
 * Turns clicks on two arrow buttons and the Up and Down keys of a line edit into one signal,
 * stepped, with -1 for up and 1 for down. The constructor connects the buttons and makes this
 * widget the event filter of the buddy; the number itself is not touched.
 */
#include "entry/updownbuttons.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

CUpDownButtons::CUpDownButtons(QLineEdit* buddy, QWidget* parent)
    : QWidget(parent)
    , m_buddy(buddy)
{
    auto* arrows = new QVBoxLayout(this);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        // The number field keeps the focus while the arrows are clicked.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
        arrows->addWidget(b);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { emit stepped(-1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit stepped(1); });
    buddy->installEventFilter(this);
}

bool CUpDownButtons::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            emit stepped(key == Qt::Key_Up ? -1 : 1);
            // The key ends here, so the line edit does not act on it too; other keys pass on.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
