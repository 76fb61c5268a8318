#pragma once
#include <QDialog>
#include <QUrl>

class QFrame;
class QLabel;
class QPushButton;

namespace qln {
// "mailto:" URL for a new message to address with the subject "Your Program"; the address is
// percent-encoded as a path, so it cannot add query items of its own.
QUrl supportMailUrl(const QString &address);
// The home page as a web address; an empty URL when address is not an http or https address, so a
// mistaken build setting never hands a local file or program to the desktop.
QUrl homePageUrl(const QString &address);
// "Quillon 1.0": the product name with the major and minor version of the build.
QString productNameAndVersion();
} // namespace qln

// The about box: the program's name and version and two ways to reach its support.
class TAboutForm : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *parent = nullptr);

    QFrame *ProductPanel = nullptr;
    QLabel *ProgramIcon = nullptr;
    QLabel *ProductName = nullptr;
    QLabel *EmailLabel = nullptr;
    QLabel *HomePageLabel = nullptr;
    QPushButton *SendEmailButton = nullptr;
    QPushButton *HomePageButton = nullptr;

    static const QColor &linkColor(); // navy
    static const QColor &hoverColor(); // red

    static void GoBrowser(const QUrl &url);
    void SendEmail1Execute();
    void GoToHomePage1Execute();
    void LabelGoRedExecute(QLabel *label);
    void LabelGoNavyExecute(QLabel *label);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *makeLink(const QString &text, const QString &hint, int x, int y);
};
