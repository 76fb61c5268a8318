#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;

// "Loading Image": shown while a picture decodes; the main window drives it.
class TProgressForm : public QDialog
{
    Q_OBJECT
public:
    explicit TProgressForm(QWidget *parent = nullptr);
    QLabel *Label1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
};
