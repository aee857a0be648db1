#pragma once

// Where the installation keeps its data files is changed, by any route (Edit - Network Settings, the new key-system
// window's Network Settings button, the settings window's own Save), only with both the right to create key systems
// and the right to set program user permissions.
bool HasDataLocationRights();

// Whether the settings window may store a new data location: with those rights, or before any logon (start-up opens
// the window when the key-system file cannot be found, so that the operator can point the program at it).
bool MayChangeDataLocation();
