#include "console.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

Console::Console(QWidget *parent) : QTextEdit(parent)
{
    setMinimumWidth(400);
    setReadOnly(true);

    QPalette pal;
    pal.setBrush(QPalette::All, QPalette::Base, QBrush(QColor(112, 146, 190, 255)));
    setPalette(pal);

    QFont font("Courier");
    font.setPointSize(9);
    setFont(font);
}

void Console::appendLiteral(const QString &text)
{
    const bool atBottom = verticalScrollBar()->value() >= verticalScrollBar()->maximum();

    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    // Fresh formats, so nothing carries over from a rich line above (a bold
    // run, the separator's rule).
    if (!document()->isEmpty())
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertText(text, QTextCharFormat());
    cursor.endEditBlock();

    if (atBottom)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}
