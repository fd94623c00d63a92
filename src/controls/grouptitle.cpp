#include "controls/grouptitle.h"

#include <QGroupBox>

int GroupTitleRoom(QWidget* parent)
{
    // A titled group of the same font and style tells how much its title and
    // frame take above its contents; a few pixels more keep the first row
    // clear of the line.
    const QGroupBox probe(QStringLiteral("Xg"), parent);
    return probe.contentsMargins().top() + 4;
}
