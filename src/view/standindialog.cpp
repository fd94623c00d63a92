/*
 * Builds a titled dialog with just a Close button; pressing it leads through reject to finished,
 * which runs the owner's callback if one was given.
 */
#include "view/standindialog.h"

#include "platform/text.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

CStandInDialog::CStandInDialog(QWidget* parent, const std::string& title, std::function<void()> onClosed)
    : QDialog(parent)
    , m_onClosed(std::move(onClosed))
{
    setWindowTitle(plat::toQString(title));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    // A Close button reports itself as rejected, not as accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(360, 120);
    connect(this, &QDialog::finished, this, [this] {
        if (m_onClosed)
            m_onClosed();
    });
}

bool CStandInDialog::CreateAndInit()
{
    show();
    return isVisible();
}
