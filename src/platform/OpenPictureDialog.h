#pragma once
// The picture open dialog: Qt's own file dialog (the desktop's cannot hold a preview) with the selected
// picture shown beside the list, its pixel size and its kind.
#include <QFileDialog>
#include <QImage>

class QLabel;

namespace qln {

struct PicturePreview;

// The nearest folder that exists at or above dir (a folder since removed, a stale setting), so the dialog
// opens there with an empty name; an empty dir stays empty, for the desktop's own choice.
QString existingStartFolder(const QString &dir);

class OpenPictureDialog : public QFileDialog
{
    Q_OBJECT
public:
    OpenPictureDialog(QWidget *parent, const QString &startDir, const QStringList &filters);
    ~OpenPictureDialog() override;

    QLabel *PreviewImage = nullptr;
    QLabel *PreviewText = nullptr;
    // The file whose preview is shown, once it has arrived.
    QString previewedFile() const { return m_shownPath; }

    // The box the preview is fitted into.
    static QSize previewBox() { return QSize(220, 220); }

signals:
    void previewShown(const QString &path);

private:
    void requestPreview(const QString &path);
    void showPreview(quint64 request, const QString &path, const PicturePreview &preview);

    quint64 m_request = 0;
    QString m_requestedPath;
    QString m_shownPath;
};

} // namespace qln
