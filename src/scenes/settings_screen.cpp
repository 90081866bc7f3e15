// The settings window: opening, editing rows, rebinding by holding a button, saving, closing.
#include "scenes/settings_screen.h"

#include "core/assets.h"
#include "core/config.h"
#include "core/dynstring.h"
#include "core/input.h"
#include "core/scene.h"
#include "events/message_window.h"
#include "platform/platform.h"
#include "scenes/title.h"

namespace {

constexpr int kRows = 10;
constexpr int kSaveRow = 9;
constexpr const char* kBindingLabels[LogicalButtonCount] = {
    "決定", "キャンセル", "ジャンプ", "ショット", "ショットチェンジ", "ダッシュ", "メニュー表示"};

struct SettingsState {
    int32_t phase, frame;   // phase 0 opening, 1 editing, 2 closing
    int32_t row, y, step, target, counter, moving;
    int32_t lastPad;        // the pad a frame ago, for the stand-in keys below
};
SettingsState st{};

void startMove(int row, int target, int step) {
    st.row = row;
    st.target = target;
    st.step = step;
    st.counter = 0;
    st.moving = 1;
    playSe(se_select);
}

void drawRows() {
    drawShadowText(152, 118, DynString(windowMode == 1 ? "ウィンドウモード (再起動後適用)"
                                                        : "フルスクリーンモード (再起動後適用)"), White);
    drawShadowText(152, 142, DynString("BGMボリューム"), White);
    drawShadowText(344, 142, fromIntPadded(volumePercent, 0), White);
    for (int b = 0; b < LogicalButtonCount; ++b) {
        drawShadowText(152, 166 + 24 * b, DynString(kBindingLabels[b]), White);
        drawShadowText(344, 166 + 24 * b, concat(fromIntPadded(bindings.button[b] + 1, 0), "ボタン"), White);
    }
    drawShadowText(152, 334, DynString("設定保存"), White);
}

// Whether the keyboard can press a button on this screen: every button 0..9 has a key, but
// button 8 is Escape, which ends the program on the title.
constexpr int kEscapeButton = 8;
bool keyboardReaches(int32_t button) { return button >= 0 && button <= 9 && button != kEscapeButton; }

// A button pressed in this frame and not in the one before.
bool newlyPressed(int button) {
    return (input.padBits & padButtonBit(button)) && !(st.lastPad & padButtonBit(button));
}

void editRow() {
    // The rows act on Decide and Cancel as bound. Only when one of the two is bound to a
    // button the keyboard cannot press here (Escape, or a number no key has, from the
    // settings file) does a key stand in for it, so "設定保存" can always be reached: Z, or X
    // when Z is the other of the two; Cancel's stand-in is X, or Z when X decides.
    const int32_t decideButton = bindings.button[Decide], cancelButton = bindings.button[Cancel];
    int standInDecide = -1, standInCancel = -1;
    if (!keyboardReaches(decideButton)) standInDecide = cancelButton == 0 ? 1 : 0;
    if (!keyboardReaches(cancelButton)) standInCancel = decideButton == 1 || standInDecide == 1 ? 0 : 1;
    const bool decide = input.decidePressed || (standInDecide >= 0 && newlyPressed(standInDecide));
    const bool cancel = input.cancelPressed || (standInCancel >= 0 && newlyPressed(standInCancel));
    const int pad = input.padBits;
    switch (st.row) {
    case 0:
        if (decide) {
            playSe(se_ok);
            windowMode = windowMode == 1 ? 0 : 1;
        }
        break;
    case 1:
        if (decide || cancel) {
            playSe(se_ok);
            volumePercent = decide ? volumeStepUp(volumePercent) : volumeStepDown(volumePercent);
            applyVolume(volumePercent, VolumeScope::Menu);
        }
        break;
    case kSaveRow:
        if (decide) {
            applyVolume(volumePercent, VolumeScope::All);
            st.phase = 2;
            st.frame = 0;
            playSe(se_ok);
            writeConfigFile();
            playSe(se_windowclose);
        }
        break;
    default: {
        // The highest-numbered button held becomes the row's binding.
        int32_t& binding = bindings.button[st.row - 2];
        const int32_t before = binding;
        for (int n = 0; n < 10; ++n)
            if (pad & padButtonBit(n)) binding = n;
        if (binding != before) playSe(se_ok);
        break;
    }
    }
}

}  // namespace

int volumeStepUp(int v) {
    if (v >= 100) return 100;   // a settings file may hold anything
    v += v >= 95 || v <= 4 ? 1 : 5;
    return v > 100 ? 100 : v;
}

int volumeStepDown(int v) {
    if (v <= 0) return 0;
    v -= v >= 96 || v <= 5 ? 1 : 5;
    return v < 0 ? 0 : v;
}

void resetSettingsScreen() { st = SettingsState{}; }

void settingsFrame() {
    if (st.phase == 0) {
        if (st.frame == 0) {
            freeTitleWindow();
            platform::loadImageCells(dataPath("/data/st_config_window.png").c_str(), 2, 1, 2, 480, 288,
                                     titleWindowCells);
            playSe(se_ok);
            playSe(se_windowopen);
        }
        const int m = 15 - st.frame;
        drawTitleWindow(80 + 15 * m, 96 + 10 * m, 560 - 15 * m, 384 - 10 * m);
        if (++st.frame > 15) st = {1, 0, 0, 122, 0, 122, 0, 0, input.padBits};
        return;
    }
    if (st.phase == 1) {
        drawTitleWindow(80, 96, 560, 384);
        drawRows();
        platform::drawImage(96, st.y, st_cursor1, true);
        if (st.moving) {
            st.y += st.step;
            if (++st.counter > 7) {
                st.y = st.target;
                st.moving = 0;
            }
        } else {
            editRow();
            // Up and Down are read even in the frame that saves and starts closing (the cursor
            // sound plays; the window reopens on the first row whatever the cursor did).
            const int y = st.y;
            if (input.padBits & kPadUp) {
                if (st.row == 0) startMove(kSaveRow, 338, (338 - y) / 7);
                else startMove(st.row - 1, y - 24, -3);
            }
            if (input.padBits & kPadDown) {
                if (st.row == kSaveRow) startMove(0, 122, (122 - y) / 7);
                else startMove(st.row + 1, y + 24, 3);
            }
        }
        st.lastPad = input.padBits;
        return;
    }
    drawTitleWindow(80 + 15 * st.frame, 80 + 10 * st.frame, 560 - 15 * st.frame, 400 - 10 * st.frame);
    if (++st.frame > 15) {
        st.phase = 0;
        st.frame = 0;
        slotNumber = 0;
        startChoice = 0;
        freeTitleWindow();
    }
}
