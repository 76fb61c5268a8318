#include "unit1.h"

void TForm1::UpdateStatusBar()
{
    setPanelText(StatusPanel::Points, m_document->pointsText());
    setPanelText(StatusPanel::Distance, m_document->distanceText());
    setPanelText(StatusPanel::Radius, m_document->radiusText());
}

long double TForm1::CalculateDistance()
{
    return m_document->distance();
}

QString TForm1::GetRadiusString()
{
    return m_document->radiusString();
}
