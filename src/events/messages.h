// Message signs: the text file of the player's cell in the large window.
#pragma once

void showMessageFile();
