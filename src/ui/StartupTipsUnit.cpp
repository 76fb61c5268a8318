#include "StartupTipsUnit.h"

#include "BuildInfo.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <map>

namespace {

const QString &fastStartLines()
{
    static const QString text = QStringList{
        QString(),
        QCoreApplication::translate("TStartupTipsForm", "                                  Fast Start"),
        QString(),
    QCoreApplication::translate("TStartupTipsForm", "Click on the File Menu, Open,  and the file dialog "),
    QCoreApplication::translate("TStartupTipsForm", "box  appears.   Select  and  open  any  JPG, GIF or BMP "),
    QCoreApplication::translate("TStartupTipsForm", "file.   The image  will appear on the screen.   Then position "),
    QCoreApplication::translate("TStartupTipsForm", "the cursor anywhere  in the image and click the  left mouse "),
    QCoreApplication::translate("TStartupTipsForm", "button.   A small cross will be placed on the cursor location "),
    QCoreApplication::translate("TStartupTipsForm", "and the coordinates in pixels will be recorded on the left of "),
    QCoreApplication::translate("TStartupTipsForm", "the screen.   Move the cursor  around and click on  several "),
    QCoreApplication::translate("TStartupTipsForm", "different  locations.   Each  location  you  click  is  recorded. "),
    QCoreApplication::translate("TStartupTipsForm", "To remove the last point,  click the Undo  button,  the Undo "),
    QCoreApplication::translate("TStartupTipsForm", "menu item, or the right mouse button."),
    }.join(QLatin1Char('\n'));
    return text;
}

const std::map<int, QString> &plainTips()
{
    static const std::map<int, QString> tips = {
        { 2,
            QCoreApplication::translate("TStartupTipsForm",
                "The data line on the bottom of the screen shows the radius through the last 3 points, the distance "
                "between the last 2 points, and the X and Y coordinates of the current cursor position.") },
        { 3,
            QCoreApplication::translate(
                "TStartupTipsForm", "You can also copy and paste images into this program by using the clipboard.") },
        { 4,
            QCoreApplication::translate("TStartupTipsForm",
                "The X and Y coordinates are zero at the bottom left corner of the screen.  The horizontal axis is X "
                "with positive direction to the right.  The vertical axis is Y with positive direction up.") },
        { 5,
            QCoreApplication::translate("TStartupTipsForm",
                "The recorded coordinates on the left side of the screen are always expressed in pixels.  "
                "These do not change when the viewing scale is changed.") },
        { 6,
            QCoreApplication::translate("TStartupTipsForm",
                "Measurement units on the bottom data line can be changed from pixels to real units (such as feet or "
                "inches) by using Options menu item Scale Units, or by clicking the Scale Units button.") },
        { 7,
            QCoreApplication::translate("TStartupTipsForm",
                "You can use the top menu (or the buttons) to change the Point Style, Point Color, and "
                "Cursor Style.  The current settings are shown on the buttons.") },
        { 8,
            QCoreApplication::translate("TStartupTipsForm",
                "You can turn the click sound off and on by using the button that looks like a little "
                "speaker, or by using the Options Menu item Sound.") },
        { 9,
            QCoreApplication::translate("TStartupTipsForm",
                "You can zoom in or zoom out by clicking the magnifying glass buttons.  You can also zoom "
                "in or out by clicking the drop-down percentage scale button.") },
        { 11, QCoreApplication::translate("TStartupTipsForm", "There are 13 different cursor styles to choose from.") },
        { 12,
            QCoreApplication::translate("TStartupTipsForm",
                "The image with the selected points can be saved in 3 different formats: GIF, or JPG, or BMP.") },
        { 13,
            QCoreApplication::translate("TStartupTipsForm",
                "Coordinate point files can be saved as a text file or an AutoCad DXF file.  Text files can "
                "be saved as space delimited, or comma delimted, or tab delimited.") },
        { 14,
            QCoreApplication::translate(
                "TStartupTipsForm", "You can print the image with selected points and/or the list of coordinates.") },
        { 15,
            QCoreApplication::translate(
                "TStartupTipsForm", "This program can open pictures as large as 30000 by 30000 pixels.") },
        { 16,
            QCoreApplication::translate("TStartupTipsForm",
                "All of the program commands can be executed using either the buttons at the top of the "
                "screen, or the menus at the top of the screen.") },
        { 17,
            QCoreApplication::translate(
                "TStartupTipsForm", "Click the little speaker button to turn off the click sound.") },
        { 18,
            QCoreApplication::translate("TStartupTipsForm",
                "You can turn the startup tip screen off by using the Options Menu item called Startup Tips.") },
        { 20, QCoreApplication::translate("TStartupTipsForm", "There are 8 different point styles to choose from.") },
        { 21,
            QCoreApplication::translate(
                "TStartupTipsForm", "You can change the point color to just about any color you like.") },
        { 22,
            QCoreApplication::translate("TStartupTipsForm",
                "To load an image that is not a JPG, GIF, or BMP, choose All Files in the open dialog, or open the "
                "image "
                "in any other program and then use the clipboard to copy the image and then paste the image into "
                "this program.") },
        { 23,
            QCoreApplication::translate("TStartupTipsForm",
                "To find the DISTANCE between any 2 points, just click on each of the points and read the "
                "bottom of the screen where it says \"Distance:\"  The distance is recalculated with each "
                "click so it always shows the distance between the last 2 points.") },
        { 24,
            QCoreApplication::translate("TStartupTipsForm",
                "To find the RADIUS through any 3 points, just click on each of the points and read the "
                "bottom of the screen where it says \"Radius:\"  The radius is recalculated with each click "
                "so it always shows the radius through the last 3 points.") },
        { 25,
            QCoreApplication::translate(
                "TStartupTipsForm", "Don't ever play cards with anyone who's first name is a city.") },
    };
    return tips;
}

// The postal address is one build setting with its lines separated by commas.
QStringList postalAddressLines()
{
    QStringList lines;
    for (const QString &part : QStringLiteral(QLN_POSTAL_ADDRESS).split(QLatin1Char(',')))
        lines << part.trimmed();
    return lines;
}

QFont dialogFont()
{
    // The tip lines are laid out for a narrow sans serif at 10 pixels: the thirteen lines of the first tip
    // must fit the text box's height and its longest line its width, which a condensed face manages.
    QFont font;
    font.setFamilies({ QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans Condensed"),
        QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial") });
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(10);
    return font;
}

QPlainTextEdit *makeMemo(QWidget *parent, const char *name)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    memo->setFocusPolicy(Qt::StrongFocus);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Every tip fits the box; a scroll bar would only narrow it enough to break the first tip's lines.
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setGeometry(20, 20, 289, 183);
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, QColor(255, 251, 240));
    memo->setPalette(palette);
    return memo;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, int x)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, 240, 61, 20);
    return button;
}

} // namespace

TStartupTipsForm::TStartupTipsForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("StartupTipsForm"));
    setWindowTitle(tr("Tips"));
    setFont(dialogFont());

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 329, 272);
    // A sunken box draws a lowered outer and a raised inner edge.
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    Memo1 = makeMemo(Panel1, "Memo1");
    Memo1->setPlainText(fastStartLines());
    Memo2 = makeMemo(Panel1, "Memo2");
    Memo2->hide();

    CheckBox1 = new QCheckBox(tr("Don't show this startup tip window"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(67, 211, 195, 17);

    NextTipButton = makeButton(Panel1, "NextTipButton", tr("&Next Tip"), 30);
    CloseButton = makeButton(Panel1, "CloseButton", tr("&Close"), 134);
    HelpButton = makeButton(Panel1, "HelpButton", tr("&Help"), 238);
    CloseButton->setDefault(true);

    setTabOrder(CheckBox1, Memo1);
    setTabOrder(Memo1, CloseButton);
    setTabOrder(CloseButton, HelpButton);
    setTabOrder(HelpButton, NextTipButton);
    setTabOrder(NextTipButton, Memo2);

    for (QWidget *w :
        { static_cast<QWidget *>(Memo1), static_cast<QWidget *>(Memo2), static_cast<QWidget *>(CheckBox1) })
        w->installEventFilter(this);
    connect(NextTipButton, &QPushButton::clicked, this, &TStartupTipsForm::NextTipButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &TStartupTipsForm::CloseButtonClick);
    connect(HelpButton, &QPushButton::clicked, this, &TStartupTipsForm::HelpButtonClick);
    connect(CheckBox1, &QCheckBox::toggled, this, &TStartupTipsForm::CheckBox1Click);

    setFixedSize(Panel1->size());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    FormCreate();
}

QStringList TStartupTipsForm::tipLines(int number)
{
    if (number == 1)
        return fastStartLines().split(QLatin1Char('\n'));
    const QString email = QStringLiteral(QLN_SUPPORT_EMAIL);
    const QString web = QStringLiteral(QLN_HOME_PAGE);
    const QString fax = tr("FAX: ") + QStringLiteral(QLN_FAX_NUMBER);
    if (number == 10) {
        QStringList lines { QString(), tr("Contact information for program support:"), QString(), email, QString(), web,
            QString(), fax, QString() };
        return lines + postalAddressLines();
    }
    if (number == 19)
        return { QString(), tr("Click the little book button for program help."), QString(),
            tr("Help is also available at:"), QString(), web, QString(), tr("email: ") + email, QString(), fax };
    const auto found = plainTips().find(number);
    if (found == plainTips().end())
        return {};
    return { QString(), tr("                                        TIP"), QString(), found->second };
}

void TStartupTipsForm::FormCreate()
{
    CloseButton->setFocus();
}

void TStartupTipsForm::FormShow()
{
    ShowTip();
}

void TStartupTipsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring from minimised is no new showing.
    if (!event->spontaneous())
        FormShow();
}

void TStartupTipsForm::NextTipButtonClick()
{
    ShowTip();
}

void TStartupTipsForm::CloseButtonClick()
{
    close();
}

void TStartupTipsForm::HelpButtonClick()
{
    emit helpRequested();
}

void TStartupTipsForm::CheckBox1Click()
{
    emit startupTipsChanged(!CheckBox1->isChecked());
}

bool TStartupTipsForm::CheckKeyPress(QChar key)
{
    switch (key.unicode()) {
    case 13:
    case 27:
    case 32:
    case 'c':
    case 'C':
        CloseButtonClick();
        return true;
    case 'h':
    case 'H':
        HelpButtonClick();
        return true;
    case 'n':
    case 'N':
        NextTipButtonClick();
        return true;
    default:
        return false;
    }
}

void TStartupTipsForm::ShowTip()
{
    int &number = TipNumber;
    if (number < 1 || number > TipCount)
        number = 1;
    if (number == 1) {
        Memo1->show();
        Memo2->hide();
    } else {
        Memo1->hide();
        Memo2->show();
        Memo2->clear();
        Memo2->setPlainText(tipLines(number).join(QLatin1Char('\n')));
    }
    ++number;
}

void TStartupTipsForm::keyPressEvent(QKeyEvent *event)
{
    // Keys the focused control left alone (a button does not take N, C or H) reach the window.
    if (!event->text().isEmpty() && CheckKeyPress(event->text().at(0))) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TStartupTipsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == Memo1 || watched == Memo2 || watched == CheckBox1)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->text().isEmpty() && CheckKeyPress(key->text().at(0)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
