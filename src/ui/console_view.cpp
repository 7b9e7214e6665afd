#include "ui/console_view.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "ui/session_log.h"

ConsoleView::ConsoleView(QWidget *parent) : QTextEdit(parent)
{
    setMinimumWidth(400);
    setReadOnly(true);

    QPalette pal;
    pal.setBrush(QPalette::All, QPalette::Base, QBrush(QColor(112, 146, 190, 255)));
    setPalette(pal);

    setFont(consoleFont());
}

ConsoleView::~ConsoleView() = default;

void ConsoleView::keepLinesIn(std::unique_ptr<SessionLog> log)
{
    log_ = std::move(log);
    writeToLog(toPlainText());
}

void ConsoleView::writeToLog(const QString &plainText)
{
    if (!log_ || log_->append(plainText))
        return;
    const QString failure = log_->failureLine();
    log_.reset();
    appendParagraph(failure, false);
}

QFont ConsoleView::consoleFont()
{
    QFont font("Courier");
    font.setPointSize(9);
    // Where no "Courier" is installed, the font matcher may pick any family
    // (under wine, a math font that draws nothing): then a fixed-pitch one.
    if (QFontInfo(font).fixedPitch())
        return font;
    const QFontDatabase fonts;
    const QStringList installed = fonts.families();
    for (const char *family : {"Courier New", "DejaVu Sans Mono", "Liberation Mono"}) {
        if (installed.contains(QLatin1String(family))) {
            font.setFamily(QLatin1String(family));
            return font;
        }
    }
    return font;
}

void ConsoleView::appendLine(const QString &text)
{
    appendParagraph(text, Qt::mightBeRichText(text));
}

void ConsoleView::appendLiteral(const QString &text)
{
    appendParagraph(text, false);
}

void ConsoleView::appendParagraph(const QString &text, bool rich)
{
    // A cursor of our own: the view's cursor carries the formats of wherever
    // the user clicked last (the separator's rule, for instance).
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    // Fresh formats, so nothing carries over from a rich line above (a bold
    // run, the separator's rule).
    if (!document()->isEmpty())
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    if (rich)
        cursor.insertHtml(text);
    else
        cursor.insertText(text, QTextCharFormat());
    cursor.endEditBlock();

    // The separator, a rule and a line break, is a line of dashes there.
    const QString plain = rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    writeToLog(rich && plain.trimmed().isEmpty() ? QStringLiteral("----------------------------------------") : plain);

    // The newest line is what the user needs, even after scrolling away or a
    // resize that re-wrapped the text.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}
