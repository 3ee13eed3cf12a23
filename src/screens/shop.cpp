#include "shell/scenes.h"
#include "shell/state.h"

void ShopScene() {}
void EnterShop() { shop_on = true; }
