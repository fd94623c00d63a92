#pragma once
// A small window that holds the place of an entry or print dialog that is not
// built yet: it shows the title of its menu item and closes. As a modeless
// dialog it tells its owner when it has closed, as the real dialogs do.

#include <QDialog>
#include <functional>
#include <string>

class CStandInDialog : public QDialog {
    Q_OBJECT
public:
    // `title` is Windows-1252. `onClosed` runs as the last action of closing
    // and may delete the dialog.
    CStandInDialog(QWidget* parent, const std::string& title, std::function<void()> onClosed = {});

    // Shows the dialog without waiting; true when it is shown.
    bool CreateAndInit();

private:
    std::function<void()> m_onClosed;
};
