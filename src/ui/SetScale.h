#pragma once
#include <QDialog>

class TSetScaleForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSetScaleForm(QWidget *parent = nullptr);
};
