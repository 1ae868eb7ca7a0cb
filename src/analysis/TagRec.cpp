// The common audio tag record.
#include "analysis/TagRec.h"

void ClearTagRec(TTagRec& tags)
{
    tags = TTagRec{};
}
