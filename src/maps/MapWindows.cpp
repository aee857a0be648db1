#include "maps/MapWindows.h"

void RegisterMapWindows() {}
