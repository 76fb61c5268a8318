#include "FormHarness.h"
#include "PictureView.h"
#include "PointerCursors.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <memory>

using namespace qln::test;

namespace {

// The pointer the X server shows at this moment, as XFixes hands it out.
struct ServerPointer
{
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<uint32_t> argb;
};

ServerPointer readServerPointer(Display *display)
{
    ServerPointer p;
    XFixesCursorImage *image = XFixesGetCursorImage(display);
    if (!image)
        return p;
    p.width = image->width;
    p.height = image->height;
    p.hotX = image->xhot;
    p.hotY = image->yhot;
    for (int i = 0; i < p.width * p.height; ++i)
        p.argb.push_back(uint32_t(image->pixels[i]));
    XFree(image);
    return p;
}

uint32_t expectedArgb(qln::PointerPixel p)
{
    switch (p) {
    case qln::PointerPixel::Black:
        return 0xFF000000u;
    case qln::PointerPixel::White:
        return 0xFFFFFFFFu;
    default:
        return 0;
    }
}

bool matches(const ServerPointer &p, const qln::PointerShape &shape)
{
    if (p.width != 32 || p.height != 32 || p.hotX != shape.hotX || p.hotY != shape.hotY)
        return false;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint32_t got = p.argb[size_t(y * 32 + x)];
            // Fully transparent pixels may carry any colour bits.
            const uint32_t want = expectedArgb(shape.at(x, y));
            if (want == 0 ? (got >> 24) != 0 : got != want)
                return false;
        }
    return true;
}

bool allTransparent(const ServerPointer &p)
{
    for (uint32_t px : p.argb)
        if (px >> 24)
            return false;
    return !p.argb.empty();
}

class PointerOnX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        display.reset(XOpenDisplay(nullptr));
        ASSERT_TRUE(display) << "needs an X display";
        h = std::make_unique<FormHarness>();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&h->form()));
    }
    void TearDown() override { h.reset(); }

    // Puts the real pointer on a view position and waits until the server shows wanted.
    bool pointerAt(QWidget *widget, QPoint local, const std::function<bool(const ServerPointer &)> &wanted)
    {
        QCursor::setPos(widget->mapToGlobal(local));
        return QTest::qWaitFor([&] { return wanted(readServerPointer(display.get())); }, 3000);
    }
    QImage screenAround(QPoint local, int radius)
    {
        const QPoint g = ui(h->form()).Image1->mapToGlobal(local);
        QScreen *screen = QGuiApplication::primaryScreen();
        return screen->grabWindow(0, g.x() - radius, g.y() - radius, 2 * radius + 1, 2 * radius + 1)
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    void openPlain(QRgb colour)
    {
        QImage picture(300, 240, QImage::Format_RGB888);
        picture.fill(colour);
        ASSERT_TRUE(h->open(writeBmp(picture, h->dir.path(), QStringLiteral("plain.bmp"))));
    }

    struct CloseDisplay
    {
        void operator()(Display *d) const { XCloseDisplay(d); }
    };
    std::unique_ptr<Display, CloseDisplay> display;
    std::unique_ptr<FormHarness> h;
};

TEST_F(PointerOnX11, TwoColourStylesAreTheRealPointerOverThePictureOnly)
{
    openPlain(qRgb(128, 128, 128));
    TForm1 &f = h->form();
    for (int style : { 1, 2, 10, 11, 12, 13 }) {
        const qln::PointerShape shape = *qln::loadPointerResource(qln::pointerResourceName(style));
        ui(f).OptionsCursor[style]->trigger();
        EXPECT_TRUE(pointerAt(ui(f).Image1, QPoint(100 + style, 80), [&](auto &p) { return matches(p, shape); }))
            << "style " << style;
        EXPECT_TRUE(pointerAt(ui(f).StringGrid1, QPoint(20, 40), [&](auto &p) { return !matches(p, shape); }))
            << "style " << style << " must not reach the coordinate list";
    }
}

TEST_F(PointerOnX11, ANewStyleShowsWithoutMovingTheMouse)
{
    openPlain(qRgb(128, 128, 128));
    TForm1 &f = h->form();
    const qln::PointerShape arrow = *qln::loadPointerResource(QStringLiteral("CURS01"));
    const qln::PointerShape cross = *qln::loadPointerResource(QStringLiteral("CURS11"));
    ui(f).OptionsCursor[1]->trigger();
    ASSERT_TRUE(pointerAt(ui(f).Image1, QPoint(90, 90), [&](auto &p) { return matches(p, arrow); }));
    ui(f).OptionsCursor[11]->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return matches(readServerPointer(display.get()), cross); }, 3000));
}

TEST_F(PointerOnX11, StyleChosenFromTheToolbarMenuShowsOverTheRestingPointer)
{
    openPlain(qRgb(255, 255, 255));
    TForm1 &f = h->form();
    const qln::PointerShape arrow = *qln::loadPointerResource(QStringLiteral("CURS01"));
    ui(f).OptionsCursor[1]->trigger();
    const QPoint at(150, 120);
    ASSERT_TRUE(pointerAt(ui(f).Image1, at, [&](auto &p) { return matches(p, arrow); }));
    // The user drops the menu from the button and picks Small Cross with the keyboard; the mouse rests.
    QTimer::singleShot(200, [&] {
        QMenu *menu = ui(f).OptionsCursorStyleItem;
        menu->setActiveAction(ui(f).OptionsCursor[3]);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    ui(f).ToolButton24->click();
    EXPECT_EQ(ui(f).CursorStyle, 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return allTransparent(readServerPointer(display.get())); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage s = screenAround(at, 12);
            return s.pixel(12, 12) == qRgb(0, 0, 0) && s.pixel(12 + 9, 12) == qRgb(0, 0, 0)
                && s.pixel(12, 12 - 9) == qRgb(0, 0, 0) && s.pixel(12 + 3, 12 + 3) == qRgb(255, 255, 255);
        },
        3000))
        << "the cross is drawn at the pointer without the mouse moving";
}

struct InvertCase
{
    int style;
    QRgb picture;
};

class InvertingStyle : public PointerOnX11, public ::testing::WithParamInterface<InvertCase>
{
};

TEST_P(InvertingStyle, ShapeInvertsThePictureOnScreenWhileThePointerIsHidden)
{
    const InvertCase c = GetParam();
    openPlain(c.picture);
    TForm1 &f = h->form();
    ui(f).OptionsCursor[c.style]->trigger();
    const QPoint at(140, 110);
    ASSERT_TRUE(pointerAt(ui(f).Image1, at, allTransparent)) << "the desktop pointer is hidden over the picture";

    const qln::PointerShape shape = *qln::loadPointerResource(qln::pointerResourceName(c.style));
    const QRgb inverse = qRgb(255 - qRed(c.picture), 255 - qGreen(c.picture), 255 - qBlue(c.picture));
    const int r = 16;
    QImage screen;
    auto screenShowsShape = [&] {
        screen = screenAround(at, r);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QPoint s(r + x - shape.hotX, r + y - shape.hotY);
                if (!screen.rect().contains(s))
                    continue;
                const QRgb want = shape.at(x, y) == qln::PointerPixel::Invert ? inverse : c.picture;
                if (screen.pixel(s) != want)
                    return false;
            }
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(screenShowsShape, 3000)) << "style " << c.style;

    // Away from the picture the shape goes, and the picture is as it was.
    ASSERT_TRUE(pointerAt(ui(f).StringGrid1, QPoint(20, 40), [](auto &p) { return !allTransparent(p); }));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage s = screenAround(at, r);
            return s.pixel(r, r) == c.picture && s.pixel(r + 5, r) == c.picture;
        },
        3000));
}

std::vector<InvertCase> invertCases()
{
    std::vector<InvertCase> cases;
    for (int style = 3; style <= 9; ++style)
        for (QRgb picture : { qRgb(0, 0, 0), qRgb(255, 255, 255) })
            cases.push_back({ style, picture });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Styles, InvertingStyle, ::testing::ValuesIn(invertCases()), [](const auto &info) {
    return "Style" + std::to_string(info.param.style) + (info.param.picture == qRgb(0, 0, 0) ? "OnBlack" : "OnWhite");
});

} // namespace
