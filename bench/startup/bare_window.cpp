// The toolkit's floor for a start: a bare Qt 6 Widgets main window with a menu bar and a toolbar,
// the same size as Quillon's first window.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    const char *menus[] = { "&File", "&Edit", "&View", "&Options", "&Help" };
    for (const char *m : menus) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromLatin1(m));
        for (int i = 0; i < 6; ++i)
            menu->addAction(QStringLiteral("Item %1").arg(i + 1));
    }
    QToolBar *tools = window.addToolBar(QStringLiteral("Tools"));
    const QStyle::StandardPixmap icons[] = { QStyle::SP_FileIcon, QStyle::SP_DialogOpenButton,
        QStyle::SP_DialogSaveButton, QStyle::SP_FileDialogDetailedView, QStyle::SP_ArrowBack, QStyle::SP_ArrowForward,
        QStyle::SP_DialogHelpButton };
    for (QStyle::StandardPixmap p : icons)
        tools->addAction(window.style()->standardIcon(p), QStringLiteral("Tool"));
    window.setCentralWidget(new QLabel(&window));
    window.resize(1504, 912);
    window.show();
    return app.exec();
}
