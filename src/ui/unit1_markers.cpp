#include "unit1.h"

#include "Common.h"
#include "ImageList.h"
#include "UserDialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

namespace {

constexpr int kColorSwatchSlot = 21;
constexpr int kDefaultPointStyle = 1;

QIcon markerIcon(int style)
{
    // Drawn at 16 and, pixel-doubled, at 32 so the pattern stays sharp on larger toolbars.
    const QImage small = qln::markerStyleIcon(style, 16);
    QIcon icon(QPixmap::fromImage(small));
    icon.addPixmap(QPixmap::fromImage(small.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    return icon;
}

} // namespace

void TForm1::setupPointActions()
{
    for (int i = 0; i < qln::kMarkerStyleCount; ++i) {
        const qln::MarkerStyle &style = qln::markerStyle(i);
        qln::setImageListIcon(style.image, markerIcon(i));
        QAction *a = OptionsPoint[size_t(i)];
        a->setText(tr(style.caption));
        // These hints have no short part: the same text is tooltip and status-line hint.
        a->setToolTip(tr(style.hint));
        a->setStatusTip(tr(style.hint));
        a->setIcon(qln::imageListIcon(style.image));
    }
    OptionsPointStyleItem->menuAction()->setStatusTip(tr("Change style of screen point"));
    OptionsPointStyleItem->menuAction()->setToolTip(tr("Point Style"));
    UpdatePointStyle(PointStyle);
    UpdatePointColor(PointColor);
}

void TForm1::UpdatePointStyle(int style)
{
    // A settings file can hold any number; an unknown style falls back to the default.
    if (style < 0 || style >= qln::kMarkerStyleCount)
        style = kDefaultPointStyle;
    PointStyle = style;
    // The current series' next points; the style in force is always the current series' own.
    m_document->setCurrentStyle(style);
    const QIcon icon = qln::imageListIcon(qln::markerStyle(style).image);
    ToolButton20->setIcon(icon);
    OptionsPointStyleItem->setIcon(icon);
    updateActions();
}

void TForm1::UpdatePointColor(int32_t color)
{
    const qln::ColorValue rgb = qln::resolveColorValue(color);
    QPixmap swatch(16, 16);
    swatch.fill(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    qln::setImageListIcon(kColorSwatchSlot, QIcon(swatch));
    OptionsColor1->setIcon(qln::imageListIcon(kColorSwatchSlot));
    PointColor = color;
    m_document->setCurrentColor(color);
}

void TForm1::OptionsPointExecute(int index)
{
    UpdatePointStyle(index);
}

void TForm1::OptionsColor1Execute()
{
    const QColor chosen = qln::userDialogs().pickColor(this, ColorDialogColor);
    if (!chosen.isValid())
        return;
    ColorDialogColor = chosen;
    UpdatePointColor(qln::ColorValue(chosen.red()) | (qln::ColorValue(chosen.green()) << 8)
        | (qln::ColorValue(chosen.blue()) << 16));
}

void TForm1::ToolButton20Click()
{
    // The body of the button drops the style submenu just as its arrow does.
    ToolButton20->showMenu();
}
