#include "unit1.h"

#include "CoordinateGrid.h"
#include "ImageList.h"
#include "PictureView.h"
#include "PointMover.h"
#include "UserDialogs.h"
#include "series/Series.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelection>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTableView>
#include <QToolBar>

#include <algorithm>

namespace {

QAction *makeAction(QObject *parent, const QString &caption, const QString &tip, const QString &status,
    QKeySequence shortcut = QKeySequence())
{
    auto *a = new QAction(caption, parent);
    a->setToolTip(tip);
    a->setStatusTip(status);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    return a;
}

// A small swatch of the series' colour before its name in the box.
QIcon seriesIcon(const qln::Series &s)
{
    const qln::ColorValue rgb = qln::resolveColorValue(s.color);
    QPixmap swatch(12, 12);
    swatch.fill(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    return QIcon(swatch);
}

} // namespace

void TForm1::setupSeries()
{
    EditNewSeries1 = makeAction(this, tr("New &Series..."), tr("New Series"),
        tr("Start a new series: the points recorded next belong to it"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    EditRenameSeries1 = makeAction(this, tr("Re&name Series..."), tr("Rename Series"), tr("Rename the current series"));
    EditDeleteSeries1
        = makeAction(this, tr("Delete Series"), tr("Delete Series"), tr("Delete the current series and its points"));
    EditSelectSeries1 = makeAction(
        this, tr("Select Series"), tr("Select Series"), tr("Select the rows of the current series in the list"));
    EditMovePoints1 = makeAction(this, tr("&Move Points"), tr("Move Points"),
        tr("Drag a point's marker to move it; the arrow keys move the point of the selected row"),
        QKeySequence(Qt::CTRL | Qt::Key_M));
    EditMovePoints1->setCheckable(true);
    EditMenu->addSeparator();
    for (QAction *a : { EditNewSeries1, EditRenameSeries1, EditDeleteSeries1, EditSelectSeries1 })
        EditMenu->addAction(a);
    EditMenu->addSeparator();
    EditMenu->addAction(EditMovePoints1);

    SeriesBox1 = new QComboBox(ToolBar1);
    SeriesBox1->setObjectName(QStringLiteral("SeriesBox1"));
    SeriesBox1->setToolTip(tr("Series"));
    SeriesBox1->setStatusTip(tr("The current series: new points go to it"));
    SeriesBox1->setAccessibleName(tr("Series"));
    SeriesBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    SeriesBox1->setMinimumContentsLength(8);
    SeriesBox1->setFocusPolicy(Qt::ClickFocus);
    // On Linux a combo box's accessible name is its text; screen readers take its name from a label.
    auto *label = new QLabel(tr("Series"), ToolBar1);
    label->setBuddy(SeriesBox1);
    label->hide();
    // Before the marker's colour and style, which are the current series' own.
    ToolBar1->insertWidget(OptionsColor1, SeriesBox1);
    ToolBar1->insertSeparator(OptionsColor1);

    Mover1 = new PointMover(*m_document, *Image1, *StringGrid1, this);

    connect(EditNewSeries1, &QAction::triggered, this, &TForm1::EditNewSeries1Execute);
    connect(EditRenameSeries1, &QAction::triggered, this, &TForm1::EditRenameSeries1Execute);
    connect(EditDeleteSeries1, &QAction::triggered, this, &TForm1::EditDeleteSeries1Execute);
    connect(EditSelectSeries1, &QAction::triggered, this, &TForm1::EditSelectSeries1Execute);
    connect(EditMovePoints1, &QAction::triggered, this, &TForm1::EditMovePoints1Execute);
    connect(SeriesBox1, QOverload<int>::of(&QComboBox::activated), this, &TForm1::SeriesBox1Select);
    connect(m_document, &qln::Document::seriesChanged, this, &TForm1::documentSeriesChanged);
    connect(m_document, &qln::Document::started, this, &TForm1::documentSeriesChanged);
    // Axes add columns before the Series column: its width goes with it.
    connect(m_document, &qln::Document::calibrationChanged, this, &TForm1::documentSeriesChanged);
    documentSeriesChanged();
}

bool TForm1::movingPoints() const
{
    return EditMovePoints1 && EditMovePoints1->isChecked();
}

void TForm1::documentSeriesChanged()
{
    const qln::Document &doc = *m_document;
    const QSignalBlocker blocker(SeriesBox1);
    SeriesBox1->clear();
    for (const qln::Series &s : doc.series())
        SeriesBox1->addItem(seriesIcon(s), s.name);
    SeriesBox1->setCurrentIndex(doc.currentSeriesIndex());

    // The list names its columns once it has more than X and Y, and gives the names their room.
    const qln::PointListModel &list = *doc.points();
    StringGrid1->horizontalHeader()->setVisible(list.showsHeader());
    const int column = list.columnOf(qln::PointListModel::Column::Series);
    if (column >= 0) {
        const QFontMetrics metrics = StringGrid1->fontMetrics();
        int widest = metrics.horizontalAdvance(list.headerData(column, Qt::Horizontal).toString());
        for (const qln::Series &s : doc.series())
            widest = std::max(widest, metrics.horizontalAdvance(s.name));
        auto *grid = static_cast<CoordinateGrid *>(StringGrid1);
        // Long names are cut in the list rather than pushing the picture away.
        grid->setColumnLeast(column, std::clamp(widest + 8, CoordinateGrid::kDesignedColumnWidth, 160));
        widenGridToFit();
    }
    updateActions();
}

void TForm1::SeriesBox1Select(int index)
{
    m_document->setCurrentSeries(index);
    // The series' own marker is the one in force: the style and colour commands show it.
    const qln::Series &s = m_document->currentSeries();
    UpdatePointStyle(s.style);
    UpdatePointColor(s.color);
}

void TForm1::EditNewSeries1Execute()
{
    qln::Document &doc = *m_document;
    const QString name
        = qln::userDialogs().askName(this, tr("New Series"), tr("Name of the new series:"), doc.proposedSeriesName(),
            [&doc](const QString &text) { return !qln::acceptableSeriesName(doc.series(), text).isEmpty(); });
    if (name.isEmpty() || !doc.addSeries(name))
        return;
    SeriesBox1Select(doc.currentSeriesIndex());
}

void TForm1::EditRenameSeries1Execute()
{
    qln::Document &doc = *m_document;
    const qln::Series current = doc.currentSeries();
    const QString name = qln::userDialogs().askName(
        this, tr("Rename Series"), tr("New name of the series:"), current.name, [&doc, &current](const QString &text) {
            return !qln::acceptableSeriesName(doc.series(), text, current.id).isEmpty();
        });
    if (!name.isEmpty())
        doc.renameSeries(doc.currentSeriesIndex(), name);
}

void TForm1::EditDeleteSeries1Execute()
{
    qln::Document &doc = *m_document;
    const int index = doc.currentSeriesIndex();
    if (doc.seriesCount() < 2)
        return;
    const int points = int(doc.rowsOfSeries(index).size());
    if (points > 0
        && qln::userDialogs().ask(this, tr("Confirm"),
               tr("Delete the series \"%1\" and its %n point(s)?", nullptr, points).arg(doc.currentSeries().name),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
        return;
    // Rows go away under the selection, which would then pick other points.
    StringGrid1->clearSelection();
    m_deletingPoints = true;
    doc.deleteSeries(index);
    m_deletingPoints = false;
    SeriesBox1Select(doc.currentSeriesIndex());
}

void TForm1::EditSelectSeries1Execute()
{
    const std::vector<int> rows = m_document->rowsOfSeries(m_document->currentSeriesIndex());
    const qln::PointListModel &list = *m_document->points();
    QItemSelection selection;
    // Runs of rows as one range each: a series recorded in one go is one range, whatever its length.
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        selection.select(list.index(rows[i], 0), list.index(rows[j], list.columnCount() - 1));
        i = j + 1;
    }
    StringGrid1->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!rows.empty())
        StringGrid1->scrollTo(list.index(rows.front(), 0));
}

void TForm1::EditMovePoints1Execute()
{
    Mover1->setOn(EditMovePoints1->isChecked());
}
