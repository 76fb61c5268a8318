#include "progress.h"

#include <QLabel>
#include <QProgressBar>

TProgressForm::TProgressForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(tr("Loading Image"));
    setFixedSize(219, 97);
    setModal(false);
    Label1 = new QLabel(this);
    Label1->move(20, 13);
    Label1->resize(190, 20);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(19, 39, 183, 20);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
}
