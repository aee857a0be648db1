#include "reports/ReportWindows.h"

void RegisterReportWindows() {}
