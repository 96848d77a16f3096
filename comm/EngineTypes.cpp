/*
 * Gives each AnswerKind its enumerator name as text for diagnostics and test output.
 */
#include "comm/EngineTypes.h"

QString AnswerKindName(AnswerKind kind)
{
    switch (kind) {
    case AnswerKind::ansOk: return QStringLiteral("ansOk");
    case AnswerKind::ansErr: return QStringLiteral("ansErr");
    case AnswerKind::ansNoAns: return QStringLiteral("ansNoAns");
    case AnswerKind::ansBadCRC: return QStringLiteral("ansBadCRC");
    case AnswerKind::ansBadPar: return QStringLiteral("ansBadPar");
    case AnswerKind::ansBadval: return QStringLiteral("ansBadval");
    case AnswerKind::ansBadFun: return QStringLiteral("ansBadFun");
    case AnswerKind::ansNoPort: return QStringLiteral("ansNoPort");
    }
    // A value outside the listed enumerators, for example one cast from an integer, yields "?".
    return QStringLiteral("?");
}
