// Reads one parameter element of a description file into a TParametr: its
// name and repetition, register address, limits, step, factory value,
// texts, decimal-point rule and choices. Where a value is malformed the
// user is told and the documented fallback is kept; only an "order" that is
// no integer stops the element (DescriptionStructureError).
#pragma once

#include "model/DescriptionLoadMessages.h"
#include "model/IntValRec.h"
#include "model/ParType.h"
#include "model/ParameterElement.h"

#include <QDomElement>

class TParametr;

class ParameterElementReader
{
public:
    explicit ParameterElementReader(DescriptionLoadMessages& messages);

    // Reads the element into p, which already carries its kind and group, as
    // repetition lp: -1 outside groups, 0 in a single group, the running
    // repetition number in a repeated group (and the output number of a
    // "count" element).
    void ReadFromXML(TParametr& p, const ParameterElement& XMLNode, ParType _ParType, int lp);

    // Reads one value element ("min", "max", "firm" or one of its variants)
    // of a parameter of kind _typ into _p.
    void ReadParAtribFromXML(IntValRec& _p, ParType _typ, const QDomElement& XMLNode);

private:
    bool readAddress(TParametr& p, const ParameterElement& element, int lp);
    void readOrderAndFactor(TParametr& p, const ParameterElement& element, ParType kind, int lp);
    void readLimits(TParametr& p, const ParameterElement& element, ParType kind, int lp);
    void readTexts(TParametr& p, const ParameterElement& element, ParType kind, int lp);
    void readDotpos(TParametr& p, const ParameterElement& element, int lp);
    void readChoices(TParametr& p, const ParameterElement& element, ParType kind);
    // A value element given as the child of an indexed element.
    void readValue(IntValRec& record, ParType kind, const ParameterElement& element,
                   ParameterChild which);
    void storeNumber(IntValRec& record, const QString& text, std::optional<int> value);
    void storeWords(IntValRec& record, const QVector<DescriptionXml::TextElement>& words);
    void showWrongArgument(const QString& text);

    DescriptionLoadMessages& messages_;
};
