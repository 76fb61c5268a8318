#include "HelpUnit.h"

#include "BuildInfo.h"
#include "Translations.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace {

// Drawn here rather than through the SVG icon plugin, which a copy of the program on its own may lack.
QIcon helpWindowIcon()
{
    QSvgRenderer svg(QStringLiteral(":/help/help-window.svg"));
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    svg.render(&painter);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

THelpForm::THelpForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(tr("Help"));
    setWindowIcon(helpWindowIcon());
    setSizeGripEnabled(false);
    // The frame belongs to the window manager, so the size is given to the client area.
    resize(696, 480);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Without a keyboard caret the arrows and Page keys scroll the view from where the reader is.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Memo1->setFocusPolicy(Qt::StrongFocus);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("System"));
    font.setStyleHint(QFont::SansSerif);
    Memo1->setFont(font);
    Memo1->setPlainText(helpText());
    Memo1->installEventFilter(this);
    setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    setFocusProxy(Memo1);
    Memo1->setFocus();

    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void THelpForm::setWordWrap(bool on)
{
    Memo1->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

int THelpForm::showModally()
{
    // A window already shown without modality would stay modeless under exec(); show it afresh.
    // Qt keeps the position, size and scroll position over the hide.
    if (isVisible() && !isModal())
        hide();
    setWordWrap(true);
    return exec();
}

bool THelpForm::Memo1KeyPress(const QString &typed, Qt::KeyboardModifiers modifiers)
{
    // Ctrl combinations keep their editing role (copy, select all) instead of closing.
    if (typed.isEmpty() || (modifiers & Qt::ControlModifier))
        return false;
    close();
    return true;
}

bool THelpForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (Memo1KeyPress(key->text(), key->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString THelpForm::helpText()
{
    // The help in the language of the other texts where it has been written, else in English.
    const QString translated = QStringLiteral(":/help/help_%1.txt").arg(qln::uiLanguage());
    QFile file(
        !qln::uiLanguage().isEmpty() && QFile::exists(translated) ? translated : QStringLiteral(":/help/help.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("@QLN_SUPPORT_EMAIL@"), QStringLiteral(QLN_SUPPORT_EMAIL));
    text.replace(QLatin1String("@QLN_HOME_PAGE@"), QStringLiteral(QLN_HOME_PAGE));
    text.replace(QLatin1String("@QLN_FAX_NUMBER@"), QStringLiteral(QLN_FAX_NUMBER));
    text.replace(QLatin1String("@QLN_POSTAL_ADDRESS@"), QStringLiteral(QLN_POSTAL_ADDRESS));
    return text;
}
