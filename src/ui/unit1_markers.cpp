#include "unit1.h"

void TForm1::setupPointActions() {}
void TForm1::DrawPoint(int, int, int, int32_t) {}
void TForm1::UpdatePointStyle(int style) { PointStyle = style; }
void TForm1::UpdatePointColor(int32_t color) { PointColor = color; }
void TForm1::OptionsPointExecute(int index) { UpdatePointStyle(index); }
void TForm1::OptionsColor1Execute() {}
void TForm1::ToolButton20Click() {}
