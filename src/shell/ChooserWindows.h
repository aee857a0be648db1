#pragma once

// Registers the key-system chooser (frmOpenFile), the data-location settings (frmNetwork) with their folder chooser
// (frmDrive), the about box (frmAbout) and the licence agreement (frmLicense).
void RegisterChooserWindows();
