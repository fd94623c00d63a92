#pragma once
// The program's own small pictures, found by the resource numbers the
// dialogs use for them. They are drawn here rather than shipped as files.
//   2149  open folder, 16 x 16 (the open and browse buttons)
//   172   a blank white bitmap, 48 x 48 (an empty picture preview)
// Unknown numbers give a null picture, as a missing resource would.

#include <QImage>

QImage ResourceIcon(int id);
QImage ResourceBitmap(int id);
