// Fuzz target: the spreadsheet reader of one kind (FUZZ_EXTENSION: xls, xlsx or csv) on any bytes
// must end with rows or a message, within its limits.
#include "FuzzInput.h"

#include "data/spreadsheet/SpreadsheetReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput::ensureApplication();
    const QString path = FuzzInput::writeFile(data, size, FUZZ_EXTENSION);
    QList<SheetRow> rows;
    QString error;
    for (int sheet = 0; sheet < 2; ++sheet) {
        if (!SpreadsheetReader::read(path, sheet, &rows, &error) && error.isEmpty())
            qFatal("refused without a word");
    }
    return 0;
}
