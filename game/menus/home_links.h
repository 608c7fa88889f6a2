// Where the home panel's outside buttons lead, and whether it shows them at all. The program
// fills these from the settings files; the defaults lead nowhere real.
#pragma once

#include <string>

struct HomeLinks {
  // Ends the share text.
  std::string shareLink = "https://quibzy.example/play";
  // The store application's page of the game: this prefix, then the identifier.
  std::string storeAppAddress = "market://details?id=";
  // The store's web site; the game's page is under /store/apps/details?id=<identifier>.
  std::string storeWebAddress = "https://quibzy.example";
  std::string socialPage1 = "https://quibzy.example/social/1";
  std::string socialPage2 = "https://quibzy.example/social/2";
  // A children's game keeps its outside links out of reach unless a grown-up turns them on:
  // the home panel then opens with the social and store buttons in place of leaderboard and
  // settings, and the back button folds them away.
  bool showOutsideButtons = false;
};
