#pragma once
// The font-and-colour dialog: face, style (weight and italic), size, strike-out
// and underline as Qt's own font dialog offers them, with the text colour
// beside them, which Qt's font dialog lacks. Callers reach it through
// plat::fontDialog (ui.h), which tests answer from a script.

#include "platform/ui.h"

#include <QColor>
#include <QDialog>

class QDialogButtonBox;
class QFontDialog;
class QPushButton;

namespace plat {

class CFontColourDialog : public QDialog {
    Q_OBJECT
public:
    explicit CFontColourDialog(const FontChoice& initial, QWidget* parent = nullptr);
    ~CFontColourDialog() override;

    void SetChoice(const FontChoice& choice);
    FontChoice GetChoice() const;

    QColor Colour() const { return m_colour; }
    void SetColour(const QColor& colour);
    QFontDialog* FontPart() const { return m_font; }
    QPushButton* ColourButton() const { return m_colourButton; }

private:
    void chooseColour();

    QFontDialog* m_font = nullptr;
    QPushButton* m_colourButton = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QColor m_colour = Qt::black;
};

} // namespace plat
