/*
 * Guards RTF reading: input over 64 MB is refused with a message, otherwise the parser fills the
 * document with undo recording off and the old setting restored. Any problem clears the document
 * again, so a failure never leaves half a document; success marks it unmodified.
 */
#include "RtfReader.h"

#include "RtfParser.h"

#include <QTextDocument>

namespace {

constexpr qsizetype MaxInputBytes = 64 * 1024 * 1024;

} // namespace

bool RtfReader::read(const QByteArray& rtf, QTextDocument& document, QString* error)
{
    document.clear();
    QString problem;
    if (rtf.size() > MaxInputBytes) {
        problem = QStringLiteral("文件过大（超过%1 MB），不能读取").arg(MaxInputBytes / (1024 * 1024));
    } else {
        // Reading is not an edit the user could undo.
        const bool undo = document.isUndoRedoEnabled();
        document.setUndoRedoEnabled(false);
        problem = RtfParser(rtf, document).parse();
        document.setUndoRedoEnabled(undo);
    }
    if (!problem.isEmpty()) {
        document.clear();
        if (error)
            *error = problem;
        return false;
    }
    document.setModified(false);
    return true;
}
