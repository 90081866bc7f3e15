// The settings file "save/config.ini": screen mode, volume and the seven button bindings.
#pragma once

// Reads every key of the settings file; a missing key takes its own default.
void readConfigFile();
// Writes the settings back (the file's other sections and keys are kept). False when the
// file could not be written.
bool writeConfigFile();
