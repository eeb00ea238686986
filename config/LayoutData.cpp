/*
 * Rebuilds through the constructor, so grade 3 with top grade 1 yields top grade 3, and the empty
 * flag starts false.
 */
#include "config/LayoutData.h"

#include <algorithm>

LayoutData LayoutData::Clone() const { return LayoutData(targetItem, grade, std::max(maxGrade, grade)); }
