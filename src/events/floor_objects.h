// The floor's switch, key and treasure box.
#pragma once

// Takes the switch or key, or opens the box, that the player touches.
void openFloorObjects();
