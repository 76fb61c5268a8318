#include "unit1.h"

#include "MyUtil.h"
#include "PrintBitmap.h"
#include "PrintModule.h"
#include "UserDialogs.h"
#include "writers/SaveNames.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

// The printer chosen in a dialog stays the current one for the run, so the second dialog of a Print
// opens on the first one's choice.
// The printer comes from the printing module, loaded by the first Print.
class PrinterHolder : public QObject
{
public:
    PrinterHolder(QObject *parent, std::unique_ptr<qln::ModulePrinter> made)
        : QObject(parent)
        , printer(std::move(made))
    {
        setObjectName(QStringLiteral("qlnCurrentPrinter"));
    }
    std::unique_ptr<qln::ModulePrinter> printer;
    QString listFile; // the file the list was last printed to; the picture job's name derives from it
};

// Null, with the reason told, when the printing module cannot be loaded.
PrinterHolder *currentPrinter(TForm1 &form)
{
    QObject *found = form.findChild<QObject *>(QStringLiteral("qlnCurrentPrinter"), Qt::FindDirectChildrenOnly);
    if (found)
        return static_cast<PrinterHolder *>(found);
    QString error;
    const qln::PrintModule *module = qln::printModule(&error);
    if (!module) {
        qln::userDialogs().inform(&form, QMessageBox::Warning, QStringLiteral("Quillon"), error);
        return nullptr;
    }
    return new PrinterHolder(&form, module->makePrinter());
}

// Qt's print dialog asks itself before it prints into a file that is there (No keeps it open with
// the name kept), so no question of ours follows it.
bool choosePrinterAndFile(TForm1 &form, qln::ModulePrinter &printer)
{
    return qln::userDialogs().choosePrinter(&form, printer.printer(), QCoreApplication::translate("TForm1", "Print"));
}

QFont listFont()
{
    QFont font(QStringLiteral("FixedSys"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(12);
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(12);
    }
    return font;
}

bool askYes(TForm1 &form, const QString &question)
{
    return qln::userDialogs().ask(&form, QCoreApplication::translate("TForm1", "Confirm"), question,
               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)
        == QMessageBox::Yes;
}

void reportPrinterError(TForm1 &form, const qln::ModulePrinter &printer)
{
    QString text = QCoreApplication::translate("TForm1", "The printer could not print the document.");
    if (!printer.outputFileName().isEmpty())
        text += QStringLiteral("\n\n") + QDir::toNativeSeparators(printer.outputFileName());
    qln::userDialogs().inform(&form, QMessageBox::Warning, QStringLiteral("Quillon"), text);
}

// The list: title on line 0, date on line 2, points from line 4, every line 12 points high plus 5
// pixels. A list longer than the page goes on over further pages, each with the title and date:
// a printout that silently dropped the points below the page would lose data.
bool printList(TForm1 &form, QPagedPaintDevice &printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setFont(listFont());
    const int h = qRound(12.0 * printer.logicalDpiY() / 72.0);
    const int pitch = h + 5;
    const int ascent = painter.fontMetrics().ascent();
    const auto drawLine
        = [&](int k, const QString &text) { painter.drawText(QPoint(100, 100 + k * pitch + ascent), text); };
    const QString title = form.windowTitle();
    const QString date = qln::PrintDateTimeLine(QDateTime::currentDateTime(), QLocale());
    const int lastLine = (printer.height() - 100 - h) / pitch;
    const int perPage = std::max(1, lastLine - 3);

    int row = 0;
    const qln::Document &doc = form.document();
    const int rows = doc.pointCount();
    for (bool firstPage = true; firstPage || row < rows; firstPage = false) {
        if (!firstPage && !printer.newPage())
            return false;
        drawLine(0, title);
        drawLine(2, date);
        for (int k = 4; k < 4 + perPage && row < rows; ++k, ++row) {
            QString line = qln::PadLeft(QString::number(row + 1), 7) + qln::PadLeft(doc.points()->cellText(row, 0), 7)
                + qln::PadLeft(doc.points()->cellText(row, 1), 7);
            // With several series each line says its point's series after the coordinates.
            if (doc.seriesCount() > 1)
                line += QStringLiteral("  ") + doc.points()->seriesName(row);
            drawLine(k, line);
        }
    }
    return painter.end();
}

uint16_t to16(int32_t v)
{
    return uint16_t(std::clamp<int32_t>(v, 0, 65535));
}

bool printPicture(TForm1 &form, QPagedPaintDevice &printer)
{
    const QImage &pic = form.document().picture();
    const qln::PageRect target = qln::FitToPage(pic.width(), pic.height(), printer.width(), printer.height());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    qln::PrintBitmap(painter, 0, 0, to16(target.width()), to16(target.height()), pic);
    return painter.end();
}

} // namespace

void TForm1::FilePrint1Execute()
{
    PrinterHolder *held = currentPrinter(*this);
    if (!held)
        return;
    PrinterHolder &holder = *held;
    qln::ModulePrinter &printer = *holder.printer;
    bool listToFile = false;
    if (m_document->pointCount() >= 1 && askYes(*this, tr("Do you want to print list of coordinates?"))) {
        // Printing to a file: the list's own name again, not the picture's from the last Print.
        if (!printer.outputFileName().isEmpty() && !holder.listFile.isEmpty())
            printer.setOutputFileName(holder.listFile);
        if (choosePrinterAndFile(*this, printer)) {
            if (!printList(*this, printer.device())) {
                reportPrinterError(*this, printer);
                return;
            }
            holder.listFile = printer.outputFileName();
            listToFile = !holder.listFile.isEmpty();
        }
    }
    if (!m_document->pictureLoaded() && m_document->pointCount() < 1)
        return;
    if (!askYes(*this, tr("Do you want to print image?")))
        return;
    // The picture never goes over the list's file: it proposes a name of its own beside it.
    if (listToFile && printer.outputFileName() == holder.listFile)
        printer.setOutputFileName(qln::picturePrintFile(holder.listFile));
    if (!choosePrinterAndFile(*this, printer))
        return;
    if (!printPicture(*this, printer.device()))
        reportPrinterError(*this, printer);
}
