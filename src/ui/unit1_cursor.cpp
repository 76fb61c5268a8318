#include "unit1.h"

#include "ImageList.h"
#include "PictureView.h"
#include "PointerCursors.h"
#include "PointerSprite.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolButton>

namespace {

struct CursorStyleRow
{
    const char *caption;
    int image; // -1: none
};

const CursorStyleRow kCursorStyles[14] = {
    { "Default", -1 },
    { "White Arrow", 31 },
    { "Black Arrow", 32 },
    { "Small Cross", 33 },
    { "Large Cross", 34 },
    { "Small x", 35 },
    { "Large X", 36 },
    { "Crosshair 1", 37 },
    { "Crosshair 2", 38 },
    { "Crosshair 3", 39 },
    { "White Cross", 40 },
    { "Black Cross", 41 },
    { "White X", 42 },
    { "Black X", 43 },
};

constexpr int kDefaultCursorStyle = 8;

// The picture view's sprite, made once by setupCursorActions.
PointerSprite *spriteOf(PictureView *view)
{
    return view->findChild<PointerSprite *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

void TForm1::setupCursorActions()
{
    // The image list's miniatures of the shapes come from the shapes themselves.
    for (int style = qln::kFirstPointerShape; style <= qln::kLastPointerShape; ++style) {
        if (const auto shape = qln::loadPointerResource(qln::pointerResourceName(style)))
            qln::setImageListIcon(kCursorStyles[style].image, qln::pointerMiniature(*shape));
    }
    for (int i = 0; i < 14; ++i) {
        QAction *a = OptionsCursor[size_t(i)];
        const QString caption = QString::fromUtf8(kCursorStyles[i].caption);
        a->setObjectName(QStringLiteral("OptionsCursor%1").arg(i));
        a->setText(caption);
        a->setToolTip(QStringLiteral("Change cursor to ") + caption);
        a->setStatusTip(a->toolTip());
        if (kCursorStyles[i].image >= 0)
            a->setIcon(qln::imageListIcon(kCursorStyles[i].image));
    }
    OptionsCursor[1]->setChecked(true);

    QAction *submenu = OptionsCursorStyleItem->menuAction();
    submenu->setText(QStringLiteral("Cursor Style"));
    submenu->setToolTip(QStringLiteral("Cursor Style"));
    submenu->setStatusTip(QStringLiteral("Change style of screen cursor"));
    submenu->setIcon(qln::imageListIcon(31));
    // The button shows only its image: without one (style 0) a caption would take its place and push the
    // later buttons along. Its name stays for tooltips and screen readers.
    ToolButton24->setText(QString());
    ToolButton24->setIcon(qln::imageListIcon(31));

    new PointerSprite(Image1); // owned by the view
}

void TForm1::UpdateCursor(int style)
{
    // A hand-edited settings file may hold any number; it must not stop the program.
    if (style < 0 || style > 13)
        style = kDefaultCursorStyle;
    CursorStyle = style;

    PointerSprite *sprite = spriteOf(Image1);
    std::optional<qln::PointerShape> shape;
    if (style >= 1)
        shape = qln::loadPointerResource(qln::pointerResourceName(style));
    if (!shape) {
        Image1->unsetCursor();
        sprite->setShape(std::nullopt);
    } else if (shape->hasInvertingPixels()) {
        Image1->setCursor(Qt::BlankCursor);
        sprite->setShape(shape);
    } else {
        Image1->setCursor(qln::cursorFromShape(*shape));
        sprite->setShape(std::nullopt);
    }

    QAction *action = OptionsCursor[size_t(style)];
    OptionsCursorStyleItem->menuAction()->setIcon(action->icon());
    ToolButton24->setIcon(action->icon());
    action->setChecked(true);

    // The pointer the keys move where the desktop's cannot be moved; the default arrow has no shape of
    // its own, so the keys show the crosshair there.
    sprite->setKeyShape(shape ? shape : qln::loadPointerResource(qln::pointerResourceName(kDefaultCursorStyle)));

    // Show the new shape at once, without waiting for the mouse to move.
    if (qln::canMovePointer())
        QCursor::setPos(QCursor::pos());
    sprite->followPointer();
}

void TForm1::OptionsCursorExecute(int index)
{
    UpdateCursor(index);
}

void TForm1::ToolButton24Click()
{
    ToolButton24->showMenu();
}
