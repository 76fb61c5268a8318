#include "progress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

TProgressForm::TProgressForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(loadingTitle());
    setFixedSize(219, 127);
    Label1 = new QLabel(this);
    Label1->move(20, 13);
    Label1->resize(190, 20);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(19, 39, 183, 20);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    CancelButton = new QPushButton(tr("Cancel"), this);
    CancelButton->setGeometry(127, 87, 75, 25);
    CancelButton->setAutoDefault(false);
    connect(CancelButton, &QPushButton::clicked, this, &TProgressForm::reject);
}

QString TProgressForm::loadingTitle()
{
    return tr("Loading Image");
}

void TProgressForm::begin(const QString &title)
{
    setWindowTitle(title);
    // Moving to and fro until the work reports how far it is: some work (saving) cannot tell.
    ProgressBar1->setRange(0, 0);
    CancelButton->setEnabled(true);
    // Modal while the work runs: clicks and keys on the main window wait, the event loop does not.
    setWindowModality(Qt::ApplicationModal);
    show();
}

void TProgressForm::setMessage(const QString &message)
{
    Label1->setText(message);
}

void TProgressForm::setPercent(int percent)
{
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(std::clamp(percent, 0, 100));
}

void TProgressForm::end()
{
    hide();
    setWindowModality(Qt::NonModal);
    setWindowTitle(loadingTitle());
}

void TProgressForm::reject()
{
    if (isVisible())
        emit cancelRequested();
}

QString TProgressForm::message() const
{
    return Label1->text();
}

int TProgressForm::percent() const
{
    return ProgressBar1->value();
}

bool TProgressForm::cancelShown() const
{
    return CancelButton->isVisible() && CancelButton->isEnabled();
}
