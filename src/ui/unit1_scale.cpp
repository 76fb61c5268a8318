#include "unit1.h"

#include "SetScale.h"

void TForm1::OptionsSetScaleExecute()
{
    if (SetScaleForm)
        SetScaleForm->showForDistance(m_document->lastDistance(), m_document->scaleSet());
}
