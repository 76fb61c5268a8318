#pragma once
// What tests reach inside the scale dialog: its controls, to type into and click as a user does, and
// what the last Calculate or Reset left for OK, read-only. Nothing in the program uses it.
#include "SetScale.h"

class SetScaleAccess
{
public:
    explicit SetScaleAccess(const TSetScaleForm &d)
        : LabeledEdit1(d.LabeledEdit1)
        , LabeledEdit2(d.LabeledEdit2)
        , CalcScaleButton(d.CalcScaleButton)
        , OKButton(d.OKButton)
        , CancelButton(d.CancelButton)
        , HelpButton(d.HelpButton)
        , ResetButton(d.ResetButton)
        , ComboBox1(d.ComboBox1)
        , Label1(d.Label1)
        , Label2(d.Label2)
        , Bevel1(d.Bevel1)
        , Bevel2(d.Bevel2)
        , PendingScale(d.PendingScale)
        , PendingUnit(d.PendingUnit)
        , SavedPixelText(d.SavedPixelText)
    {
    }
    TLabeledEdit *const LabeledEdit1;
    TLabeledEdit *const LabeledEdit2;
    QPushButton *const CalcScaleButton;
    QPushButton *const OKButton;
    QPushButton *const CancelButton;
    QPushButton *const HelpButton;
    QPushButton *const ResetButton;
    QComboBox *const ComboBox1;
    QLabel *const Label1;
    QLabel *const Label2;
    QFrame *const Bevel1;
    QFrame *const Bevel2;
    const long double &PendingScale;
    const QString &PendingUnit;
    const QString &SavedPixelText;
};

// The controls of dialog d: ui(d).OKButton.
inline SetScaleAccess ui(const TSetScaleForm &d)
{
    return SetScaleAccess(d);
}
