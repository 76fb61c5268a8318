#pragma once
// Printing behind an interface of our own: Qt Print Support and CUPS (with the Kerberos and TLS
// libraries it brings) live in the module quillon_print, loaded when the first Print begins.
#include <QString>

#include <memory>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace qln {

// One of Qt's printers, at the printer's full resolution.
class ModulePrinter
{
public:
    virtual ~ModulePrinter() = default;
    // For the print dialog seam; a reference passes without Print Support's own code.
    virtual QPrinter &printer() = 0;
    // What a painter draws on, page after page.
    virtual QPagedPaintDevice &device() = 0;
    virtual QString outputFileName() const = 0;
    virtual void setOutputFileName(const QString &name) = 0;
};

class PrintModule
{
public:
    // High resolution, and no document title on the jobs.
    virtual std::unique_ptr<ModulePrinter> makePrinter() const = 0;
    // Qt's print dialog with printing to a file as the one choice beside the printer.
    virtual bool showPrintDialog(QWidget *parent, QPrinter &printer, const QString &title) const = 0;

protected:
    ~PrintModule() = default;
};

// The module, loaded on first use; null with the reason when it cannot be.
const PrintModule *printModule(QString *error);

} // namespace qln

extern "C" {
using QlnPrintModuleEntry = const qln::PrintModule *(*)();
}
