/*
 * Show passes each text to the user message channel and drops a repeat only while at least one
 * RepeatedElementScope is open; nested scopes share one set of texts already shown.
 */
#include "model/DescriptionLoadMessages.h"

#include "util/UserMessages.h"

void DescriptionLoadMessages::Show(const QString& text)
{
    if (scopeDepth_ > 0) {
        if (shownInScope_.contains(text))
            return;
        shownInScope_.insert(text);
    }
    userMessages().ShowMessage(text);
}

DescriptionLoadMessages::RepeatedElementScope::RepeatedElementScope(
    DescriptionLoadMessages& messages)
    : messages_(messages)
{
    ++messages_.scopeDepth_;
}

DescriptionLoadMessages::RepeatedElementScope::~RepeatedElementScope()
{
    // Only the outermost scope clears the set, so the end of an inner scope keeps suppressing
    // texts already shown.
    if (--messages_.scopeDepth_ == 0)
        messages_.shownInScope_.clear();
}
