#include "PdfPageDialog.h"

#include "codecs/PdfWorker.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

PdfPageDialog::PdfPageDialog(
    const qln::PdfFile &file, const QString &fileName, QWidget *parent, const qln::PictureLimits &limits)
    : QDialog(parent)
    , file_(file)
    , limits_(limits)
{
    setWindowTitle(tr("Open PDF Page"));
    const QLocale loc;

    auto *name = new QLabel(QFileInfo(fileName).fileName(), this);
    name->setToolTip(fileName);

    pageBox_ = new QSpinBox(this);
    pageBox_->setRange(1, std::max(1, file.pageCount()));
    pageBox_->setSuffix(tr(" of %1").arg(loc.toString(file.pageCount())));
    pageBox_->setAccessibleName(tr("Page"));

    dpiBox_ = new QComboBox(this);
    dpiBox_->setEditable(true);
    dpiBox_->setInsertPolicy(QComboBox::NoInsert);
    for (int dpi : { 72, 150, 300, 600, 1200 })
        dpiBox_->addItem(QString::number(dpi));
    dpiBox_->setValidator(new QIntValidator(qln::kPdfMinDpi, qln::kPdfMaxDpi, dpiBox_));
    dpiBox_->setCurrentText(QString::number(qln::kPdfDefaultDpi));
    dpiBox_->setAccessibleName(tr("Resolution in dots per inch"));
    auto *dpiRow = new QHBoxLayout;
    dpiRow->addWidget(dpiBox_);
    dpiRow->addWidget(new QLabel(tr("dpi (%1 to %2)").arg(qln::kPdfMinDpi).arg(qln::kPdfMaxDpi), this));
    dpiRow->addStretch();

    thumbnail_ = new QLabel(this);
    thumbnail_->setFixedSize(kThumbnailSide + 4, kThumbnailSide + 4);
    thumbnail_->setAlignment(Qt::AlignCenter);
    thumbnail_->setFrameShape(QFrame::StyledPanel);

    sizeLabel_ = new QLabel(this);
    sizeLabel_->setWordWrap(true);
    sizeLabel_->setMinimumWidth(260);
    sizeLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    useLargest_ = new QPushButton(this);
    useLargest_->setVisible(false);
    connect(useLargest_, &QPushButton::clicked, this,
        [this] { dpiBox_->setCurrentText(QString::number(std::min(largest_, qln::kPdfMaxDpi))); });

    auto *form = new QFormLayout;
    form->addRow(tr("File:"), name);
    form->addRow(tr("&Page:"), pageBox_);
    auto *dpiLabel = new QLabel(tr("&Resolution:"), this);
    dpiLabel->setBuddy(dpiBox_);
    form->addRow(dpiLabel, dpiRow);
    auto *right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(sizeLabel_);
    right->addWidget(useLargest_, 0, Qt::AlignLeft);
    right->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(thumbnail_, 0, Qt::AlignTop);
    top->addLayout(right, 1);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons_);

    connect(pageBox_, &QSpinBox::valueChanged, this, &PdfPageDialog::pageChanged);
    connect(dpiBox_, &QComboBox::currentTextChanged, this, &PdfPageDialog::refresh);
    worker_ = qln::PdfWorker::start(file);
    pageChanged();
}

// A thumbnail still being drawn is not waited for: it is dropped when it comes.
PdfPageDialog::~PdfPageDialog() = default;

int PdfPageDialog::page() const
{
    return pageBox_->value();
}

int PdfPageDialog::dpi() const
{
    bool ok = false;
    const int v = dpiBox_->currentText().trimmed().toInt(&ok);
    return ok && v >= qln::kPdfMinDpi && v <= qln::kPdfMaxDpi ? v : 0;
}

QPushButton *PdfPageDialog::okButton() const
{
    return buttons_->button(QDialogButtonBox::Ok);
}

void PdfPageDialog::pageChanged()
{
    const int p = page();
    if (!thumbnails_.contains(p) && !worker_)
        thumbnails_.insert(p, QImage());
    showThumbnail();
    requestThumbnail();
    largest_ = file_.largestFittingDpi(p, limits_);
    refresh();
}

void PdfPageDialog::showThumbnail()
{
    const auto it = thumbnails_.constFind(page());
    if (it == thumbnails_.constEnd()) {
        thumbnail_->setPixmap(QPixmap());
        thumbnail_->setText(QString());
    } else if (it->isNull()) {
        thumbnail_->setPixmap(QPixmap());
        thumbnail_->setText(tr("(no preview)"));
    } else {
        thumbnail_->setPixmap(QPixmap::fromImage(*it));
    }
}

// One thumbnail at a time, always the page now shown: paging quickly through a file does not queue
// a drawing for every page passed.
void PdfPageDialog::requestThumbnail()
{
    const int p = page();
    if (!worker_ || drawing_ != 0 || thumbnails_.contains(p))
        return;
    drawing_ = p;
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, p] {
        watcher->deleteLater();
        drawing_ = 0;
        thumbnails_.insert(p, watcher->result());
        if (p == page())
            showThumbnail();
        emit thumbnailArrived(p);
        requestThumbnail();
    });
    watcher->setFuture(worker_->run([p](const qln::PdfFile &f) { return f.thumbnail(p, kThumbnailSide); }));
}

void PdfPageDialog::refresh()
{
    const QLocale loc;
    const int p = page();
    const int d = dpi();
    QString text;
    bool fits = false;
    useLargest_->setVisible(false);
    if (d == 0) {
        text = tr("Type a resolution from %1 to %2 dpi.").arg(qln::kPdfMinDpi).arg(qln::kPdfMaxDpi);
    } else {
        const QString refusal = file_.checkPage(p, d, limits_);
        const QSize px = file_.pixelSize(p, d);
        if (refusal.isEmpty()) {
            fits = true;
            const qint64 mb = (qint64(px.width()) * px.height() * 3 + (1 << 20) - 1) >> 20;
            text = tr("Picture: %1 x %2 pixels, %3 MB of memory.")
                       .arg(loc.toString(px.width()), loc.toString(px.height()), loc.toString(mb));
        } else {
            text = refusal;
            const int best = std::min(largest_, qln::kPdfMaxDpi);
            if (best >= qln::kPdfMinDpi) {
                useLargest_->setText(tr("&Use %1 dpi").arg(best));
                useLargest_->setVisible(true);
            }
        }
    }
    sizeLabel_->setText(text);
    okButton()->setEnabled(fits);
}
