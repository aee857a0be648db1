#pragma once

// Registers the logon, log-off countdown, exit and permissions windows (frmLogon, frmLogoff, frmExit,
// frmPermissions) with the program's window registry.
void RegisterLogonWindows();
