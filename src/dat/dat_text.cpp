// The clrmamepro text format: a "clrmamepro ( name "..." version "..." )"
// header block, then "game ( name "..." rom ( name "..." size N crc HEX
// md5 HEX sha1 HEX sha256 HEX ) )" blocks. A small tokenizer of quoted strings, words and
// parentheses; a quoted string runs to the next quote on its line and may
// hold parentheses and anything else.
#include <QCoreApplication>
#include <QHash>

#include "dat/dat_entry.h"
#include "dat/dat_file.h"

namespace {

struct Token {
    enum Kind { Open, Close, Text, End } kind = End;
    QString text;
    int line = 1;
};

class Tokenizer
{
public:
    explicit Tokenizer(const QByteArray &content) : s_(content) {}

    // The next token; false with the reason on an unterminated string.
    bool next(Token &t, QString &error)
    {
        while (at_ < s_.size() && QChar::isSpace(uchar(s_[at_]))) {
            if (s_[at_] == '\n')
                ++line_;
            ++at_;
        }
        t = Token();
        t.line = line_;
        if (at_ >= s_.size())
            return true;
        const char c = s_[at_];
        if (c == '(' || c == ')') {
            t.kind = c == '(' ? Token::Open : Token::Close;
            ++at_;
            return true;
        }
        t.kind = Token::Text;
        if (c == '"') {
            const int end = s_.indexOf('"', at_ + 1);
            const int newline = s_.indexOf('\n', at_ + 1);
            if (end < 0 || (newline >= 0 && newline < end)) {
                error = QCoreApplication::translate("DatFile", "a quoted text is not closed on its line");
                return false;
            }
            t.text = QString::fromUtf8(s_.constData() + at_ + 1, end - at_ - 1);
            at_ = end + 1;
            return true;
        }
        const int begin = at_;
        while (at_ < s_.size() && !QChar::isSpace(uchar(s_[at_])) && s_[at_] != '(' && s_[at_] != ')')
            ++at_;
        t.text = QString::fromUtf8(s_.constData() + begin, at_ - begin);
        return true;
    }

private:
    const QByteArray &s_;
    int at_ = 0;
    int line_ = 1;
};

// A block's fields: key value pairs, where a value is a word, a quoted text
// or a nested block (kept for rom, skipped otherwise).
struct Block {
    QHash<QString, QString> fields;
    QVector<QHash<QString, QString>> roms;
    QVector<int> romLines;
};

class Reader
{
public:
    static constexpr int kMaxDepth = 64;

    explicit Reader(const QByteArray &content) : tokens_(content) {}

    bool read(DatFile &dat, int &errorLine, QString &error)
    {
        for (;;) {
            Token key;
            if (!advance(key))
                return fail(errorLine, error);
            if (key.kind == Token::End)
                return true;
            if (key.kind != Token::Text) {
                what_ = QCoreApplication::translate("DatFile", "a block name was expected");
                line_ = key.line;
                return fail(errorLine, error);
            }
            Token open;
            if (!advance(open))
                return fail(errorLine, error);
            if (open.kind != Token::Open) {
                what_ = QCoreApplication::translate("DatFile", "\"(\" was expected after \"%1\"").arg(key.text);
                line_ = open.line;
                return fail(errorLine, error);
            }
            Block block;
            if (!read_block(block, 1))
                return fail(errorLine, error);
            if (key.text == QLatin1String("clrmamepro")) {
                dat.name = block.fields.value(QStringLiteral("name"));
                dat.description = block.fields.value(QStringLiteral("description"));
                dat.version = block.fields.value(QStringLiteral("version"));
            } else if (key.text == QLatin1String("game") || key.text == QLatin1String("machine")) {
                if (!add_roms(block, dat))
                    return fail(errorLine, error);
            }
        }
    }

private:
    bool advance(Token &t)
    {
        if (!tokens_.next(t, what_)) {
            line_ = t.line;
            return false;
        }
        return true;
    }

    bool fail(int &errorLine, QString &error)
    {
        errorLine = line_;
        error = what_;
        return false;
    }

    // After the opening parenthesis; depth counts the open blocks.
    bool read_block(Block &block, int depth)
    {
        for (;;) {
            Token key;
            if (!advance(key))
                return false;
            if (key.kind == Token::Close)
                return true;
            if (key.kind == Token::End) {
                what_ = QCoreApplication::translate("DatFile", "the file ends inside a block");
                line_ = key.line;
                return false;
            }
            if (key.kind == Token::Open) {
                what_ = QCoreApplication::translate("DatFile", "a field name was expected before \"(\"");
                line_ = key.line;
                return false;
            }
            Token value;
            if (!advance(value))
                return false;
            if (value.kind == Token::Open) {
                // A damaged or hostile file must not run the stack out.
                if (depth >= kMaxDepth) {
                    what_ = QCoreApplication::translate("DatFile", "the blocks nest too deep");
                    line_ = value.line;
                    return false;
                }
                Block inner;
                if (!read_block(inner, depth + 1))
                    return false;
                if (key.text == QLatin1String("rom") && depth == 1) {
                    block.roms.append(inner.fields);
                    block.romLines.append(key.line);
                }
            } else if (value.kind == Token::Text) {
                block.fields.insert(key.text, value.text);
            } else {
                what_ = QCoreApplication::translate("DatFile", "the field \"%1\" has no value").arg(key.text);
                line_ = value.line;
                return false;
            }
        }
    }

    bool add_roms(const Block &game, DatFile &dat)
    {
        for (int i = 0; i < game.roms.size(); ++i) {
            const QHash<QString, QString> &f = game.roms[i];
            DatRomTexts t;
            t.game = game.fields.value(QStringLiteral("name"));
            t.name = f.value(QStringLiteral("name"));
            t.size = f.value(QStringLiteral("size"));
            t.crc = f.value(QStringLiteral("crc"));
            t.md5 = f.value(QStringLiteral("md5"));
            t.sha1 = f.value(QStringLiteral("sha1"));
            t.sha256 = f.value(QStringLiteral("sha256"));
            t.status = f.value(QStringLiteral("status"), f.value(QStringLiteral("flags")));
            if (!add_dat_rom(t, dat, what_)) {
                line_ = game.romLines[i];
                return false;
            }
        }
        return true;
    }

    Tokenizer tokens_;
    QString what_;
    int line_ = 1;
};

}  // namespace

bool parse_clrmamepro_text(const QByteArray &content, DatFile &dat, int &errorLine, QString &error)
{
    return Reader(content).read(dat, errorLine, error);
}
