#include "cli/file_names.h"

#include <QTextCodec>

namespace {

constexpr ushort kEscapeBase = 0xDC00;  // a byte b that is not UTF-8 becomes U+DC00 + b

// UTF-8, except that every byte that does not belong to a valid sequence is
// kept as a lone surrogate and written back as that byte. Each call converts
// a whole text (a file name, a line); sequences split across calls are kept
// byte by byte all the same.
class ByteKeepingUtf8 : public QTextCodec
{
public:
    QByteArray name() const override { return "x-cartkit-utf-8-bytes"; }
    int mibEnum() const override { return -106; }

protected:
    QString convertToUnicode(const char *in, int length, ConverterState *) const override
    {
        const auto *bytes = reinterpret_cast<const uchar *>(in);
        QString out;
        out.reserve(length);
        int i = 0;
        while (i < length) {
            const uint sequence = valid_sequence(bytes + i, length - i);
            if (sequence == 0) {
                out += bytes[i] < 0x80 ? QChar(bytes[i]) : QChar(ushort(kEscapeBase + bytes[i]));
                ++i;
                continue;
            }
            out += QString::fromUtf8(in + i, int(sequence));
            i += int(sequence);
        }
        return out;
    }

    QByteArray convertFromUnicode(const QChar *in, int length, ConverterState *) const override
    {
        QByteArray out;
        out.reserve(length);
        int start = 0;  // of the run of ordinary text not yet converted
        for (int i = 0; i < length; ++i) {
            const ushort u = in[i].unicode();
            const bool pairedLow = i > 0 && in[i - 1].isHighSurrogate() && in[i].isLowSurrogate();
            if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF && !pairedLow) {
                out += QString(in + start, i - start).toUtf8();
                out += char(u - kEscapeBase);
                start = i + 1;
            }
        }
        out += QString(in + start, length - start).toUtf8();
        return out;
    }

private:
    // The length of the valid UTF-8 sequence of two or more bytes at the
    // start of bytes, 0 when there is none (ASCII included).
    static uint valid_sequence(const uchar *bytes, int available)
    {
        const uchar lead = bytes[0];
        int length = 0;
        uint lowest = 0;
        uint code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            lowest = 0x80;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            lowest = 0x800;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            lowest = 0x10000;
            code = lead & 0x07;
        } else {
            return 0;
        }
        if (available < length)
            return 0;
        for (int k = 1; k < length; ++k) {
            if ((bytes[k] & 0xC0) != 0x80)
                return 0;
            code = code << 6 | (bytes[k] & 0x3F);
        }
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return 0;
        return uint(length);
    }
};

}  // namespace

int keep_file_name_bytes(int argc, char *argv[])
{
    QTextCodec *locale = QTextCodec::codecForLocale();
    // Other encodings map every byte already. Qt keeps the codecs it is given
    // until it exits.
    if (locale && locale->mibEnum() == 106)
        QTextCodec::setCodecForLocale(new ByteKeepingUtf8);
    return first_argument_qt_changes(argc, argv);
}
