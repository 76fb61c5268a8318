// The module that brings Qt Print Support: Qt's printer and print dialog behind qln::PrintModule.
#include "PrintModule.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

class QtModulePrinter : public qln::ModulePrinter
{
public:
    QtModulePrinter()
        : printer_(QPrinter::HighResolution)
    {
        printer_.setDocName(QString()); // the jobs carry no document title
    }
    QPrinter &printer() override { return printer_; }
    QPagedPaintDevice &device() override { return printer_; }
    QString outputFileName() const override { return printer_.outputFileName(); }
    void setOutputFileName(const QString &name) override { printer_.setOutputFileName(name); }

private:
    QPrinter printer_;
};

class QtPrintModule : public qln::PrintModule
{
public:
    std::unique_ptr<qln::ModulePrinter> makePrinter() const override { return std::make_unique<QtModulePrinter>(); }

    bool showPrintDialog(QWidget *parent, QPrinter &printer, const QString &title) const override
    {
        QPrintDialog dlg(&printer, parent);
        dlg.setWindowTitle(title);
        // Printing to a file is the one choice offered beside the printer: no page range, no selection.
        dlg.setOptions(QAbstractPrintDialog::PrintToFile);
        return dlg.exec() == QDialog::Accepted;
    }
};

} // namespace

extern "C" Q_DECL_EXPORT const qln::PrintModule *qln_print_module()
{
    static const QtPrintModule module;
    return &module;
}
