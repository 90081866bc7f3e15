// The message window that opens over the field, and text with a black shadow.
#pragma once

#include "core/dynstring.h"

enum MessageWindowKind : int { LargeWindow = 0, SmallWindow = 1, QuestionWindow = 2 };

// Text colours by code; codes outside 1..9 draw white.
enum TextColour : int { White = 0, Blue = 1, Red = 2, Magenta = 3, DeepBlue = 4, Cyan = 5,
                        Yellow = 6, Grey = 7, Orange = 8, SkyBlue = 9 };

// Opens the window over the current screen in 16 frames; the finished window is drawn but not
// presented, for the caller to draw its content on.
void openMessageWindow(int kind);
// Closes the window (opened with the same kind) in 16 frames.
void closeMessageWindow(int kind);
// Text in a colour over its black shadow one pixel down and right.
void drawShadowText(int x, int y, const DynString& text, int colour);
// The usual dialogue after the content is drawn: wait for a new Decide or Cancel, then
// close. Returns false when the dialogue was abandoned (quit, or back to the title); with
// cancelled, also says whether Cancel ended it.
bool waitAndCloseDialogue(int kind, bool* cancelled = nullptr);
