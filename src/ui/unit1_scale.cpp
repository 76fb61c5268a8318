#include "unit1.h"

#include "Common.h"
#include "SetScale.h"

#include <QCoreApplication>
#include <QLabel>

void TForm1::OptionsSetScaleExecute()
{
    if (!SetScaleForm)
        return;
    TSetScaleForm &dialog = *SetScaleForm;
    dialog.LabeledEdit1->setText(qln::FormatMeasurement(m_document->lastDistance()));
    dialog.LabeledEdit2->clear();
    if (!m_document->scaleSet()) {
        dialog.Label1->setText(QCoreApplication::translate("TSetScaleForm", "Calculated Scale: "));
        dialog.Label2->setText(QCoreApplication::translate("TSetScaleForm", "Calculated Scale: "));
    }
    // Modeless: opening it again while it is open only refills it and brings it forward.
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    dialog.LabeledEdit2->setFocus();
}
