#include "unit1.h"

void TForm1::EditCut1Execute() {}
void TForm1::EditCopy1Execute() {}
void TForm1::EditPaste1Execute() {}
