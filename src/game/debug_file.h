// The tester's debug file: start straight on a chosen floor with a chosen player state.
#pragma once

// 1 when the file's switch was on and its values were applied.
int readDebugFile();
