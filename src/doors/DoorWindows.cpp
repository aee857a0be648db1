#include "doors/DoorWindows.h"

void RegisterDoorWindows() {}
