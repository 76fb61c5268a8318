#include "HelpUnit.h"

THelpForm::THelpForm(QWidget *parent)
    : QDialog(parent)
{
}
