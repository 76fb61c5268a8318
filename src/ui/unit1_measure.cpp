#include "unit1.h"

void TForm1::UpdateStatusBar()
{
    setPanelText(StatusPanel::Points, m_document->pointsText());
    setPanelText(StatusPanel::Distance, m_document->distanceText());
    setPanelText(StatusPanel::Radius, m_document->radiusText());
}

long double TForm1::CalculateDistance() const
{
    return m_document->distance();
}

QString TForm1::GetRadiusString() const
{
    return m_document->radiusString();
}
