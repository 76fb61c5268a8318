#pragma once
// What a field report needs (which reader, sizes, reasons, timings), one category per area. All are
// silent unless switched on, for example QT_LOGGING_RULES="qln.*=true" or "qln.open=true;qln.pdf=true".
#include <QLoggingCategory>

namespace qln {

Q_DECLARE_LOGGING_CATEGORY(lcOpen) // qln.open: pictures opened from files, and refused ones
Q_DECLARE_LOGGING_CATEGORY(lcPdf) // qln.pdf: PDF files and pages
Q_DECLARE_LOGGING_CATEGORY(lcClipboard) // qln.clipboard: copy and paste
Q_DECLARE_LOGGING_CATEGORY(lcSave) // qln.save: every file written
Q_DECLARE_LOGGING_CATEGORY(lcRecovery) // qln.recovery: the recovery file
Q_DECLARE_LOGGING_CATEGORY(lcSettings) // qln.settings: the settings file

} // namespace qln
