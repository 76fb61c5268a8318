#pragma once
#include <QDialog>

class TStartupTipsForm : public QDialog
{
    Q_OBJECT
public:
    explicit TStartupTipsForm(QWidget *parent = nullptr);
};
