#include "unit1.h"

void TForm1::UpdateStatusBar() {}
QString TForm1::CalculateDistance() { return QString(); }
QString TForm1::GetRadiusString() { return QString(); }
