#include "UserDialogs.h"

#include "PrintModule.h"

#include "OpenPictureDialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace qln {

QMessageBox::StandardButton UserDialogs::ask(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(QMessageBox::Question, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    const int r = box.exec();
    return QMessageBox::StandardButton(r);
}

void UserDialogs::inform(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

QString UserDialogs::openPicture(QWidget *parent, const QString &startDir, const QStringList &filters)
{
    OpenPictureDialog dlg(parent, startDir, filters);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().first();
}

QString UserDialogs::saveFile(QWidget *parent, const QString &title, const QString &startPath,
    const QStringList &filters, QString *selectedFilter, const QString &defaultSuffix)
{
    QFileDialog dlg(parent, title, startPath);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters(filters);
    // Files are replaced without a question; hidden files are listed.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    dlg.setFilter(dlg.filter() | QDir::Hidden);
    // A name typed without extension takes the selected filter's extension, the given one otherwise.
    const auto suffixFor = [&defaultSuffix](const QString &filter) {
        static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)[^()]*\\)\\s*$"));
        const QRegularExpressionMatch m = pattern.match(filter);
        return m.hasMatch() ? m.captured(1) : defaultSuffix;
    };
    dlg.setDefaultSuffix(defaultSuffix);
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg,
        [&dlg, suffixFor](const QString &filter) { dlg.setDefaultSuffix(suffixFor(filter)); });
    if (selectedFilter && !selectedFilter->isEmpty()) {
        dlg.selectNameFilter(*selectedFilter);
        dlg.setDefaultSuffix(suffixFor(*selectedFilter));
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    if (selectedFilter)
        *selectedFilter = dlg.selectedNameFilter();
    return dlg.selectedFiles().first();
}

QString UserDialogs::saveProject(QWidget *parent, const QString &title, const QString &startPath, bool *embed)
{
    QFileDialog dlg(parent, title, startPath);
    // Qt's own dialog, as the box has to live inside it.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters({ QCoreApplication::translate("qln::FileKinds", "Quillon projects (*.qlnproj)") });
    dlg.setDefaultSuffix(QStringLiteral("qlnproj"));
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    auto *box = new QCheckBox(QCoreApplication::translate("qln::UserDialogs", "&Embed the picture"), &dlg);
    box->setObjectName(QStringLiteral("embedPicture"));
    box->setToolTip(QCoreApplication::translate(
        "qln::UserDialogs", "Keep the picture's pixels inside the project, so it opens without the picture file"));
    box->setChecked(embed && *embed);
    if (auto *grid = qobject_cast<QGridLayout *>(dlg.layout()))
        grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    if (embed)
        *embed = box->isChecked();
    return dlg.selectedFiles().first();
}

int UserDialogs::choose(QWidget *parent, const QString &title, const QString &text, const QStringList &choices)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    std::vector<QAbstractButton *> buttons;
    for (const QString &c : choices)
        buttons.push_back(box.addButton(c, buttons.empty() ? QMessageBox::AcceptRole : QMessageBox::ActionRole));
    box.addButton(QMessageBox::Cancel);
    if (!buttons.empty())
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.front()));
    box.exec();
    const auto it = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return it == buttons.end() ? -1 : int(it - buttons.begin());
}

QColor UserDialogs::pickColor(QWidget *parent, const QColor &initial)
{
    return QColorDialog::getColor(initial, parent);
}

bool UserDialogs::choosePrinter(QWidget *parent, QPrinter &printer, const QString &title)
{
    // The printer came from the module, so it is loaded by now.
    QString error;
    const PrintModule *module = printModule(&error);
    return module && module->showPrintDialog(parent, printer, title);
}

bool UserDialogs::askPassword(QWidget *parent, const QString &title, const QString &text, QString *password)
{
    QInputDialog dlg(parent);
    dlg.setWindowTitle(title);
    dlg.setLabelText(text);
    dlg.setTextEchoMode(QLineEdit::Password);
    dlg.setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    *password = dlg.textValue();
    return true;
}

QString UserDialogs::askName(QWidget *parent, const QString &title, const QString &label, const QString &proposed,
    const std::function<bool(const QString &)> &usable)
{
    QInputDialog dlg(parent);
    dlg.setWindowTitle(title);
    dlg.setLabelText(label);
    dlg.setTextValue(proposed);
    auto *edit = dlg.findChild<QLineEdit *>();
    auto *buttons = dlg.findChild<QDialogButtonBox *>();
    if (edit && buttons && usable) {
        QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
        auto check = [ok, &usable](const QString &text) {
            if (ok)
                ok->setEnabled(usable(text));
        };
        QObject::connect(edit, &QLineEdit::textChanged, &dlg, check);
        check(proposed);
        edit->selectAll();
    }
    if (dlg.exec() != QDialog::Accepted || (usable && !usable(dlg.textValue())))
        return QString();
    return dlg.textValue();
}

namespace {
UserDialogs *g_override = nullptr;
}

UserDialogs &userDialogs()
{
    static UserDialogs real;
    return g_override ? *g_override : real;
}

void setUserDialogs(UserDialogs *dialogs)
{
    g_override = dialogs;
}

} // namespace qln
