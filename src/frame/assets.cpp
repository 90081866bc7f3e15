// Asset tables and music switching.
#include "frame/assets.h"

#include "platform/platform.h"

int32_t volumePercent = 0;
int32_t bgmHandle = -1;
DynString floorBgmName;

void loadAssetTables() {}

void loadSoundEffects() { platform::setSoundLoadMode(platform::SoundDecode); }

void applyVolume(int percent, VolumeScope) {
    // Only the music handle is set here and scope is not read; 50 percent gives 50 * 255 / 100 =
    // 127.
    platform::setSoundVolume(bgmHandle, percent * 255 / 100);
}

void playBgm(const DynString& name, int mode) {
    // The old music is stopped and freed in every mode, so each call starts from no music.
    if (platform::soundPlaying(bgmHandle)) platform::stopSound(bgmHandle);
    platform::freeSound(bgmHandle);
    bgmHandle = -1;
    if (mode == 2) {
        // Silence also forgets the floor's music, so a later mode 1 plays nothing.
        floorBgmName.assign("");
        return;
    }
    DynString chosen = mode == 1 ? floorBgmName : name;
    if (mode == 1 && chosen.empty()) return;
    // Only mode 0 checks the file; mode 1 loads the stored name as it is.
    if (mode == 0 && !fileExists(dataPath("/sound/", chosen))) chosen.assign("BGM_F001.mp3");
    platform::setSoundLoadMode(platform::SoundStream);
    bgmHandle = platform::loadSound(dataPath("/sound/", chosen).c_str());
    // The stored volumePercent is used, not a value from the caller.
    platform::setSoundVolume(bgmHandle, volumePercent * 255 / 100);
    platform::playSound(bgmHandle, platform::PlayLoop);
}
