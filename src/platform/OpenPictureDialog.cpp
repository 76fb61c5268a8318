#include "OpenPictureDialog.h"

#include "BackgroundJob.h"
#include "codecs/PicturePreview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QThreadPool>
#include <QVBoxLayout>

namespace qln {

namespace {

// One worker for every preview: a new selection drops the requests still waiting, so scrolling through a
// folder of big scans decodes only the file that stays selected, and the dialog itself never waits.
QThreadPool &previewPool()
{
    static QThreadPool pool;
    pool.setMaxThreadCount(1);
    return pool;
}

} // namespace

QString existingStartFolder(const QString &dir)
{
    if (dir.isEmpty())
        return dir;
    QString at = QFileInfo(dir).absoluteFilePath();
    for (;;) {
        const QFileInfo info(at);
        if (info.isDir())
            return QDir::toNativeSeparators(info.absoluteFilePath());
        const QString parent = info.absolutePath();
        if (parent == at)
            return QDir::rootPath();
        at = parent;
    }
}

OpenPictureDialog::OpenPictureDialog(QWidget *parent, const QString &startDir, const QStringList &filters)
    : QFileDialog(parent, QString(), existingStartFolder(startDir))
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilters(filters);
    if (!filters.isEmpty())
        selectNameFilter(filters.first());

    auto *pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("PreviewPane"));
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(6, 0, 0, 0);
    PreviewImage = new QLabel(pane);
    PreviewImage->setObjectName(QStringLiteral("PreviewImage"));
    PreviewImage->setFixedSize(previewBox() + QSize(4, 4));
    PreviewImage->setAlignment(Qt::AlignCenter);
    PreviewImage->setFrameShape(QFrame::StyledPanel);
    PreviewImage->setAccessibleName(tr("Preview"));
    PreviewText = new QLabel(pane);
    PreviewText->setObjectName(QStringLiteral("PreviewText"));
    PreviewText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    PreviewText->setWordWrap(true);
    PreviewText->setFixedWidth(previewBox().width() + 4);
    PreviewText->setTextFormat(Qt::PlainText);
    column->addWidget(PreviewImage);
    column->addWidget(PreviewText);
    column->addStretch(1);
    // Qt's dialog lays itself out in a grid: the list spans the middle rows, so the pane goes right of them.
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount() - 1, 1);

    // Room for the list beside the preview.
    resize(sizeHint().expandedTo(QSize(880, 500)));

    // The name field follows every way of choosing a file (a click, the arrow keys, typing, selectFile),
    // where the dialog's own current-file signal misses the last two.
    connect(this, &QFileDialog::currentChanged, this, &OpenPictureDialog::requestPreview);
    if (auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
        connect(name, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (!text.isEmpty())
                requestPreview(directory().absoluteFilePath(text));
        });
    }
}

OpenPictureDialog::~OpenPictureDialog()
{
    // A preview still waiting for the worker is of no use any more.
    previewPool().clear();
}

void OpenPictureDialog::requestPreview(const QString &path)
{
    if (path == m_requestedPath)
        return;
    m_requestedPath = path;
    const quint64 request = ++m_request;
    previewPool().clear();
    PreviewImage->clear();
    PreviewText->clear();
    m_shownPath.clear();
    // Folders are walked into, not previewed; the worker checks for regular files itself.
    if (path.isEmpty() || QFileInfo(path).isDir())
        return;
    const PictureLimits limits = systemPictureLimits();
    runInBackground(
        &previewPool(), this, [path, limits] { return makePicturePreview(path, previewBox(), limits); },
        [this, request, path](const PicturePreview &preview) { showPreview(request, path, preview); });
}

void OpenPictureDialog::showPreview(quint64 request, const QString &path, const PicturePreview &preview)
{
    if (request != m_request)
        return; // the selection has moved on
    PreviewImage->setPixmap(preview.image.isNull() ? QPixmap() : QPixmap::fromImage(preview.image));
    PreviewText->setText(previewCaption(preview));
    m_shownPath = path;
    emit previewShown(path);
}

} // namespace qln
