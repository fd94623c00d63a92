#pragma once
// The up-down arrows beside a number field (their buddy). The up arrow, and
// the Up key in the field, report a step of -1; the down arrow and the Down
// key any other step (+1), as the dialogs' up-down controls report them. What
// a step does to the number is the dialog's affair.

#include <QWidget>

class QLineEdit;
class QToolButton;

class CUpDownButtons : public QWidget {
    Q_OBJECT
public:
    CUpDownButtons(QLineEdit* buddy, QWidget* parent);

signals:
    void stepped(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_buddy;
    QToolButton* m_up;
    QToolButton* m_down;
};
