// Fuzz target: any text parses to an expression or a message, and a parsed one evaluates.
#include "FuzzInput.h"
#include "data/report/ReportExpression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput::ensureApplication();
    QString error;
    const ReportExpression expression = ReportExpression::parse(
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)), &error);
    if (!expression.isValid()) {
        if (error.isEmpty())
            qFatal("refused without a word");
        return 0;
    }
    ReportContext context;
    context.page = 1;
    context.totalPages = 2;
    context.line = 3;
    expression.evaluate(context);
    expression.usesTotalPages();
    return 0;
}
