#include "unit1.h"

void TForm1::HelpHelp1Execute() {}
void TForm1::HelpSupport1Execute() {}
void TForm1::HelpAbout1Execute() {}
void TForm1::OptionsStartupTipsExecute() {}
void TForm1::UpdateStartupTips(bool on) { ShowTips = on; }
void TForm1::showStartupTipsIfOn() {}
