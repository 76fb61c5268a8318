#include "unit1.h"

void TForm1::UpdateStatusBar()
{
    setPanelText(3, m_document->pointsText());
    setPanelText(2, m_document->distanceText());
    setPanelText(1, m_document->radiusText());
}

long double TForm1::CalculateDistance()
{
    return m_document->distance();
}

QString TForm1::GetRadiusString()
{
    return m_document->radiusString();
}
