#include "Logging.h"

namespace qln {

// Messages go out at info level; warning as the threshold keeps them out until a rule asks for them.
Q_LOGGING_CATEGORY(lcOpen, "qln.open", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPdf, "qln.pdf", QtWarningMsg)
Q_LOGGING_CATEGORY(lcClipboard, "qln.clipboard", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSave, "qln.save", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRecovery, "qln.recovery", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSettings, "qln.settings", QtWarningMsg)

} // namespace qln
