#include "unit1.h"

#include "Magnifier.h"
#include "PrecisionAids.h"

void TForm1::setupPrecisionAids()
{
    Magnifier1 = new Magnifier(this);
    Precision = new PrecisionAids(this, Magnifier1);
    connect(Precision, &PrecisionAids::pointerMovedTo, this,
        [this](Qt::KeyboardModifiers m, QPoint p) { Image1MouseMove(m, p.x(), p.y()); });
    connect(Precision, &PrecisionAids::pressedAt, this,
        [this](Qt::KeyboardModifiers m, QPoint p) { Image1MouseDown(Qt::LeftButton, m, p.x(), p.y()); });
}
