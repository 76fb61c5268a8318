#pragma once
// Menus whose checked items carry an image (Sound, Startup Tips, the current pointer and point styles) show
// the check as a tick over the image on a tinted square; most styles only draw a faint frame around it.
#include <QProxyStyle>

class MenuCheckStyle : public QProxyStyle
{
    Q_OBJECT
public:
    MenuCheckStyle();
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;

    // The image a checked item shows in place of icon.
    static QIcon checkedIcon(const QIcon &icon, const QPalette &palette);
};
