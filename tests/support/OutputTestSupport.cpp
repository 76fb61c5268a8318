#include "OutputTestSupport.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

namespace qln::test {

QMessageBox::StandardButton RecordingDialogs::ask(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    askCalls.push_back({ title, text, buttons });
    return ScriptedDialogs::ask(parent, title, text, buttons, defaultButton);
}

QString RecordingDialogs::saveFile(QWidget *parent, const QString &title, const QString &startPath,
    const QStringList &filters, QString *selectedFilter, const QString &defaultSuffix)
{
    saveCalls.push_back({ title, startPath, filters, selectedFilter ? *selectedFilter : QString(), defaultSuffix });
    return ScriptedDialogs::saveFile(parent, title, startPath, filters, selectedFilter, defaultSuffix);
}

bool RecordingDialogs::choosePrinter(QWidget *parent, QPrinter &printer, const QString &title)
{
    ++printerCalls;
    return ScriptedDialogs::choosePrinter(parent, printer, title);
}

OutputHarness::OutputHarness()
{
    setUserDialogs(&rec);
}

OutputHarness::~OutputHarness()
{
    setUserDialogs(&dialogs);
}

QPoint OutputHarness::recordMarked(int viewX, int viewY, ColorValue colour)
{
    const int before = form().document().pointCount();
    click(viewX, viewY);
    if (form().document().pointCount() != before + 1)
        return QPoint(-1, -1);
    const TPointData &p = form().document().points()->last();
    QImage &pic = form().document().picturePixels();
    for (const QPoint d : { QPoint(0, 0), QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1) }) {
        const QPoint q(p.X + d.x(), p.Y + d.y());
        if (pic.rect().contains(q))
            setColorAt(pic, q.x(), q.y(), colour);
    }
    form().document().pictureEdited(QRect(p.X - 2, p.Y - 2, 5, 5));
    return QPoint(p.X, p.Y);
}

bool OutputHarness::open(const QString &path)
{
    rec.openPaths.push_back(path);
    ui(form()).FileOpen1->trigger();
    waitIdle();
    return form().document().pictureFileName() == QFileInfo(path).absoluteFilePath();
}

ColorValue colourOf(const QImage &image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return ColorValue(qRed(c)) | (ColorValue(qGreen(c)) << 8) | (ColorValue(qBlue(c)) << 16);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace qln::test
