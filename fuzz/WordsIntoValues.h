// The register words of a decoded reply go on into the value codec, as the
// link hands them to the parameter it asked for. The reply targets pass
// every decoded reply through an entry of each kind, some of them shown
// with the decimal places of a decimal-point setting that the same words
// change.
#pragma once

#include "comm/EngineTypes.h"

#include <QVector>

void ShowAsEveryKind(const QVector<Rwrd>& words);
