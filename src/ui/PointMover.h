#pragma once
// Move Points: while it is on, a press on a marker picks its point and dragging moves it (Escape puts
// it back), and the arrow keys move the point of the selected row. The document does the moving; this
// only turns the pointer and keys into its calls.
#include <QObject>
#include <QPoint>
#include <QPointer>

class PictureView;
class QTableView;

namespace qln {
class Document;
}

class PointMover : public QObject
{
    Q_OBJECT
public:
    PointMover(qln::Document &document, PictureView &view, QTableView &list, QObject *parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return m_on; }

    static constexpr int kShiftStep = 10;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool viewEvent(QEvent *event);
    bool keyEvent(QObject *watched, QEvent *event);
    // The one row picked in the list, or -1.
    int selectedRow() const;

    qln::Document &m_document;
    QPointer<PictureView> m_view;
    QPointer<QTableView> m_list;
    bool m_on = false;
    QPoint m_grab; // the picture pixel the drag started on
};
