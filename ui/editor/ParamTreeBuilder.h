// ParamInit: the walk over the parameter table that builds the editor's
// tree. A parameter outside groups is a top-level row; a group (number 1)
// gets a group row holding its members; a repeated group gets a group row
// and, when one repetition holds more than one element, a channel row per
// repetition (input channels with their editable name and a unit row) that
// holds the repetition's parameters.
//
// A group's rows hold exactly that group's parameters: the walk follows the
// group each parameter belongs to and its repetition index, not only the
// group's element count. A repetition's monitored elements (an output state
// beside the settings of a relay, DR102) live in the data table and take no
// place in the parameter table, and the extra ("fake") repetitions of a
// group belong to the same group row, so neither moves the following
// parameters under a wrong channel. A read-only extra repetition gets no
// channel row. Members of a single group passed before its row (hidden
// ones) are counted for that group only, so a hidden group never shortens
// the next one.
#pragma once

#include "link/LinkTypes.h"

class ParamTreeModel;
class TDevice;

void BuildParamTree(ParamTreeModel& model, TDevice& device, tEngineType engine);
