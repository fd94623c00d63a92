#pragma once
// Room for a group box's title in a grid layout that places the group's
// controls itself: the frame line is drawn below the title, so the group's
// first row must start below it or the line runs through that row.

class QWidget;

// The height a titled group box's top edge takes in `parent`'s font and
// style, with a little space below its line.
int GroupTitleRoom(QWidget* parent);
