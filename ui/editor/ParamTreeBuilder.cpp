/*
 * Builds the editor's tree in one pass over the device's parameter table. The pass uses a single
 * cursor, i_, which Run, SingleGroup and RepeatedGroup all advance. Run either places a parameter
 * at top level or opens a group row and hands the cursor to the group walker, which consumes that
 * group's parameters and returns with i_ past them. Every parameter row carries a pointer to its
 * TParametr. passedGroup_ and passedMembers_ carry the count of hidden single-group members from
 * Run into SingleGroup.
 */
#include "ui/editor/ParamTreeBuilder.h"

#include "model/TDevice.h"
#include "ui/editor/ParamMarkup.h"
#include "ui/editor/ParamTreeModel.h"

#include <algorithm>

namespace {

// Two parameters share a group when all these fields of their group agree; grId, the repetition
// index, is not compared, so every repetition of a group matches here.
bool SameGroup(const TParametrGroup& a, const TParametrGroup& b)
{
    return a.grType == b.grType && a.number == b.number && a.grlen == b.grlen &&
           a.regoffset == b.regoffset && a.first == b.first && a.fake == b.fake &&
           a.unitReadonly == b.unitReadonly && a.nodename == b.nodename && a.desc == b.desc &&
           a.exclusion == b.exclusion;
}

class TreeWalk
{
public:
    TreeWalk(ParamTreeModel& model, TDevice& device, tEngineType engine)
        : model_(model), device_(device), engine_(engine), count_(device.NrOfPar())
    {
    }

    void Run()
    {
        while (i_ < count_) {
            TParametr& p = at(i_);
            const TParametrGroup group = p.gr;
            const bool visible = ParamMarkup::IsVisible(p, device_, engine_);
            // A group row is made only for a grouped, visible parameter whose description is not
            // "-"; any other parameter is placed at top level and consumes just one table entry.
            if (group.number >= 1 && group.desc != QLatin1String("-") && visible) {
                const int groupRow = model_.AddRow(-1, ParamMarkup::GroupRow(group), nullptr);
                if (group.number == 1)
                    SingleGroup(groupRow, group);
                else
                    RepeatedGroup(groupRow, group, visible);
            } else {
                // Example: two hidden members of a single group with grlen 5 leave passedMembers_
                // at 2, so SingleGroup later takes at most 3 more.
                if (group.number == 1) {
                    // Only members of the same group count.
                    if (!SameGroup(passedGroup_, group))
                        passedMembers_ = 0;
                    passedGroup_ = group;
                    ++passedMembers_;
                }
                // AddParameter checks IsShown itself, so a hidden parameter is consumed here
                // without getting a row.
                AddParameter(-1, p);
                ++i_;
            }
        }
    }

private:
    TParametr& at(int i) const { return *device_.par[std::size_t(i)]; }

    bool InRepetition(int i, const TParametrGroup& group, int repetition) const
    {
        // Bounds are checked first, so a test one past the table's end is simply false.
        return i < count_ && SameGroup(at(i).gr, group) && at(i).grId == repetition;
    }

    void AddParameter(int parentRow, TParametr& p)
    {
        if (ParamMarkup::IsShown(p, device_, engine_))
            model_.AddRow(parentRow, ParamMarkup::ParameterRow(p, device_.showShortDesc), &p);
    }

    // The members of a group that were passed before its row was made
    // (hidden ones) are not counted again.
    void SingleGroup(int groupRow, const TParametrGroup& group)
    {
        const int passed = SameGroup(passedGroup_, group) ? passedMembers_ : 0;
        const int repetition = at(i_).grId;
        // Stops after grlen minus the passed members, or at the first parameter of another group
        // or repetition, whichever comes first, so a short group never takes the next parameters.
        for (int r = 0; r < group.grlen - passed && InRepetition(i_, group, repetition); ++r) {
            AddParameter(groupRow, at(i_));
            ++i_;
        }
        passedMembers_ = 0;
    }

    void RepeatedGroup(int groupRow, const TParametrGroup& group, bool visible)
    {
        // Example: first 1, number 4, fake 2 gives 1 + 4 + 2 - 1 = 6, so grIds 1 to 6 stay under
        // this group row; a negative fake counts as 0.
        const int lastRepetition = group.first + group.number + std::max(group.fake, 0) - 1;
        int previous = 0;
        bool opened = false;
        while (i_ < count_) {
            const TParametr& head = at(i_);
            // The first repetition is always taken and holds at least its head, so i_ always
            // advances. Later ones end the group at another group, at a grId not above the
            // previous one, or past lastRepetition.
            if (opened &&
                (!SameGroup(head.gr, group) || head.grId <= previous || head.grId > lastRepetition))
                break;
            opened = true;
            const int repetition = head.grId;
            previous = repetition;
            int end = i_;
            bool anyWritable = false;
            // At most grlen (at least one) consecutive parameters form the repetition.
            while (end - i_ < std::max(group.grlen, 1) && InRepetition(end, group, repetition)) {
                anyWritable = anyWritable || !at(end).readonly;
                ++end;
            }
            const int k = repetition - group.first;
            // k of number or more is an extra repetition; for example, with first 1 and number 4,
            // grId 5 gives k 4. It is skipped whole when all its parameters are read-only.
            if (k >= group.number && !anyWritable) {
                i_ = end;
                continue;
            }
            // Only a repetition of several elements gets a channel row; single-element repetitions
            // sit directly under the group row.
            const int parentRow = group.grlen > 1 ? AddChannel(groupRow, group, k) : groupRow;
            for (; i_ < end; ++i_) {
                TParametr& p = at(i_);
                // Read-only parameters get no row in a repeated group.
                if (!p.readonly && visible)
                    model_.AddRow(parentRow, ParamMarkup::ParameterRow(p, device_.showShortDesc),
                                  &p);
            }
        }
    }

    // Only an input channel's row edits its data entry (the channel's name);
    // other channel rows refer to nothing.
    int AddChannel(int groupRow, const TParametrGroup& group, int k)
    {
        // Example: first 1 and k 0 give data entry 0; an index outside the data table gives
        // nullptr, which ChannelRow accepts.
        const int dataIndex = group.first + k - 1;
        TParametr* channel = dataIndex >= 0 && dataIndex < device_.NrOfData()
                                 ? device_.data[std::size_t(dataIndex)].get()
                                 : nullptr;
        const bool input = group.grType == ParGruopType::grInput;
        const int row = model_.AddRow(groupRow, ParamMarkup::ChannelRow(group, k, channel),
                                      input ? channel : nullptr);
        // The unit row edits the same data entry as the channel row.
        if (input && channel && !group.unitReadonly)
            model_.AddRow(row, ParamMarkup::UnitRow(*channel), channel);
        return row;
    }

    ParamTreeModel& model_;
    TDevice& device_;
    tEngineType engine_;
    int count_;
    int i_ = 0;
    int passedMembers_ = 0; // j
    TParametrGroup passedGroup_;
};

} // namespace

// Rows are added only between BeginBuild and EndBuild.
void BuildParamTree(ParamTreeModel& model, TDevice& device, tEngineType engine)
{
    model.BeginBuild();
    TreeWalk(model, device, engine).Run();
    model.EndBuild();
}
