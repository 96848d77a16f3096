// Descriptions are written in Polish. For another user-interface language
// their texts (group captions, titles, default names, choices) are replaced
// through the description folder's "translation.txt".
#pragma once

#include <QString>

class TDevice;

// Does nothing for "pl". Tells the user when the table is missing or
// cannot be read; the description stays loaded either way.
void TranslateDescription(TDevice& device, const QString& descriptionFolder);
