#include "StartupTipsUnit.h"

TStartupTipsForm::TStartupTipsForm(QWidget *parent)
    : QDialog(parent)
{
}
