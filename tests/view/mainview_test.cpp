// The main view right after start, and its background.
#include "view_fixture.h"

#include <QImage>
#include <QPainter>

using viewtest::ViewTest;

// Checks the state of a view that has just been set up, before any command has run, and then its
// OnDraw with and without a background picture. The drawing goes to an image in memory, whose
// pixels are compared.
class MainView : public ViewTest {};

TEST_F(MainView, StartsWithoutColumnsRowsOrModeAndWithTheDefaultHeader)
{
    // No settings file exists, so the values below are the program's own defaults.
    EXPECT_FALSE(exists("Sonstiges/Eigenschafts_Werte.ini"));
    EXPECT_EQ(view->m_list.GetColumnCount(), 0);
    EXPECT_EQ(view->m_list.GetItemCount(), 0);
    EXPECT_EQ(view->m_Veranstaltungsart, "Mannschaftsbewerb");
    EXPECT_EQ(view->m_Bahnanlage, "Asphaltbahn");
    EXPECT_EQ(view->m_Startgeld, std::string("00,00  ") + '\x80');
    for (const std::string* field : {&view->m_Datum, &view->m_BeginnZeit, &view->m_Veranstaltungsort,
                                     &view->m_VeranstaltungsVerein, &view->m_Wettbewerbsleiter, &view->m_Spielleiter,
                                     &view->m_Wettkampfauswertung, &view->m_eventFilePath})
        EXPECT_EQ(*field, "");
    EXPECT_EQ(view->m_pointsWin, 2);
    EXPECT_EQ(view->m_pointsDraw, 1);
    EXPECT_EQ(view->m_pointsLoss, 0);
    EXPECT_TRUE(view->m_noModeYet);
    EXPECT_FALSE(view->m_modeTeam || view->m_modeTarget || view->m_modeFinals);
    EXPECT_EQ(view->m_languageName, "deutsch");
    EXPECT_EQ(view->m_languageFile.GetValue("PROGRAM_HEADER", "MainHeader", ""),
              text("PROGRAM_HEADER", "MainHeader"));
    EXPECT_EQ(view->m_pairing[254], -1);
    EXPECT_EQ(view->m_pTeamEntryDlg, nullptr);
}

TEST_F(MainView, TheBackgroundIsDrawnOnlyWhenSet)
{
    QImage canvas(40, 30, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The painter lives in its own block because it must have finished before the pixels are
        // read and a second painter opens the same image.
        QPainter painter(&canvas);
        view->OnDraw(painter, canvas.rect());
    }
    EXPECT_EQ(canvas.pixel(5, 5), QColor(Qt::white).rgb());

    QImage picture(60, 60, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    view->m_hBackground = picture;
    view->m_hasBackground = true;
    {
        QPainter painter(&canvas);
        view->OnDraw(painter, canvas.rect());
    }
    // The last pixel of the 40 by 30 canvas is blue, so the picture reaches the far corner.
    EXPECT_EQ(canvas.pixel(39, 29), QColor(Qt::blue).rgb());
}
