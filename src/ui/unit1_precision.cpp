#include "unit1.h"

#include "Magnifier.h"
#include "PrecisionAids.h"

namespace {

// The aids' view of the window: read-only, nothing of its handlers.
class WindowAidsHost : public QObject, public PrecisionAidsHost
{
public:
    explicit WindowAidsHost(const TForm1 &form)
        : m_form(form)
    {
    }
    PictureView *pictureView() const override { return m_form.pictureView(); }
    QScrollArea *pictureArea() const override { return m_form.pictureArea(); }
    const qln::Document &document() const override { return m_form.document(); }
    QString magnifierValueText(QPoint pixel) const override { return m_form.magnifierValueText(pixel); }
    std::optional<QPointF> snappedAt(QPoint pixel) const override { return m_form.snappedAt(pixel); }

private:
    const TForm1 &m_form;
};

} // namespace

void TForm1::setupPrecisionAids()
{
    Magnifier1 = new Magnifier(this);
    auto *host = new WindowAidsHost(*this);
    Precision = new PrecisionAids(*host, Magnifier1, this);
    host->setParent(Precision); // goes with the aids, after their event filter is gone
    connect(Precision, &PrecisionAids::pointerMovedTo, this,
        [this](Qt::KeyboardModifiers m, QPoint p) { Image1MouseMove(m, p.x(), p.y()); });
    connect(Precision, &PrecisionAids::pressedAt, this,
        [this](Qt::KeyboardModifiers m, QPoint p) { Image1MouseDown(Qt::LeftButton, m, p.x(), p.y()); });
}
