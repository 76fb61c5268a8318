#include "SetScale.h"

TSetScaleForm::TSetScaleForm(QWidget *parent)
    : QDialog(parent)
{
}
