#pragma once
// The program's own modules: small libraries of ours that bring the heavy ones (Poppler, Qt Multimedia,
// Qt Print Support), loaded when first needed so that a start loads none of them.
#include <QFunctionPointer>
#include <QString>

namespace qln {

// The module's folder: beside the program in the build, lib/quillon under the installed prefix.
QString moduleFolder();

// The named entry point of a module (e.g. "quillon_pdf"), loading the module the first time; null with
// the reason when the module cannot be found or loaded. A module stays loaded for the rest of the run.
// Safe to call from any thread.
QFunctionPointer moduleEntry(const char *module, const char *symbol, QString *error);

} // namespace qln
