// What goes wrong while one description file is read. Problems with a
// fallback are shown to the user one at a time and reading goes on; a
// problem without one (DescriptionStructureError) abandons the group it
// occurred in, or the whole file outside groups.
#pragma once

#include <QSet>
#include <QString>

#include <stdexcept>

// A missing "type", a group without "number" or "desc", an "order" that is
// no integer.
class DescriptionStructureError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class DescriptionLoadMessages
{
public:
    void Show(const QString& text);

    // While a scope is open, a text already shown in it is not shown again:
    // an element read once per repetition of its group (or per output of a
    // "count") reports its problem once, not once per repetition.
    class RepeatedElementScope
    {
    public:
        explicit RepeatedElementScope(DescriptionLoadMessages& messages);
        ~RepeatedElementScope();
        RepeatedElementScope(const RepeatedElementScope&) = delete;
        RepeatedElementScope& operator=(const RepeatedElementScope&) = delete;

    private:
        DescriptionLoadMessages& messages_;
    };

private:
    int scopeDepth_ = 0;
    QSet<QString> shownInScope_;
};
