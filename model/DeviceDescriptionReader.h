// Builds a TDevice from its description file <type>.xml: the parameter
// table, the data table and the groups, then resolves the links between
// parameters, reads the channel names from the instrument's removable disk
// (serial connections) and translates the texts into the user's language.
//
// A description is read element by element; a malformed value is reported
// and replaced by its fallback, a broken group is reported and skipped, and
// only a missing, unparsable or structurally broken file fails the load.
// TDevice::ReadDeviceFromXML is the entry point the rest of the program uses.
#pragma once

#include "model/DescriptionLoadMessages.h"
#include "model/ParType.h"
#include "model/ParameterElement.h"
#include "model/ParameterElementReader.h"

#include <QDomElement>
#include <QString>

class TDevice;
class TParametr;
struct TParametrGroup;

class DeviceDescriptionReader
{
public:
    enum class Table { par, data };

    DeviceDescriptionReader(TDevice& device, ParTypeSet TypeToLoad);

    // Reads path + sNameDeviceID + ".xml"; path is the description folder.
    bool ReadDeviceFromXML(const QString& path);

    // Appends group g (the caller's counter, already advanced) from a
    // "Group" element. Throws DescriptionStructureError without "number" or
    // "desc".
    void AddGroup(int& g, const QDomElement& XMLNode);

    // Appends one entry of kind _typ, of group _Gruop (nullptr outside
    // groups), as repetition lp, and reads it. The entry stays in its table
    // even when reading it fails.
    TParametr* AddPar(Table pp, const ParameterElement& XMLNode, ParType _typ,
                      const TParametrGroup* _Gruop, int lp);

private:
    void readElementOutsideGroups(const QDomElement& element);
    void readGroup(int& g, const QDomElement& element);
    void readRepetitions(const TParametrGroup& group, const QDomElement& element);
    void readRootAttributes(const QDomElement& root);
    QString plainFileName(const QString& attributeText);

    TDevice& device_;
    ParTypeSet typeToLoad_;
    DescriptionLoadMessages messages_;
    ParameterElementReader elementReader_;
};
