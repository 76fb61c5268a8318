#include "unit1.h"

void TForm1::setupZoom() {}
void TForm1::ViewZoomIn1Execute() {}
void TForm1::ViewZoomOut1Execute() {}
void TForm1::ComboBox1Select() {}
void TForm1::ScaleImage() {}
