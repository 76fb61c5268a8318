#include "unit1.h"

bool TForm1::QuerySave() { return true; }
void TForm1::FileSave1Execute() {}
void TForm1::FileSaveAs1Execute() {}
