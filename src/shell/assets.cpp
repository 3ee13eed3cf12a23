/*
 * Fills the global sprite and sound handles that the screens draw and play. Every single handle
 * starts at -1 until LoadAssets runs, and the cell arrays stay zero until then. Each load takes
 * the colour key set before it, so the order of the SetColourKey calls decides which colour turns
 * transparent in each group of images. After loading, LoadAssets sets four clip volumes and marks
 * the tunes as music.
 */
#include "assets.h"

#include "platform/draw.h"
#include "platform/sound.h"

// slime_cells, effect_cells, bubble_cells and hero_cells must be as long as the cell counts given
// to LoadSpriteSheet, or the sheet writes past them.
int image_grass = -1, image_forest = -1, slime_cells[96];
int image_menu_frame = -1, image_menu_back = -1, image_shop_frame = -1, image_shop_back = -1;
int image_page_frame = -1, image_page_back = -1, image_talk_frame = -1, effect_cells[8];
int image_pause_frame = -1, bubble_cells[80], image_sword = -1, image_speed_icon = -1;
int image_range_icon = -1, image_move_icon = -1, image_life_icon = -1, hero_cells[3];
int image_pause_back = -1, image_arrow = -1, image_talk_back = -1;

int sound_battle = -1, sound_swing = -1, sound_decide = -1, sound_menu = -1, sound_cursor = -1;
int sound_unpause = -1, sound_save = -1, sound_title = -1, sound_siren = -1, sound_castle = -1;
int sound_jingle = -1, sound_ending = -1, sound_game_over = -1, sound_damage = -1;

void LoadAssets() {
  // Black is the key of the grass, which therefore has no black pixel.
  image_grass = LoadSprite("gazou\\kusa1.png", 0);

  // The forest and the slime sheet use this key, the next one applies from the menu frames on.
  SetColourKey(255, 255, 255);
  image_forest = LoadSprite("gazou\\mori3.png", 0);
  // The count 96 equals 12 × 8 cells of 32 by 32 pixels; the title's slimes walk on cells 30 to
  // 32.
  LoadSpriteSheet("gazou\\suraimu.png", 96, 12, 8, 32, 32, slime_cells, 0);

  SetColourKey(0, 0, 0);
  image_menu_frame = LoadSprite("gazou\\huti.png", 0);
  image_menu_back = LoadSprite("gazou\\huti_haikei.png", 0);
  image_shop_frame = LoadSprite("gazou\\huti1.png", 0);
  image_shop_back = LoadSprite("gazou\\huti_haikei1.png", 0);
  image_page_frame = LoadSprite("gazou\\huti2.png", 0);
  image_page_back = LoadSprite("gazou\\huti_haikei2.png", 0);
  image_talk_frame = LoadSprite("gazou\\kaiwa_huti.png", 0);
  // The title's slash steps effect_frame up to 7, so cells 1 to 7 are shown.
  LoadSpriteSheet("gazou\\attack_effect.png", 8, 8, 1, 120, 120, effect_cells, 0);
  image_pause_frame = LoadSprite("gazou\\pose_huti.png", 0);
  // The title's first bubble draws cells 16 to 24 and the second cells 0 to 8.
  LoadSpriteSheet("gazou\\hukidasi.png", 80, 8, 10, 32, 32, bubble_cells, 0);

  SetColourKey(120, 195, 128);
  image_sword = LoadSprite("gazou\\kougeki1.png", 0);
  image_speed_icon = LoadSprite("gazou\\kougekispeed1.png", 0);
  image_range_icon = LoadSprite("gazou\\kougekihani.png", 0);
  image_move_icon = LoadSprite("gazou\\speed.png", 0);
  image_life_icon = LoadSprite("gazou\\life.png", 0);
  LoadSpriteSheet("gazou\\yuusya.png", 3, 3, 1, 32, 32, hero_cells, 0);
  image_pause_back = LoadSprite("gazou\\pose_huti_haikei.png", 0);

  // This key stays in force for the rest of the run.
  SetColourKey(0, 128, 255);
  image_arrow = LoadSprite("gazou\\yazirusi.png", 0);
  image_talk_back = LoadSprite("gazou\\kaiwa_haikei.png", 0);

  sound_battle = LoadClip("music\\back1.mp3", 3, -1);
  sound_swing = LoadClip("music\\kougeki.mp3", 3, -1);
  sound_decide = LoadClip("music\\kyouka.mp3", 3, -1);
  sound_menu = LoadClip("music\\menu1.mp3", 3, -1);
  sound_cursor = LoadClip("music\\pose1.mp3", 3, -1);
  sound_unpause = LoadClip("music\\pose2.mp3", 3, -1);
  sound_save = LoadClip("music\\save.mp3", 3, -1);
  sound_title = LoadClip("music\\title.mp3", 3, -1);
  sound_siren = LoadClip("music\\siren.mp3", 3, -1);
  sound_castle = LoadClip("music\\siro.mp3", 3, -1);
  sound_jingle = LoadClip("music\\clear1.mp3", 3, -1);
  sound_ending = LoadClip("music\\GameClear.mp3", 3, -1);
  sound_game_over = LoadClip("music\\GameOver.mp3", 3, -1);
  sound_damage = LoadClip("music\\damage.mp3", 3, -1);

  SetClipVolume(25, sound_cursor);
  SetClipVolume(25, sound_unpause);
  SetClipVolume(127, sound_save);
  SetClipVolume(76, sound_siren);

  // The tunes follow the player's music volume; every other sound is an
  // effect.
  const int tunes[] = {sound_title, sound_menu, sound_battle, sound_castle, sound_jingle, sound_ending, sound_game_over};
  // Only these seven clips get kSoundMusic, so the volumes set just above apply to effects.
  for (int clip : tunes) SetClipKind(kSoundMusic, clip);
}
