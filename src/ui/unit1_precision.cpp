#include "unit1.h"

#include "Magnifier.h"
#include "PrecisionAids.h"

void TForm1::setupPrecisionAids()
{
    Magnifier1 = new Magnifier(this);
    Precision = new PrecisionAids(this, Magnifier1);
}
