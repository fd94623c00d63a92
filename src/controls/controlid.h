#pragma once
// Dialog controls are found by their numbers, as the dialogs' logic names
// them. The number lives on the widget as a property; 0 means none.

class QWidget;

void SetDlgCtrlID(QWidget* widget, int id);
int GetDlgCtrlID(const QWidget* widget);
// The direct child of `parent` with that number, or nullptr.
QWidget* GetDlgItem(const QWidget* parent, int id);
// The same among all of the parent's descendants (controls inside group
// boxes), the direct children first.
QWidget* FindDlgItem(const QWidget* parent, int id);

// Numbers a new control where it is made: withId(new QLabel(this), 1145).
template <typename W> W* withId(W* widget, int id)
{
    SetDlgCtrlID(widget, id);
    return widget;
}
