// The shop's purchase of one unit, shared by its Z key and the tests.
#pragma once

// Upgrade kinds, the same numbering everywhere.
enum { kPower = 0, kRate = 1, kRange = 2, kMove = 3, kLife = 4 };

// One unit of the kind if the money reaches its price (equal is enough);
// sets the notice to the upgrade bought, or to "not enough money". No
// ceiling is applied here: the shop's keys keep attack speed at 2500.
void BuyUpgrade(int kind);
