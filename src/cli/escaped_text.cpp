#include "escaped_text.h"

#include "discovery.h"
#include "user_file_name.h"

QString escaped_bytes(const QByteArray &bytes)
{
    return QString::fromStdString(
        escape_firmware_id(reinterpret_cast<const uint8_t *>(bytes.constData()), bytes.size()));
}

QString shown_file_name(const QString &path)
{
    return escaped_bytes(user_file_name(path));
}
