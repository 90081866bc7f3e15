// State shared by the pause menu and the shop: the menu cursor and the yes/no question.
#include "menus/menus.h"

#include "core/assets.h"
#include "core/input.h"
#include "core/scene.h"
#include "events/message_window.h"
#include "platform/platform.h"

int32_t shopSoldOut[kShopItemCount];

int32_t menuCursorX = 0, menuCursorY = 0, menuSelection = 0;
int32_t menuSliding = 0, menuSlideFrame = 0, menuStepX = 0, menuStepY = 0, menuTargetX = 0, menuTargetY = 0;
int32_t menuCursorFrame = 0, menuCursorTick = 0;

int32_t choiceY = 258, choiceSliding = 0, choiceStep = 0, choiceTick = 0;

namespace {

constexpr int W = platform::kScreenWidth;
constexpr int H = platform::kScreenHeight;

// The pointer starts on "いいえ" and moves between the two answers in 8 steps of 3 pixels.
constexpr int kChoiceNo = 258;
constexpr int kChoiceSlideFrames = 8;
// Between the two answers: above it the pointer is on "はい".
constexpr int kChoiceMiddle = 248;

void blankFadeFrom() {
    platform::freeImage(fadeFrom);
    fadeFrom = platform::createImage(W, H);
}

}  // namespace

Answer askYesNo(const DynString& question) {
    openMessageWindow(QuestionWindow);
    drawShadowText(96, 206, question, Yellow);
    drawShadowText(152, 230, DynString("はい"), White);
    drawShadowText(152, 254, DynString("いいえ"), White);
    platform::captureScreen(0, 0, W, H, fadeFrom);
    choiceY = kChoiceNo;
    choiceSliding = 0;
    choiceTick = 0;
    bool decided = false;
    for (;;) {
        const int stop = pumpFrame();
        if (!stop && (decided || input.cancelPressed)) break;
        if (quitRequested || scene == Title) return Answer::Abandoned;
        waitFrame();
        readInput();
        platform::clearScreen();
        platform::drawImage(0, 0, fadeFrom, false);
        platform::drawImage(96, choiceY, st_cursor1, true);
        if (!choiceSliding && (input.padBits & (kPadUp | kPadDown))) {
            choiceStep = choiceY == kChoiceNo ? -3 : 3;
            choiceSliding = 1;
            choiceTick = 0;
            playSe(se_select);
        }
        if (choiceSliding) {
            choiceY += choiceStep;
            if (++choiceTick >= kChoiceSlideFrames) choiceSliding = 0;
        }
        if (input.decidePressed) {
            playSe(se_ok);
            decided = true;
        }
        platform::presentFrame();
    }
    // The closing animation reads the pad again; a Cancel that ended the question still counts
    // for whoever asked it.
    const bool cancelled = input.cancelPressed != 0;
    closeMessageWindow(QuestionWindow);
    blankFadeFrom();
    if (cancelled) input.cancelPressed = 1;
    return decided && choiceY < kChoiceMiddle ? Answer::Yes : Answer::No;
}
