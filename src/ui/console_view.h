#pragma once

#include <QTextEdit>
#include <memory>

class SessionLog;

// The workbench's read-only message log. Every line goes in as a new
// paragraph at the end with fresh formats, whatever paragraph the user
// clicked into, and the view then shows it.
class ConsoleView : public QTextEdit
{
public:
    explicit ConsoleView(QWidget *parent);
    ~ConsoleView() override;

    // Every line from now on, and those already shown, goes to log too, as
    // plain text; the first line that cannot be written is followed here by
    // one that says so, and nothing more is written to it.
    void keepLinesIn(std::unique_ptr<SessionLog> log);

    // Appends a line of our own; one that holds markup (the separator) is
    // rendered as rich text.
    void appendLine(const QString &text);

    // Appends text that comes from outside (file names, device answers) as a
    // new paragraph shown exactly as it stands: markup in it is never
    // rendered, its line breaks are kept.
    void appendLiteral(const QString &text);

private:
    static QFont consoleFont();
    void appendParagraph(const QString &text, bool rich);
    void writeToLog(const QString &plainText);

    std::unique_ptr<SessionLog> log_;
};
