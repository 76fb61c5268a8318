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
            qln::setImageListIcon(qln::cursorStyle(style).image, qln::pointerMiniature(*shape));
    }
    for (int i = 0; i < qln::kCursorStyleCount; ++i) {
        QAction *a = OptionsCursor[size_t(i)];
        const qln::CursorStyle &style = qln::cursorStyle(i);
        const QString caption = tr(style.caption);
        a->setObjectName(QStringLiteral("OptionsCursor%1").arg(i));
        a->setText(caption);
        a->setToolTip(tr("Change cursor to ") + caption);
        a->setStatusTip(a->toolTip());
        if (style.image >= 0)
            a->setIcon(qln::imageListIcon(style.image));
    }

    QAction *submenu = OptionsCursorStyleItem->menuAction();
    submenu->setText(tr("Cursor Style"));
    submenu->setToolTip(tr("Cursor Style"));
    submenu->setStatusTip(tr("Change style of screen cursor"));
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
    if (style < 0 || style >= qln::kCursorStyleCount)
        style = qln::kDefaultCursorStyle;
    CursorStyle = style;
    m_shownCursorStyle = style;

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
    updateActions();

    // The pointer the keys move where the desktop's cannot be moved; the default arrow has no shape of
    // its own, so the keys show the crosshair there.
    sprite->setKeyShape(shape ? shape : qln::loadPointerResource(qln::pointerResourceName(qln::kDefaultCursorStyle)));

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
