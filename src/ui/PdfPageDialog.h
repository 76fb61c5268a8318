#pragma once
// Asks which page of a PDF file becomes the picture and at what resolution, showing the chosen page
// small and the picture size and memory the choice gives; a choice beyond the limits is refused here,
// with the largest resolution that fits offered instead. The thumbnails are drawn on a worker with a
// document of its own, so the dialog answers at once even while a page of one huge image is drawn.
#include "codecs/PdfPages.h"

#include <memory>

#include <QDialog>
#include <QHash>
#include <QImage>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace qln {
class PdfWorker;
}

class PdfPageDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kThumbnailSide = 180;

    PdfPageDialog(const qln::PdfFile &file, const QString &fileName, QWidget *parent = nullptr,
        const qln::PictureLimits &limits = qln::systemPictureLimits());
    ~PdfPageDialog() override;

    int page() const;
    // 0 while the typed resolution is not a whole number from 36 to 2400.
    int dpi() const;

    // The widgets, for tests that use the dialog as a person would.
    QSpinBox *pageBox() const { return pageBox_; }
    QComboBox *dpiBox() const { return dpiBox_; }
    QLabel *sizeLabel() const { return sizeLabel_; }
    QLabel *thumbnailLabel() const { return thumbnail_; }
    QPushButton *okButton() const;
    QPushButton *useLargestButton() const { return useLargest_; }
    // True once the thumbnail of the page is drawn or known not to come.
    bool hasThumbnail(int page) const { return thumbnails_.contains(page); }

signals:
    void thumbnailArrived(int page);

private:
    void pageChanged();
    void refresh();
    void showThumbnail();
    void requestThumbnail();

    const qln::PdfFile &file_;
    qln::PictureLimits limits_;
    QHash<int, QImage> thumbnails_;
    std::shared_ptr<qln::PdfWorker> worker_;
    int drawing_ = 0; // the page whose thumbnail the worker draws now; 0 for none
    int largest_ = 0;
    QSpinBox *pageBox_ = nullptr;
    QComboBox *dpiBox_ = nullptr;
    QLabel *thumbnail_ = nullptr;
    QLabel *sizeLabel_ = nullptr;
    QPushButton *useLargest_ = nullptr;
    QDialogButtonBox *buttons_ = nullptr;
};
