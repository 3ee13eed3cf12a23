// Compositions drawn as one unit by several scenes. They read the game
// state and change none of it.
#pragma once

// Grass, then the forest over it.
void DrawFieldBackground();
// Sword (turned by swing_frame), hero at 1.5x, then the slash effect over
// the attack zone unless effect_frame is 8.
void DrawHeroFigure();
// The figure's sword and hero alone; the title mirrors the hero when he
// runs right.
void DrawHeroWithSword(bool mirrored);
// Money, level and lives along the top.
void DrawBattleHud();
// Translucent box along the bottom with its frame and the "next" hint; the
// lines of a conversation are drawn after it.
void DrawConversationBox();

// Where the "next" hint stands in the conversation box: right-aligned with
// the Japanese hint's end.
int ConversationHintX();
constexpr int kConversationHintY = 560;

// The ordinary conversation layout: labels at x 30, words at x 90, rows 25
// pixels apart from y 400.
constexpr int kTalkLabelX = 30;
constexpr int kTalkLineX = 90;
inline int TalkRowY(int row) { return 400 + 25 * row; }
