/*
 * Supplies the flag's value; the header's extern gives this const external linkage.
 */
#include "trendpop/variant.h"

const bool marquent::trendpop::kIsAppTrend = false;
