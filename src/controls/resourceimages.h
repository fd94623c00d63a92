#pragma once
// The program's own small pictures, found by the resource numbers the
// dialogs use for them.
//   2149  open folder, 16 x 16 (the open and browse buttons), drawn here
//   186   an upright page, 32 x 32 (the lane-card print dialog's portrait), drawn here
// The bitmaps are files compiled in through Qt's resource system
// (resources/bitmaps, drawn by tools/bitmapgen):
//   144   the competition data dialog's picture
//   147   the About box's picture
//   156   the sort mark of the list captions, 9 x 9
//   172   a plain white 48 x 48 picture (no picture chosen yet)
// Unknown numbers give a null picture, as a missing resource would.

#include <QIcon>
#include <QImage>

QImage ResourceIcon(int id);
QImage ResourceBitmap(int id);

// The program's picture, used as the window icon and in the About box.
QIcon VelmoraIcon();
