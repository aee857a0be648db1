#pragma once

#include "reports/KeyIssueChart.h"

struct SharedState;

// Reads what the key issue chart prints of the keys of `chart.entries` into `chart`: those keys, their key units,
// their issued units and the key users holding them, each in the order the chart reads it; only the rows of the listed
// keys are read. The shared UsertoUnitRS, KeyUnitRS and KeyUsersRS are reopened on the whole system for the windows
// that read them after the print (ReopenChartSlots). False with `error` when the key-system file could not be read.
bool ReadKeyIssueChartRows(SharedState& shared, KeyIssueChartInput& chart, QString* error);
