#include "charts/ChartWindows.h"

void RegisterChartWindows() {}
