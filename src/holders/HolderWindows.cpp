#include "holders/HolderWindows.h"

void RegisterHolderWindows() {}
