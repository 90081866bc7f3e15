// The item table: texts and effects of everything a box can hold.
#include "events/item_table.h"

#include "world/floor_changes.h"
#include "world/progress.h"
#include "world/render.h"

namespace {

// One table row: the usual window text, plus firstTime, which only the gravity and magical shot
// rows fill.
struct ItemRow {
    int32_t kind;
    ItemText text;
    ItemText firstTime;   // shots learnt at level 0; null headline when not used
};

const ItemRow kItems[] = {
    {Coin, {"Get : お買い物コイン", "コインを1枚手に入れました！", "貯めるとお店でアイテムを購入できます。"}, {}},
    {MagicUp, {"Get : マジックアップ", "最大MPが1ポイント上昇します！", "少し冒険が楽になることでしょう。"}, {}},
    {BlazeShotItem, {"Get : ブレイズショット", "ブレイズショットが強化されます！", "ショットの飛距離が強化されました。"}, {}},
    {GravityShotItem,
     {"Get : グラヴィティショット", "グラヴィティショットが強化されます！", "ショットの飛距離が強化されました。"},
     {"Get : グラヴィティショット", "グラヴィティショットを覚えました！", "衝撃で敵を移動させることができます。"}},
    {MagicalShotItem,
     {"Get : マジカルショット", "マジカルショットが強化されます！", "ショットの飛距離が強化されました。"},
     {"Get : マジカルショット", "マジカルショットを覚えました！", "敵をブロックに変化させるショットです。"}},
    {HoverDashItem, {"Get : ホバーダッシュ", "魔力を足に集中し瞬発力を上げます。", "ダッシュボタンで高速移動ができます。"}, {}},
    {JumpUpItem, {"Get : ジャンプアップ", "体が軽くなる魔法の羽根！", "主人公のジャンプ力が上昇します。"}, {}},
    {BreakPowerItem, {"Get : ブレイクパワー", "ブレイズショットに破壊能力が追加！", "破壊可能な壁を破壊できるようになります。"}, {}},
    {BlastPowerItem, {"Get : ブラストパワー", "ブレイズショットに爆発能力が追加！", "弾が着弾すると爆発が発生します。"}, {}},
    {BlastGuardItem, {"Get : ブラストガード", "ブレイズショットに敵弾破壊能力が追加！", "着弾による爆発で敵弾も消滅させます。"}, {}},
    {ImpactPowerItem, {"Get : インパクトパワー", "グラヴィティショットがさらに強化！", "一部のブロックも動かすことができます。"}, {}},
    {ChainRingItem, {"Get : チェインリング", "マジカルショットに魔力連鎖能力が追加！", "魔力を秘めたブロックが反応します。"}, {}},
    {CreatePowerItem, {"Get : クリエイトパワー", "マジカルショットに創造能力が追加！", "着弾点にブロックを作れるようになります。"}, {}},
    {TrueEyeItem, {"Get : トゥルーアイ", "全てを見透かす真実の眼！", "今まで見れなかったものが現れます。"}, {}},
    {EternalCandleItem, {"Get : エターナルキャンドル", "永遠に消えることのない魔法の灯。", "暗い場所も明るく照らしてくれるでしょう。"}, {}},
    {HourglassItem, {"Get : アワーグラス", "所持すると時間にゆとりができる砂時計。", "各フロアの制限時間が少し延びます。"}, {}},
    {StabilityPendantItem, {"Get : スタビリティペンダント", "不思議な力で空間を安定させるペンダント。", "おかしな慣性が少しだけ改善されます。"}, {}},
    {FireRubyReplicaItem, {"Get : ファイアルビー・レプリカ", "火の四宝の模造品。", "試練を突破するための証のひとつ。"}, {}},
    {AquaSapphireReplicaItem, {"Get : アクアサファイア・レプリカ", "水の四宝の模造品。", "試練を突破するための証のひとつ。"}, {}},
    {WindEmeraldReplicaItem, {"Get : ウィンドエメラルド・レプリカ", "風の四宝の模造品。", "試練を突破するための証のひとつ。"}, {}},
    {EarthDiamondReplicaItem, {"Get : アースダイア・レプリカ", "土の四宝の模造品。", "試練を突破するための証のひとつ。"}, {}},
    {AirDashItem, {"Get : エアダッシュ", "ホバーダッシュがパワーアップ！", "空中で一度だけダッシュが可能になります。"}, {}},
    {EmptyItem, {"Get : スカ", "残念！", "箱の中身は何も入っていなかった。"}, {}},
    {CheckFlag, {"Get : チェックフラッグ", "現在地を記録させるための目印。", "今後いつでもこのフロアに戻れます。"}, {}},
};
// rowOf searches linearly, so row order doesn't matter, but the row count must stay at 24.
static_assert(sizeof kItems / sizeof kItems[0] == 24, "box items are kinds 6..29");

// Returns null for a kind that has no row.
const ItemRow* rowOf(int kind) {
    for (const ItemRow& row : kItems)
        if (row.kind == kind) return &row;
    return nullptr;
}

}  // namespace

ItemText itemText(int kind) {
    const ItemRow* row = rowOf(kind);
    // An unknown kind gets three empty strings.
    if (!row) return {"", "", ""};
    if (row->firstTime.headline) {
        // Only rows with a firstTime text reach here: gravity reads shot slot 1, the magical shot
        // slot 2. Example: with gravity at level 0 the learnt text shows; applyItem then raises it
        // to 1, so the next gravity box shows the strengthened text.
        int shot = kind == GravityShotItem ? 1 : 2;
        if (progress.shotLevel[shot] == 0) return row->firstTime;
    }
    return row->text;
}

bool applyItem(int kind) {
    switch (kind) {
    // Coins stop at 99, while maxMp and the shot levels below rise without a cap.
    case Coin:
        if (progress.coinCount < 99) ++progress.coinCount;
        return false;
    case MagicUp: ++progress.maxMp; return false;
    case BlazeShotItem: ++progress.shotLevel[0]; return false;
    case GravityShotItem: ++progress.shotLevel[1]; return false;
    case MagicalShotItem: ++progress.shotLevel[2]; return false;
    // Empty boxes and check flags change nothing.
    case EmptyItem: case CheckFlag: return false;
    default: break;
    }
    // Remaining kinds from HoverDashItem to AirDashItem set the ability flag at index kind - 11;
    // kinds outside that range return false with no effect.
    if (kind < HoverDashItem || kind > AirDashItem) return false;
    progress.abilityFlags[kind - 11] = 1;
    // The true eye and the eternal candle also take effect on the current floor at once.
    if (kind == TrueEyeItem) revealHiddenBlocks();
    if (kind == EternalCandleItem) reloadDarknessOverlay();
    // Only the four replica kinds return true, which makes openBox play the stone jingle.
    return kind >= FireRubyReplicaItem && kind <= EarthDiamondReplicaItem;
}
