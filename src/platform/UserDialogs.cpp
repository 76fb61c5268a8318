#include "UserDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace qln {

QMessageBox::StandardButton UserDialogs::ask(QWidget *parent, const QString &title, const QString &text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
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
    QFileDialog dlg(parent, QString(), startDir);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setNameFilters(filters);
    if (!filters.isEmpty())
        dlg.selectNameFilter(filters.first());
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
    dlg.setDefaultSuffix(defaultSuffix);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (selectedFilter && !selectedFilter->isEmpty())
        dlg.selectNameFilter(*selectedFilter);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    if (selectedFilter)
        *selectedFilter = dlg.selectedNameFilter();
    return dlg.selectedFiles().first();
}

QColor UserDialogs::pickColor(QWidget *parent, const QColor &initial)
{
    return QColorDialog::getColor(initial, parent);
}

bool UserDialogs::choosePrinter(QWidget *parent, QPrinter &printer, const QString &title)
{
    QPrintDialog dlg(&printer, parent);
    dlg.setWindowTitle(title);
    return dlg.exec() == QDialog::Accepted;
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
