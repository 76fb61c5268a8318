#include "PointMover.h"

#include "Document.h"
#include "PictureView.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>

PointMover::PointMover(qln::Document &document, PictureView &view, QTableView &list, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_view(&view)
    , m_list(&list)
{
    view.installEventFilter(this);
    // Installed after the keyboard placement's filter, so this one sees the arrows first.
    qApp->installEventFilter(this);
}

void PointMover::setOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    if (!on)
        m_document.endDrag();
}

int PointMover::selectedRow() const
{
    if (!m_list || !m_list->selectionModel() || !m_list->selectionModel()->hasSelection())
        return -1;
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    if (rows.size() != 1 || rows.front().row() >= m_document.pointCount())
        return -1;
    return rows.front().row();
}

bool PointMover::viewEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false; // the right button still undoes
        const QPoint pixel = m_view->pictureAt(mouse->position().toPoint());
        const int row = m_document.pointAt(pixel);
        if (row >= 0 && m_document.startDrag(row)) {
            m_grab = pixel;
            // The row picked too, so the arrow keys go on from where the drag left it.
            if (m_list && m_list->selectionModel()) {
                m_list->selectionModel()->select(m_document.points()->index(row, 0),
                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                m_list->scrollTo(m_document.points()->index(row, 0));
            }
        }
        // A press away from every marker records nothing while points move.
        return true;
    }
    case QEvent::MouseMove:
        if (m_document.dragging()) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            m_document.dragBy(m_view->pictureAt(mouse->position().toPoint()) - m_grab);
        }
        return false; // the status line and the magnifier follow the pointer as ever
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_document.dragging()) {
            m_document.endDrag();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool PointMover::keyEvent(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!m_list || !widget || widget->window() != m_list->window() || QApplication::activeModalWidget()
        || QApplication::activePopupWidget())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Escape && m_document.dragging()) {
        m_document.cancelDrag();
        return true;
    }
    // A box with the focus keeps its own arrows.
    if (qobject_cast<QComboBox *>(widget) || qobject_cast<QLineEdit *>(widget))
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier)
        return false;
    const int step = mods == Qt::ShiftModifier ? kShiftStep : 1;
    QPoint delta;
    switch (key->key()) {
    case Qt::Key_Left:
        delta = QPoint(-step, 0);
        break;
    case Qt::Key_Right:
        delta = QPoint(step, 0);
        break;
    case Qt::Key_Up:
        delta = QPoint(0, -step);
        break;
    case Qt::Key_Down:
        delta = QPoint(0, step);
        break;
    default:
        return false;
    }
    const int row = selectedRow();
    if (row < 0 || m_document.dragging())
        return false;
    // At the picture's edge the point stays; the key is still taken, so the pointer does not move
    // instead.
    m_document.movePointBy(row, delta);
    return true;
}

bool PointMover::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_on)
        return QObject::eventFilter(watched, event);
    if (watched == m_view)
        return viewEvent(event) || QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress)
        return keyEvent(watched, event) || QObject::eventFilter(watched, event);
    return QObject::eventFilter(watched, event);
}
