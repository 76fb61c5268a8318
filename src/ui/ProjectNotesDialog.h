#pragma once
// File > Project Notes: where the data came from (source, citation, figure, page), kept in the project.
#include "Document.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

class ProjectNotesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ProjectNotesDialog(const qln::ProjectNotes &notes, QWidget *parent = nullptr);
    // The notes as the fields hold them now.
    qln::ProjectNotes notes() const;

private:
    QLineEdit *m_source = nullptr;
    QPlainTextEdit *m_citation = nullptr;
    QLineEdit *m_figure = nullptr;
    QLineEdit *m_page = nullptr;
};
