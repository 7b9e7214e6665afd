// A Logiqx XML DAT as a user hands it over.
#include <QByteArray>

#include "dat/dat_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DatFile dat;
    int errorLine = 0;
    QString error;
    const bool read = parse_logiqx_xml(QByteArray(reinterpret_cast<const char *>(data), int(size)), dat, errorLine,
                                       error);
    if (!read)
        FUZZ_CHECK(!error.isEmpty());  // a refusal always says why
    return 0;
}
