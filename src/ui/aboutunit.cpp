#include "aboutunit.h"

TAboutForm::TAboutForm(QWidget *parent)
    : QDialog(parent)
{
}
