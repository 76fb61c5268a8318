#include "unit1.h"

void TForm1::OptionsSetScaleExecute() {}
