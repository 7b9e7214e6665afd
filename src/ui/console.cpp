#include "console.h"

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

Console::Console(QWidget *parent) : QTextEdit(parent)
{
    setMinimumWidth(400);
    setReadOnly(true);

    QPalette pal;
    pal.setBrush(QPalette::All, QPalette::Base, QBrush(QColor(112, 146, 190, 255)));
    setPalette(pal);

    setFont(consoleFont());
}

QFont Console::consoleFont()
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

void Console::appendLine(const QString &text)
{
    appendParagraph(text, Qt::mightBeRichText(text));
}

void Console::appendLiteral(const QString &text)
{
    appendParagraph(text, false);
}

void Console::appendParagraph(const QString &text, bool rich)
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

    // The newest line is what the user needs, even after scrolling away or a
    // resize that re-wrapped the text.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}
