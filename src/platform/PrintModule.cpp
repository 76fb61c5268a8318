#include "PrintModule.h"

#include "modules/Modules.h"

#include <QCoreApplication>

namespace qln {

const PrintModule *printModule(QString *error)
{
    QString why;
    const auto entry = reinterpret_cast<QlnPrintModuleEntry>(moduleEntry("quillon_print", "qln_print_module", &why));
    if (!entry) {
        if (error)
            *error = QCoreApplication::translate("qln::Print", "Quillon's printing could not be loaded: %1").arg(why);
        return nullptr;
    }
    return entry();
}

} // namespace qln
