#include "util/AppProperties.h"

namespace ux
{
AppProperties::AppProperties() = default;

AppProperties::~AppProperties()
{
    // The common file is saved only if the user file saved (or is absent). Closing the files
    // would write the common one regardless, so its pending changes are dropped when the user
    // file could not be written.
    if (! saveIfNeeded())
        if (auto* common = getCommonSettings (false))
            common->setNeedsToBeSaved (false);

    clearSingletonInstance();
}

} // namespace ux
