/*
 * Defines the page-aligned bytes that prepareHostImage fills with code and variables.
 */
#include "testhost/host_region.h"

alignas(0x1000) std::uint8_t hostRegion[kRegionEndOffset - kRegionOffset];
