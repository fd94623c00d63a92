/*
 * Keeps a control's number in a dynamic property of the widget and finds widgets by comparing it,
 * passing over those that are windows themselves.
 */
#include "controls/controlid.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kIdProperty = "dlgCtrlId";
}

void SetDlgCtrlID(QWidget* widget, int id)
{
    if (widget)
        widget->setProperty(kIdProperty, id);
}

int GetDlgCtrlID(const QWidget* widget)
{
    if (!widget)
        return 0;
    // A missing property or one that is no number leaves ok false and gives 0.
    bool ok = false;
    const int id = widget->property(kIdProperty).toInt(&ok);
    return ok ? id : 0;
}

QWidget* GetDlgItem(const QWidget* parent, int id)
{
    // Unnumbered widgets also read as 0, so searching for 0 would match any of them.
    if (!parent || id == 0)
        return nullptr;
    const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        if (!child->isWindow() && GetDlgCtrlID(child) == id)
            return child;
    return nullptr;
}

QWidget* FindDlgItem(const QWidget* parent, int id)
{
    if (!parent || id == 0)
        return nullptr;
    if (QWidget* direct = GetDlgItem(parent, id))
        return direct;
    for (QWidget* child : parent->findChildren<QWidget*>())
        if (!child->isWindow() && GetDlgCtrlID(child) == id)
            return child;
    return nullptr;
}
