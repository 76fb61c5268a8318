#include "unit1.h"

void TForm1::setupCursorActions() {}
void TForm1::UpdateCursor(int style) { CursorStyle = style; }
void TForm1::OptionsCursorExecute(int index) { UpdateCursor(index); }
void TForm1::ToolButton24Click() {}
