#pragma once

#include <QTextEdit>

// The workbench's read-only message log.
class Console : public QTextEdit
{
public:
    explicit Console(QWidget *parent);

    // Appends text that comes from outside (file names, device answers) as a
    // new paragraph shown exactly as it stands: markup in it is never
    // rendered, its line breaks are kept.
    void appendLiteral(const QString &text);
};
