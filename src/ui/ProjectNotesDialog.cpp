#include "ProjectNotesDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

ProjectNotesDialog::ProjectNotesDialog(const qln::ProjectNotes &notes, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Project Notes"));
    auto *form = new QFormLayout;
    m_source = new QLineEdit(notes.source, this);
    m_source->setObjectName(QStringLiteral("source"));
    m_source->setPlaceholderText(tr("Where the chart was found: a journal, a report, a web page"));
    m_citation = new QPlainTextEdit(notes.citation, this);
    m_citation->setObjectName(QStringLiteral("citation"));
    // Tab moves on to the next field, as in the line fields.
    m_citation->setTabChangesFocus(true);
    m_citation->setMinimumWidth(420);
    m_citation->setFixedHeight(m_citation->fontMetrics().lineSpacing() * 4 + 12);
    m_figure = new QLineEdit(notes.figure, this);
    m_figure->setObjectName(QStringLiteral("figure"));
    m_page = new QLineEdit(notes.page, this);
    m_page->setObjectName(QStringLiteral("page"));
    form->addRow(tr("&Source:"), m_source);
    form->addRow(tr("&Citation:"), m_citation);
    form->addRow(tr("&Figure:"), m_figure);
    form->addRow(tr("&Page:"), m_page);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

qln::ProjectNotes ProjectNotesDialog::notes() const
{
    qln::ProjectNotes n;
    n.source = m_source->text();
    n.citation = m_citation->toPlainText();
    n.figure = m_figure->text();
    n.page = m_page->text();
    return n;
}
