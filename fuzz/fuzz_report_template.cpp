// Fuzz target: the report template reader on any bytes must end with a template or a message.
#include "FuzzInput.h"
#include "data/report/ReportTemplate.h"
#include "data/report/ReportTemplateReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput::ensureApplication();
    const QString path = FuzzInput::writeFile(data, size, "fr3");
    ReportTemplate result;
    QString error;
    if (!ReportTemplateReader::read(path, &result, &error) && error.isEmpty())
        qFatal("refused without a word");
    return 0;
}
