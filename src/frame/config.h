// The settings file: screen mode, volume and the seven button bindings.
#pragma once

void readConfigFile();
void writeConfigFile();
