#include "aboutunit.h"

#include "BuildInfo.h"
#include "ImageList.h"
#include "Shell.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QUrlQuery>

namespace qln {

QUrl supportMailUrl(const QString &address)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address.trimmed(), QUrl::DecodedMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Your Program"));
    url.setQuery(query);
    return url;
}

QUrl homePageUrl(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    return url;
}

QString productNameAndVersion()
{
    const QStringList parts = QStringLiteral(QLN_VERSION).split(QLatin1Char('.'));
    const QString minor = parts.size() > 1 ? parts.at(1) : QStringLiteral("0");
    return QStringLiteral("Quillon %1.%2").arg(parts.value(0, QStringLiteral("1")), minor);
}

} // namespace qln

namespace {

QFont sansSerifFont(int pixelHeight, bool bold, bool underline)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

TAboutForm::TAboutForm(QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(tr("About"));

    ProductPanel = new QFrame(this);
    ProductPanel->setObjectName(QStringLiteral("ProductPanel"));
    ProductPanel->setGeometry(8, 8, 257, 117);
    ProductPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ProductPanel->setAutoFillBackground(true);
    QPalette white = ProductPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    ProductPanel->setPalette(white);

    ProgramIcon = new QLabel(ProductPanel);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(7, 7, 31, 31);
    ProgramIcon->setAlignment(Qt::AlignCenter);
    ProgramIcon->setPixmap(qln::programIcon().pixmap(32, 32));

    ProductName = new QLabel(qln::productNameAndVersion(), ProductPanel);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    ProductName->setFont(sansSerifFont(15, true, false));
    setTextColor(ProductName, linkColor());
    ProductName->move(47, 14);
    ProductName->adjustSize();

    EmailLabel = makeLink(QStringLiteral(QLN_SUPPORT_EMAIL), tr("Send Email"), 56, 59);
    EmailLabel->setObjectName(QStringLiteral("EmailLabel"));
    HomePageLabel = makeLink(QStringLiteral(QLN_HOME_PAGE), tr("Go to Home Page"), 69, 79);
    HomePageLabel->setObjectName(QStringLiteral("HomePageLabel"));

    SendEmailButton = new QPushButton(tr("&Send Email"), this);
    SendEmailButton->setObjectName(QStringLiteral("SendEmailButton"));
    SendEmailButton->setToolTip(tr("Send Email"));
    SendEmailButton->setAutoDefault(false);
    SendEmailButton->setGeometry(8, 135, 120, 25);
    HomePageButton = new QPushButton(tr("&Home Page"), this);
    HomePageButton->setObjectName(QStringLiteral("HomePageButton"));
    HomePageButton->setToolTip(tr("Go To Home Page"));
    HomePageButton->setAutoDefault(false);
    HomePageButton->setGeometry(145, 135, 120, 25);
    connect(SendEmailButton, &QPushButton::clicked, this, &TAboutForm::SendEmail1Execute);
    connect(HomePageButton, &QPushButton::clicked, this, &TAboutForm::GoToHomePage1Execute);

    setFixedSize(273, 168);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

QLabel *TAboutForm::makeLink(const QString &text, const QString &hint, int x, int y)
{
    auto *label = new QLabel(text, ProductPanel);
    label->setTextFormat(Qt::PlainText);
    label->setFont(sansSerifFont(12, true, true));
    setTextColor(label, linkColor());
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(hint);
    label->move(x, y);
    label->adjustSize();
    label->installEventFilter(this);
    return label;
}

const QColor &TAboutForm::linkColor()
{
    static const QColor navy(0, 0, 128);
    return navy;
}

const QColor &TAboutForm::hoverColor()
{
    static const QColor red(255, 0, 0);
    return red;
}

void TAboutForm::GoBrowser(const QUrl &url)
{
    // Whether a mail program or browser took it is not reported: the user sees it open, or not.
    if (url.isValid() && !url.isEmpty())
        qln::shell().openUrl(url);
}

void TAboutForm::SendEmail1Execute()
{
    GoBrowser(qln::supportMailUrl(QStringLiteral(QLN_SUPPORT_EMAIL)));
}

void TAboutForm::GoToHomePage1Execute()
{
    GoBrowser(qln::homePageUrl(QStringLiteral(QLN_HOME_PAGE)));
}

void TAboutForm::LabelGoRedExecute(QLabel *label)
{
    setTextColor(label, hoverColor());
}

void TAboutForm::LabelGoNavyExecute(QLabel *label)
{
    setTextColor(label, linkColor());
}

bool TAboutForm::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    if (label && (label == EmailLabel || label == HomePageLabel)) {
        switch (event->type()) {
        case QEvent::Enter:
            LabelGoRedExecute(label);
            break;
        case QEvent::Leave:
            LabelGoNavyExecute(label);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
                && label->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
                if (label == EmailLabel)
                    SendEmail1Execute();
                else
                    GoToHomePage1Execute();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
